#pragma once
// The check of a shop's account set before the program touches it: a file
// that is missing, empty, no database or a database without the account
// set's tables is refused (HostFailure, saying what is wrong), and nothing
// is written to it, not even by the check, which opens it for reading only.
//
// A shop whose account set lives on a PostgreSQL server is checked on the
// server the same way: the server reachable, the login taken (the password
// asked when the server wants one, and kept for the process), the database
// there and holding the account set's tables (HostFailure saying which
// failed). The user's settings name the server again when they lack it.
#include <filesystem>

namespace retailhost {

class Prompter;
struct ShopSettings;

void checkAccountSetFile(const std::filesystem::path& file);
void checkServerAccountSet(const ShopSettings& settings, Prompter& prompter);

}  // namespace retailhost
