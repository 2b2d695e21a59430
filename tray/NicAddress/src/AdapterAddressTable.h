#pragma once
// One adapter's two 802.3 addresses as the enumeration records them: the
// permanent address first, then the current one. Entry i belongs to the
// i-th adapter counted.
#include <array>
#include <cstdint>

namespace NicAddress {

struct AdapterAddressEntry {
    std::array<uint8_t, 6> permanent{};
    std::array<uint8_t, 6> current{};
};
static_assert(sizeof(AdapterAddressEntry) == 12);

}  // namespace NicAddress
