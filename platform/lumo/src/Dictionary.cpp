#include "lumo/Dictionary.h"

#include "HashIndex.h"
#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "lumo/DeepClone.h"

namespace lumo {

using automation::Variant;

namespace {
uint64_t hashOf(std::string_view key) { return automation::CaseInsensitiveHash{}(key); }
}  // namespace

Dictionary::Dictionary() : index_(std::make_unique<detail::HashIndex>()) {}
Dictionary::~Dictionary() = default;

int32_t Dictionary::positionOf(std::string_view key) const {
    return index_->find(hashOf(key),
                        [&](int32_t pos) { return automation::iequals(entries_[static_cast<size_t>(pos)].key, key); });
}

const Variant* Dictionary::find(std::string_view key) const {
    int32_t pos = positionOf(key);
    return pos < 0 ? nullptr : &entries_[static_cast<size_t>(pos)].value;
}

Variant* Dictionary::find(std::string_view key) {
    int32_t pos = positionOf(key);
    return pos < 0 ? nullptr : &entries_[static_cast<size_t>(pos)].value;
}

Variant Dictionary::item(std::string_view key) const {
    const Variant* v = find(key);
    return v ? *v : Variant();
}

void Dictionary::setItem(std::string_view key, Variant value) { (*this)[key] = std::move(value); }

Variant& Dictionary::operator[](std::string_view key) {
    uint64_t h = hashOf(key);
    int32_t pos =
        index_->find(h, [&](int32_t p) { return automation::iequals(entries_[static_cast<size_t>(p)].key, key); });
    if (pos >= 0) return entries_[static_cast<size_t>(pos)].value;
    entries_.push_back(Entry{std::string(key), Variant()});
    index_->add(h);
    return entries_.back().value;
}

Variant Dictionary::getValue(std::string_view key, const Variant& fallback) const {
    const Variant* v = find(key);
    return v ? *v : fallback;
}

const std::string& Dictionary::key(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Dictionary.Key");
    return entries_[static_cast<size_t>(i - 1)].key;
}

const Variant& Dictionary::valueAt(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Dictionary.Item");
    return entries_[static_cast<size_t>(i - 1)].value;
}

bool Dictionary::remove(std::string_view key) {
    int32_t pos = positionOf(key);
    if (pos < 0) return false;
    entries_.erase(entries_.begin() + pos);
    index_->erase(pos);
    return true;
}

void Dictionary::removeAll() {
    entries_.clear();
    index_->clear();
}

void Dictionary::reserve(size_t n) {
    entries_.reserve(n);
    index_->reserve(n);
}

std::shared_ptr<Dictionary> Dictionary::copy() const {
    auto d = create();
    d->entries_ = entries_;
    d->index_->reserve(entries_.size());
    for (const auto& e : entries_) d->index_->add(hashOf(e.key));
    return d;
}

std::shared_ptr<Dictionary> Dictionary::cloneAll() const { return DeepClone().dictionary(*this); }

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
    const Variant* v = find(keyText(key, buffer));
    if (!v) return false;
    value = *v;
    return true;
}

Variant Dictionary::getValueMember(const Variant& key, const Variant& fallback) {
    std::string buffer;
    const Variant* v = find(keyText(key, buffer));
    if (v) return *v;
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
