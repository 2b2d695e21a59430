#pragma once
// Readers of the process-wide property bag that the host publishes on the
// desktop window under the decimal process id. The bag is borrowed: read
// through its late-bound Lookup and Item, never kept or changed.
#include <cstdint>
#include <string_view>

#include "automation/Variant.h"

namespace RetailModule {

// The bag's entry for the name, else `fallback` (Empty when left out).
// Error 91 when the host has published no bag for this process.
automation::Variant getAppProperty(std::string_view name, const automation::Variant& fallback = {});

// "AppType", 2 when the bag has none.
int32_t getAppType();
// "ISRT", false when the bag has none.
bool isRT();
// "ISBranch", false when the bag has none: true at a branch shop.
bool isBranch();

}  // namespace RetailModule
