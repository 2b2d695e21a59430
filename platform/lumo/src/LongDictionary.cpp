/*
 * Keeps integer keys in insertion order with lookup by key. The entries sit in a vector, and a map
 * from key to vector index finds them, so each change must update both together. Reads by key go
 * through find(), which gives a null pointer for an absent key; the callers turn that into Empty,
 * a fallback or False.
 */
#include "lumo/LongDictionary.h"

#include "automation/Error.h"

namespace lumo {

using automation::Variant;

// The pointer refers into entries_, so it holds only until an entry is added or removed. Callers
// here copy the value at once.
const Variant* LongDictionary::find(int32_t key) const {
    auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &entries_[it->second].value;
}

Variant LongDictionary::item(int32_t key) const {
    const Variant* v = find(key);
    return v ? *v : Variant();
}

void LongDictionary::setItem(int32_t key, Variant value) {
    // The current size is the index the new entry will get, so it must be taken before push_back.
    // For a key already present the map is left alone and the entry keeps its place.
    auto [it, added] = positions_.try_emplace(key, entries_.size());
    if (added) entries_.push_back(Entry{key, std::move(value)});
    else entries_[it->second].value = std::move(value);
}

Variant LongDictionary::getValue(int32_t key, const Variant& fallback) const {
    const Variant* v = find(key);
    return v ? *v : fallback;
}

int32_t LongDictionary::key(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "LongDictionary.Key");
    return entries_[static_cast<size_t>(i - 1)].key;
}

bool LongDictionary::remove(int32_t key) {
    auto it = positions_.find(key);
    if (it == positions_.end()) return false;
    size_t pos = it->second;
    positions_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    // Entries behind the gap have moved down by one, so their indexes are rewritten. With keys 50,
    // -7, 51, removing -7 moves 51 from index 2 to 1.
    for (size_t i = pos; i < entries_.size(); ++i) positions_[entries_[i].key] = i;
    return true;
}

void LongDictionary::removeAll() {
    entries_.clear();
    positions_.clear();
}

bool LongDictionary::lookupMember(int32_t key, Variant& value) {
    const Variant* v = find(key);
    if (!v) return false;
    value = *v;
    return true;
}

Variant LongDictionary::getValueMember(int32_t key, const Variant& fallback) {
    const Variant* v = find(key);
    if (v) return *v;
    // A fallback the caller left out becomes Empty, so the missing marker does not get out as a
    // result.
    return fallback.isMissing() ? Variant() : fallback;
}

const automation::ClassInfo& LongDictionary::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<LongDictionary>("LongDictionary", [](auto& c) {
            c.property("Item", &LongDictionary::itemMember, &LongDictionary::letItemMember).asDefault();
            c.method("Lookup", &LongDictionary::lookupMember);
            c.method("GetValue", &LongDictionary::getValueMember);
            c.property("Count", &LongDictionary::count);
            c.property("Key", &LongDictionary::key);
            c.method("Remove", &LongDictionary::removeMember);
            c.method("RemoveAll", &LongDictionary::removeAll);
        });
    return info;
}

}  // namespace lumo
