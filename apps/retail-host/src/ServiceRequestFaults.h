#pragma once
// What the account-control service answers a request it cannot carry out as
// asked (remoting/ObjectServer.h): a class it does not serve, calls out of
// order, a member it lacks, too many or too few arguments, an argument of
// the wrong kind, damaged bytes. Each is told by its cause in the user's
// language, the remoting's own words as the detail; nothing for any other
// failure, which the program's one wording tells (host/FailureCauses.h).
//
//     if (auto told = requestFaultTold(error)) return *told;
#include <optional>
#include <string>

#include "automation/Error.h"

namespace retailhost {

std::optional<std::string> requestFaultTold(const automation::ErrorState& error);

}  // namespace retailhost
