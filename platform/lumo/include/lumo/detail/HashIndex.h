#pragma once
// An open-addressing index from a 64-bit hash to a position in an ordered
// list of entries. Lookups probe a flat array and allocate nothing; the
// caller confirms each candidate position against its own key.
#include <cstdint>
#include <vector>

namespace lumo::detail {

class HashIndex {
public:
    // The position whose entry matches, or -1. `matches(pos)` compares the key.
    template <class Matches>
    int32_t find(uint64_t hash, Matches&& matches) const {
        if (slots_.empty()) return -1;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            int32_t pos = slots_[i];
            if (pos < 0) return -1;
            if (hashes_[static_cast<size_t>(pos)] == hash && matches(pos)) return pos;
        }
    }
    // Records that the entry at `pos` (always the next position) has `hash`.
    void add(uint64_t hash) {
        hashes_.push_back(hash);
        if (hashes_.size() * 2 > slots_.size()) rebuild(slots_.empty() ? 8 : slots_.size() * 2);
        else place(static_cast<int32_t>(hashes_.size() - 1));
    }
    // Forgets the entry at `pos`; the entries after it move up by one.
    void erase(int32_t pos) {
        hashes_.erase(hashes_.begin() + pos);
        rebuild(slots_.size());
    }
    void clear() {
        hashes_.clear();
        slots_.clear();
        mask_ = 0;
    }
    void reserve(size_t n) {
        hashes_.reserve(n);
        size_t want = 8;
        while (want < n * 2) want *= 2;
        if (want > slots_.size()) rebuild(want);
    }

private:
    void place(int32_t pos) {
        size_t i = hashes_[static_cast<size_t>(pos)] & mask_;
        while (slots_[i] >= 0) i = (i + 1) & mask_;
        slots_[i] = pos;
    }
    void rebuild(size_t size) {
        slots_.assign(size, -1);
        mask_ = size - 1;
        for (size_t p = 0; p < hashes_.size(); ++p) place(static_cast<int32_t>(p));
    }

    std::vector<uint64_t> hashes_;  // by entry position
    std::vector<int32_t> slots_;    // entry position, or -1 for a free slot
    size_t mask_ = 0;
};

}  // namespace lumo::detail
