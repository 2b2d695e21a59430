#pragma once
// Recording stand-ins for the sources of the item queries: the member-data
// and retail base-data middle tiers, the host's item set (which runs the
// real one) and its price manager (the real one too). Every object made is
// kept with the calls it took.
#include <memory>
#include <vector>

#include "automation/DynamicObject.h"

namespace lookuptest {

struct StandIns {
    // Registers the stand-ins; with `withRetailTier` false the retail tier
    // is missing (cannot be created).
    static void install(bool withRetailTier = true);
    static std::vector<std::shared_ptr<automation::DynamicObject>>& made();
    // The calls of a member on every object made under a programmatic identifier.
    static std::vector<automation::DynamicObject::Call> calls(std::string_view className, std::string_view member);
};

}  // namespace lookuptest
