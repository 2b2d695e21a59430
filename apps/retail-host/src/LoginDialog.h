#pragma once
// Asks for the user and the password (without echo) and checks them against
// the account set's salted hashes; three tries. A user without a password
// cannot log in.
#include <optional>
#include <string>

#include "Prompter.h"
#include "host/RightsTable.h"

namespace ado {
class Connection;
}

namespace retailhost {

// Nothing when the input ended or the tries were used up.
std::optional<host::UserRecord> askForLogin(ado::Connection& accountSet, Prompter& prompter,
                                            const std::string& presetUser);

}  // namespace retailhost
