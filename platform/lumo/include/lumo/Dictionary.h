#pragma once
// The record dictionary: text keys compared without regard to letter case,
// Variant values, entries kept in the order they were added (Key(i) gives
// them in that order). Objects, nested dictionaries among them, are held by
// reference: one read out and changed is changed in its parent.
//
// Late-bound members: Item (the default member; reading an absent key gives
// Empty, assigning adds or replaces, a value or an object alike), Lookup
// (key, [value]): True when present, the value handed back in `value`;
// GetValue (key, [default]); Count; Key (i), i from 1; Remove (key): an
// absent key is no error; RemoveAll; CloneAll: a new dictionary with the same
// entries in which nested Lumo dictionaries and vectors are cloned as well,
// so changing the clone at any depth leaves the source alone; Copy: a new
// dictionary with the same entries, nested objects shared.
//
// Not safe for use from several threads at once (the components use it on
// their user-interface thread).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {

namespace detail {
class HashIndex;
}  // namespace detail

class Dictionary : public automation::Object {
public:
    struct Entry {
        std::string key;
        automation::Variant value;
    };

    Dictionary();
    ~Dictionary() override;
    static std::shared_ptr<Dictionary> create() { return std::make_shared<Dictionary>(); }

    // The value of a key, Empty when absent.
    automation::Variant item(std::string_view key) const;
    // The stored value itself, or nullptr (no copy, no allocation).
    const automation::Variant* find(std::string_view key) const;
    automation::Variant* find(std::string_view key);
    // Adds the key or replaces its value.
    void setItem(std::string_view key, automation::Variant value);
    // The stored value, added as Empty when the key is absent (the reference
    // holds until the dictionary next changes).
    automation::Variant& operator[](std::string_view key);
    bool lookup(std::string_view key) const { return find(key) != nullptr; }
    automation::Variant getValue(std::string_view key, const automation::Variant& fallback = {}) const;
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // Key and value by position, from 1; error 9 out of range.
    const std::string& key(int32_t i) const;
    const automation::Variant& valueAt(int32_t i) const;
    // False when the key was absent.
    bool remove(std::string_view key);
    void removeAll();
    std::shared_ptr<Dictionary> cloneAll() const;
    std::shared_ptr<Dictionary> copy() const;
    const std::vector<Entry>& entries() const { return entries_; }
    void reserve(size_t n);

    const automation::ClassInfo& classInfo() const override;

private:
    static std::string_view keyText(const automation::Variant& key, std::string& buffer);
    int32_t positionOf(std::string_view key) const;
    automation::Variant itemMember(const automation::Variant& key);
    void letItemMember(const automation::Variant& key, const automation::Variant& value);
    bool lookupMember(const automation::Variant& key, automation::Variant& value);
    automation::Variant getValueMember(const automation::Variant& key, const automation::Variant& fallback);
    std::string keyMember(int32_t i) const { return key(i); }
    void removeMember(const automation::Variant& key);
    std::shared_ptr<Dictionary> cloneAllMember() { return cloneAll(); }
    std::shared_ptr<Dictionary> copyMember() { return copy(); }

    std::vector<Entry> entries_;
    std::unique_ptr<detail::HashIndex> index_;
};

}  // namespace lumo
