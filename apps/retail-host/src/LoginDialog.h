#pragma once
// Asks for the user and the password (without echo) and checks them against
// the account set's salted hashes; three tries. Every failed try gets the
// same answer, so that nobody learns which user names exist (a user without
// a password, or a forbidden one, cannot log in either).
#include <optional>
#include <string>

#include "Prompter.h"
#include "host/RightsTable.h"

namespace ado {
class Connection;
}

namespace retailhost {

struct LoginResult {
    std::optional<host::UserRecord> user;  // nothing: not logged in
    int failedTries = 0;
};

LoginResult askForLogin(ado::Connection& accountSet, Prompter& prompter, const std::string& presetUser);

}  // namespace retailhost
