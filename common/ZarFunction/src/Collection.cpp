/*
 * Keeps items in a vector in the order of adding and finds them by a linear scan over keys or by a
 * 1-based position. Item and Remove both go through positionOf, which either returns a valid
 * vector index or raises, so neither checks bounds itself.
 */
#include "ZarFunction/Collection.h"

#include "automation/CaseInsensitive.h"

namespace ZarFunction {

using automation::Variant;

namespace {
constexpr const char* kSource = "Collection";

bool sameKey(const std::string& a, const std::string& b) { return automation::CaseInsensitiveEqual{}(a, b); }
}  // namespace

void Collection::add(const Variant& item, const Variant& key) {
    Entry entry{std::nullopt, item};
    // A missing or Empty key stores the item without one, so it can be reached by position only.
    // The duplicate check runs before the push, so a refused add leaves the list unchanged.
    if (!key.isMissing() && !key.isEmpty()) {
        std::string k = key.toString();
        for (const auto& e : items_)
            if (e.key && sameKey(*e.key, k))
                automation::raise(automation::err::KeyAlreadyAssociated, kSource,
                                  "This key is already associated with an element of this collection");
        entry.key = std::move(k);
    }
    items_.push_back(std::move(entry));
}

size_t Collection::positionOf(const Variant& indexOrKey) const {
    // The type of the argument decides, not its content: the text "2" is looked up as a key, while
    // the number 2 is the second item.
    if (indexOrKey.isString()) {
        const std::string k = indexOrKey.toString();
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].key && sameKey(*items_[i].key, k)) return i;
        automation::raise(automation::err::InvalidCall, kSource, "Invalid procedure call or argument");
    }
    int32_t position = indexOrKey.toLong();
    if (position < 1 || position > count())
        automation::raise(automation::err::SubscriptOutOfRange, kSource, "Subscript out of range");
    return static_cast<size_t>(position - 1);
}

void Collection::remove(const Variant& indexOrKey) {
    // Later items move down one position: after removing 1 of 3, the former item 2 answers to
    // position 1.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(positionOf(indexOrKey)));
}

Variant Collection::item(const Variant& indexOrKey) const { return items_[positionOf(indexOrKey)].value; }

// The enumerator gets its own vector of the values, so adding or removing during a walk does not
// disturb it.
std::shared_ptr<automation::Enumerator> Collection::newEnum() const {
    std::vector<Variant> values;
    values.reserve(items_.size());
    for (const auto& e : items_) values.push_back(e.value);
    return automation::Enumerator::create(std::move(values));
}

void Collection::addMember(const Variant& item, const Variant& key) { add(item, key); }

const automation::ClassInfo& Collection::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Collection>("Collection", [](auto& c) {
        c.method("Add", &Collection::addMember);
        c.property("Count", &Collection::count);
        c.method("Item", &Collection::item).asDefault();
        c.method("Remove", &Collection::remove);
        c.property("NewEnum", &Collection::newEnum);
    });
    return info;
}

}  // namespace ZarFunction
