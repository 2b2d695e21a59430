// The library's two exports, with C linkage and no other symbol visible
// (see exports.map).
#include <cstdint>
#include <cstring>

#include "AdapterEnumeration.h"
#include "AdapterList.h"
#include "InterfaceQueries.h"

extern "C" {

// Writes the current address of the machine's first hardware Ethernet
// adapter as 17 characters and a terminator (the buffer must hold 18 bytes)
// and answers 0; answers -1 and writes nothing when there is none.
__attribute__((visibility("default"))) int32_t GET_WDK_MacAddress(char* text) {
    if (text == nullptr) return -1;
    try {
        NicAddress::InterfaceQueries queries;
        auto address = NicAddress::firstAdapterAddressText(NicAddress::KernelInterfaceList, queries);
        if (!address) return -1;
        std::memcpy(text, address->c_str(), address->size() + 1);
        return 0;
    } catch (...) {
        // Nothing may leave through a C caller; out of memory counts as no adapter.
        return -1;
    }
}

// a + b in 32-bit arithmetic, wrapping on overflow.
__attribute__((visibility("default"))) int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}
