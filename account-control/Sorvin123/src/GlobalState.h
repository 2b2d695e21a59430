#pragma once
// The service's way to the host's process-wide cache
// ("QelMtsCacheService.CacheFacade"): each operation creates the facade,
// makes one call by name and lets it go. Reads and stores that fail are
// logged and raised again; dropping a category is not logged.
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace Sorvin123 {

// The stored value, or what the cache answers for an absent entry (the
// default). With isObject the answer is taken as an object reference.
automation::Variant GetGlobalValue(std::string_view key, std::string_view category, const automation::Variant& fallback,
                                   bool isObject = false);
void SetGlobalValue(std::string_view key, const automation::Variant& value, std::string_view category);
void RemoveGlobalCategory(std::string_view category);

}  // namespace Sorvin123
