#pragma once
// The keys of a record dictionary in the order they were added, each found
// through a hash index without regard to letter case. Many dictionaries of
// one shape share one set (the rows of a result: made once for all of
// them); Dictionary never changes a set it shares, it takes a copy first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "lumo/detail/HashIndex.h"

namespace lumo {

class DictionaryKeys {
public:
    static uint64_t hashOf(std::string_view key) { return automation::CaseInsensitiveHash{}(key); }

    // The position of the key (from 0), or -1.
    int32_t find(std::string_view key) const { return find(key, hashOf(key)); }
    int32_t find(std::string_view key, uint64_t hash) const {
        return index_.find(hash,
                           [&](int32_t pos) { return automation::iequals(keys_[static_cast<size_t>(pos)], key); });
    }
    // Adds the key when absent; its position either way (a key repeated in
    // another case is the same key, kept as first spelled).
    size_t add(std::string_view key) {
        uint64_t hash = hashOf(key);
        int32_t pos = find(key, hash);
        if (pos >= 0) return static_cast<size_t>(pos);
        append(key, hash);
        return keys_.size() - 1;
    }
    // Adds a key known to be absent, with its hash.
    void append(std::string_view key, uint64_t hash) {
        keys_.emplace_back(key);
        index_.add(hash);
    }
    // Forgets the key at `pos`; the keys after it move up by one.
    void erase(size_t pos) {
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(pos));
        index_.erase(static_cast<int32_t>(pos));
    }
    void clear() {
        keys_.clear();
        index_.clear();
    }
    void reserve(size_t n) {
        keys_.reserve(n);
        index_.reserve(n);
    }
    size_t size() const { return keys_.size(); }
    const std::string& operator[](size_t pos) const { return keys_[pos]; }

private:
    std::vector<std::string> keys_;
    detail::HashIndex index_;
};

}  // namespace lumo
