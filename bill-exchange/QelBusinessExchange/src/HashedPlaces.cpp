/*
 * Sizes the slot array in powers of two and moves entries to a larger one by their stored hashes,
 * without asking the caller's comparison.
 */
#include "HashedPlaces.h"

namespace QelBusinessExchange {

void HashedPlaces::reserve(std::size_t count) {
    // A count of 100 gives 256 slots.
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    if (slots > slots_.size()) regrow(slots);
}

void HashedPlaces::regrow(std::size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(slots_);
    const std::size_t mask = slots - 1;
    for (const Slot& s : old) {
        if (s.place == kNone) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].place != kNone) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

}  // namespace QelBusinessExchange
