#pragma once
// An open table from 32-bit hashes to places in an array the caller keeps
// (linear probing, kept at most half full, two words a slot, nothing
// allocated per entry): the item price checks look up every row of a
// sheet of many thousand rows in tables of this kind. Whether a place holds
// what is looked for is the caller's to say (`same`), so that entries whose
// hashes collide stay apart.
//
//     HashedPlaces byNumber;
//     byNumber.findOrAdd(hash, place, [&](std::uint32_t p) { return items[p].number == number; });
//     std::uint32_t p = byNumber.find(hash, same);      // HashedPlaces::kNone when absent
#include <algorithm>
#include <cstdint>
#include <vector>

namespace QelBusinessExchange {

class HashedPlaces {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Room for `count` entries without regrowing.
    void reserve(std::size_t count);
    std::size_t size() const { return count_; }

    // The place stored under `hash` for which same(place) holds, or kNone.
    template <typename Same>
    std::uint32_t find(std::uint32_t hash, Same&& same) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].place != kNone; i = (i + 1) & mask)
            if (slots_[i].hash == hash && same(slots_[i].place)) return slots_[i].place;
        return kNone;
    }

    // The place stored under `hash` for which same(place) holds; `place`
    // stored when there is none. The reference holds until the next entry.
    template <typename Same>
    std::uint32_t& findOrAdd(std::uint32_t hash, std::uint32_t place, Same&& same) {
        if ((count_ + 1) * 2 > slots_.size()) regrow(std::max<std::size_t>(16, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        for (; slots_[i].place != kNone; i = (i + 1) & mask)
            if (slots_[i].hash == hash && same(slots_[i].place)) return slots_[i].place;
        ++count_;
        slots_[i] = Slot{hash, place};
        return slots_[i].place;
    }

private:
    void regrow(std::size_t slots);

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t place = kNone;  // kNone: a free slot
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace QelBusinessExchange
