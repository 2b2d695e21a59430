#pragma once
// How a middle-tier class takes part in units of work. A class that does
// answers its late-bound read-only property "TransMode" with one of these
// (as a Long); a class without the property is not watched by the call monitor.
#include <cstdint>

namespace host {

enum class TransMode : int32_t {
    NotQelMTSObject = -1,        // the object has no TransMode
    NotAnMTSObject = 0,          // runs outside any transaction
    NoTransactions = 1,          // runs outside any transaction
    RequiresTransaction = 2,     // runs in a transaction, joining the caller's
    UsesTransaction = 3,         // runs in whatever state the caller has
    RequiresNewTransaction = 4,  // always runs in a transaction of its own
};

}  // namespace host
