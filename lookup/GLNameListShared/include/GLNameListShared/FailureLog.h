#pragma once
// Failures that a name list ends quietly are still written down: one line in
// the host's component log ("ZarLog4Vb.LogManager", GetLogger().LogError).
// Logging never fails the caller.
#include <string_view>

#include "automation/Error.h"

namespace glnamelist {

// `place`: "[Library]Class::Member()".
void logFailure(std::string_view place, const automation::AutomationError& error);

}  // namespace glnamelist
