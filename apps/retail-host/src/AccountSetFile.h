#pragma once
// The check of a shop's account set before the program touches it: a file
// that is missing, empty, no database or a database without the account
// set's tables is refused (HostFailure, saying what is wrong), and nothing
// is written to it, not even by the check, which opens it for reading only.
#include <filesystem>

namespace retailhost {

void checkAccountSetFile(const std::filesystem::path& file);

}  // namespace retailhost
