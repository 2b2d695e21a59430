#pragma once
// A dictionary with 32-bit integer keys, kept in the order they were added.
// Late-bound members: Item (the default member: read, Empty for an absent
// key; assign adds or replaces), Lookup (key, [value]), GetValue (key,
// [default]), Count, Key (i) from 1, Remove (key), RemoveAll.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {

class LongDictionary : public automation::Object {
public:
    struct Entry {
        int32_t key;
        automation::Variant value;
    };

    static std::shared_ptr<LongDictionary> create() { return std::make_shared<LongDictionary>(); }

    automation::Variant item(int32_t key) const;
    const automation::Variant* find(int32_t key) const;
    void setItem(int32_t key, automation::Variant value);
    bool lookup(int32_t key) const { return find(key) != nullptr; }
    automation::Variant getValue(int32_t key, const automation::Variant& fallback = {}) const;
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    int32_t key(int32_t i) const;  // from 1; error 9 out of range
    bool remove(int32_t key);
    void removeAll();
    const std::vector<Entry>& entries() const { return entries_; }

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant itemMember(int32_t key) { return item(key); }
    void letItemMember(int32_t key, const automation::Variant& value) { setItem(key, value); }
    bool lookupMember(int32_t key, automation::Variant& value);
    automation::Variant getValueMember(int32_t key, const automation::Variant& fallback);
    void removeMember(int32_t key) { remove(key); }

    std::vector<Entry> entries_;
    std::unordered_map<int32_t, size_t> positions_;
};

}  // namespace lumo
