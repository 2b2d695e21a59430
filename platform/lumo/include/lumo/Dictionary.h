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
// The rows of one result are made on one shared set of keys (see
// DictionaryKeys): a row that adds or removes a key takes keys of its own
// first, so its siblings never change with it. Such a row may also read its
// values from the result (a RowSource) until a stored value is first wanted
// by reference (find, valueAt, entries, operator[]) or changed: reading by
// value (item, getValue, lookup, the late-bound members) builds only the
// value read.
//
// Not safe for use from several threads at once (the components use it on
// their user-interface thread).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"
#include "lumo/DictionaryKeys.h"
#include "lumo/RowSource.h"

namespace lumo {

class Dictionary : public automation::Object {
public:
    // An entry as entries() hands it out: views of the key and the stored
    // value, valid until the dictionary next changes.
    struct Entry {
        const std::string& key;
        const automation::Variant& value;
    };
    // The entries in the order of their keys.
    class Entries {
    public:
        class iterator {
        public:
            using difference_type = std::ptrdiff_t;
            using value_type = Entry;
            iterator(const Dictionary* d, size_t pos) : d_(d), pos_(pos) {}
            Entry operator*() const { return Entry{(*d_->keys_)[pos_], d_->values_[pos_]}; }
            iterator& operator++() {
                ++pos_;
                return *this;
            }
            bool operator==(const iterator& other) const { return pos_ == other.pos_; }

        private:
            const Dictionary* d_;
            size_t pos_;
        };
        explicit Entries(const Dictionary& d) : d_(&d) { d.readAll(); }
        iterator begin() const { return {d_, 0}; }
        iterator end() const { return {d_, size()}; }
        size_t size() const { return d_->values_.size(); }
        bool empty() const { return size() == 0; }

    private:
        const Dictionary* d_;
    };

    Dictionary();
    // A dictionary on keys shared with others of its shape, with the value of
    // each key by position (values.size() == keys->size()).
    Dictionary(std::shared_ptr<DictionaryKeys> keys, std::vector<automation::Variant> values);
    // Row `row` of `source` on shared keys, its values read from the source.
    Dictionary(std::shared_ptr<DictionaryKeys> keys, std::shared_ptr<const RowSource> source, size_t row);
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
    bool lookup(std::string_view key) const { return keys_->find(key) >= 0; }
    automation::Variant getValue(std::string_view key, const automation::Variant& fallback = {}) const;
    int32_t count() const { return static_cast<int32_t>(keys_->size()); }
    // Key and value by position, from 1; error 9 out of range.
    const std::string& key(int32_t i) const;
    const automation::Variant& valueAt(int32_t i) const;
    // False when the key was absent.
    bool remove(std::string_view key);
    void removeAll();
    std::shared_ptr<Dictionary> cloneAll() const;
    std::shared_ptr<Dictionary> copy() const;
    Entries entries() const { return Entries(*this); }
    void reserve(size_t n);

    const automation::ClassInfo& classInfo() const override;

private:
    static std::string_view keyText(const automation::Variant& key, std::string& buffer);
    // The keys, taken for this dictionary alone when shared.
    DictionaryKeys& ownKeys();
    // Builds the stored values of a row still read from its source.
    void readAll() const {
        if (source_) readFromSource();
    }
    void readFromSource() const;
    // The value at a position, without building the stored values.
    automation::Variant valueOf(int32_t pos) const;
    automation::Variant itemMember(const automation::Variant& key);
    void letItemMember(const automation::Variant& key, const automation::Variant& value);
    bool lookupMember(const automation::Variant& key, automation::Variant& value);
    automation::Variant getValueMember(const automation::Variant& key, const automation::Variant& fallback);
    std::string keyMember(int32_t i) const { return key(i); }
    void removeMember(const automation::Variant& key);
    std::shared_ptr<Dictionary> cloneAllMember() { return cloneAll(); }
    std::shared_ptr<Dictionary> copyMember() { return copy(); }

    std::shared_ptr<DictionaryKeys> keys_;
    // By key position; empty while the values are read from source_.
    mutable std::vector<automation::Variant> values_;
    mutable std::shared_ptr<const RowSource> source_;
    size_t row_ = 0;
};

}  // namespace lumo
