/*
 * Pairs a key set with values by position: a lookup turns a key into a position, which then
 * indexes values_ or is asked of source_. Reads by value go through valueOf and leave the row
 * unbuilt, while handing out a reference or changing the keys calls readAll first. Key changes
 * then go through ownKeys, so dictionaries sharing the set don't see them. Once the values are
 * built, values_ and the keys must stay equal in length and order.
 */
#include "lumo/Dictionary.h"

#include "automation/Error.h"
#include "lumo/DeepClone.h"

namespace lumo {

using automation::Variant;

namespace {
// The keys of every dictionary that has none yet: shared, so never changed
// (the first key added takes a set of the dictionary's own).
const std::shared_ptr<DictionaryKeys>& noKeys() {
    static const std::shared_ptr<DictionaryKeys> none = std::make_shared<DictionaryKeys>();
    return none;
}
}  // namespace

Dictionary::Dictionary() : keys_(noKeys()) {}

Dictionary::Dictionary(std::shared_ptr<DictionaryKeys> keys, std::vector<Variant> values)
    : keys_(std::move(keys)), values_(std::move(values)) {
    if (values_.size() != keys_->size())
        automation::raise(automation::err::InvalidCall, "Dictionary", "a value for each key is needed");
}

Dictionary::Dictionary(std::shared_ptr<DictionaryKeys> keys, std::shared_ptr<const RowSource> source, size_t row)
    : keys_(std::move(keys)), source_(std::move(source)), row_(row) {}

Dictionary::~Dictionary() = default;

// Asks the source for one value per key position, so it has to run while the keys are still those
// the row was made with. The values gather in a local vector, and source_ is dropped last: if the
// source throws midway, the row still reads from it.
void Dictionary::readFromSource() const {
    std::vector<Variant> values;
    values.reserve(keys_->size());
    for (size_t pos = 0; pos < keys_->size(); ++pos) values.push_back(source_->value(row_, pos));
    values_ = std::move(values);
    source_.reset();
}

Variant Dictionary::valueOf(int32_t pos) const {
    if (pos < 0) return Variant();
    if (source_) return source_->value(row_, static_cast<size_t>(pos));
    return values_[static_cast<size_t>(pos)];
}

DictionaryKeys& Dictionary::ownKeys() {
    // The static in noKeys() holds a reference too, so a dictionary without keys gets a set of its
    // own here even when no other dictionary exists.
    if (keys_.use_count() != 1) keys_ = std::make_shared<DictionaryKeys>(*keys_);
    return *keys_;
}

const Variant* Dictionary::find(std::string_view key) const {
    int32_t pos = keys_->find(key);
    if (pos < 0) return nullptr;
    readAll();
    return &values_[static_cast<size_t>(pos)];
}

Variant* Dictionary::find(std::string_view key) {
    int32_t pos = keys_->find(key);
    if (pos < 0) return nullptr;
    readAll();
    return &values_[static_cast<size_t>(pos)];
}

Variant Dictionary::item(std::string_view key) const { return valueOf(keys_->find(key)); }

void Dictionary::setItem(std::string_view key, Variant value) { (*this)[key] = std::move(value); }

Variant& Dictionary::operator[](std::string_view key) {
    uint64_t hash = DictionaryKeys::hashOf(key);
    int32_t pos = keys_->find(key, hash);
    // Must come before the append: with keys Id and Name, adding Total first would make
    // readFromSource ask the source for position 2, which the row never had.
    readAll();
    if (pos >= 0) return values_[static_cast<size_t>(pos)];
    ownKeys().append(key, hash);
    return values_.emplace_back();
}

Variant Dictionary::getValue(std::string_view key, const Variant& fallback) const {
    int32_t pos = keys_->find(key);
    // A key that is present with an Empty value gives Empty, not the fallback.
    return pos < 0 ? fallback : valueOf(pos);
}

const std::string& Dictionary::key(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Dictionary.Key");
    return (*keys_)[static_cast<size_t>(i - 1)];
}

const Variant& Dictionary::valueAt(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Dictionary.Item");
    readAll();
    return values_[static_cast<size_t>(i - 1)];
}

bool Dictionary::remove(std::string_view key) {
    int32_t pos = keys_->find(key);
    if (pos < 0) return false;
    readAll();
    // The position found above still holds after ownKeys, since a copied set keeps its order.
    ownKeys().erase(static_cast<size_t>(pos));
    values_.erase(values_.begin() + pos);
    return true;
}

void Dictionary::removeAll() {
    // Swaps the set instead of clearing it, as other rows may still use it.
    keys_ = noKeys();
    values_.clear();
    source_.reset();
}

void Dictionary::reserve(size_t n) {
    readAll();
    ownKeys().reserve(n);
    values_.reserve(n);
}

std::shared_ptr<Dictionary> Dictionary::copy() const {
    // The copy shares the keys and stays unbuilt; whichever of the two first adds or removes a key
    // takes its own set.
    if (source_) return std::make_shared<Dictionary>(keys_, source_, row_);
    return std::make_shared<Dictionary>(keys_, values_);
}

std::shared_ptr<Dictionary> Dictionary::cloneAll() const { return DeepClone().dictionary(*this); }

// The result views either the Variant's own string or `buffer`, so both must outlive its use.
std::string_view Dictionary::keyText(const Variant& key, std::string& buffer) {
    if (key.isString()) return key.str();
    if (key.isMissing()) automation::raise(automation::err::ArgumentNotOptional, "Dictionary");
    buffer = key.toString();
    return buffer;
}

Variant Dictionary::itemMember(const Variant& key) {
    std::string buffer;
    return item(keyText(key, buffer));
}

void Dictionary::letItemMember(const Variant& key, const Variant& value) {
    std::string buffer;
    (*this)[keyText(key, buffer)] = value;
}

bool Dictionary::lookupMember(const Variant& key, Variant& value) {
    std::string buffer;
    int32_t pos = keys_->find(keyText(key, buffer));
    if (pos < 0) return false;
    value = valueOf(pos);
    return true;
}

Variant Dictionary::getValueMember(const Variant& key, const Variant& fallback) {
    std::string buffer;
    int32_t pos = keys_->find(keyText(key, buffer));
    if (pos >= 0) return valueOf(pos);
    // A default left out arrives as the missing marker, which is turned into Empty for the caller.
    return fallback.isMissing() ? Variant() : fallback;
}

void Dictionary::removeMember(const Variant& key) {
    std::string buffer;
    remove(keyText(key, buffer));
}

const automation::ClassInfo& Dictionary::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Dictionary>("Dictionary", [](auto& c) {
        c.property("Item", &Dictionary::itemMember, &Dictionary::letItemMember).asDefault();
        c.method("Lookup", &Dictionary::lookupMember);
        c.method("GetValue", &Dictionary::getValueMember);
        c.property("Count", &Dictionary::count);
        c.property("Key", &Dictionary::keyMember);
        c.method("Remove", &Dictionary::removeMember);
        c.method("RemoveAll", &Dictionary::removeAll);
        c.method("CloneAll", &Dictionary::cloneAllMember);
        c.method("Copy", &Dictionary::copyMember);
    });
    return info;
}

}  // namespace lumo
