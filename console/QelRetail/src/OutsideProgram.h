#pragma once
// Starting the console's outside programs (label and price-tag printing,
// the scales, the daily balance). Each is started by the command configured
// for its file name (see system/ProgramLauncher.h), with the shop's server
// and catalogue as one argument; a program that is not configured or
// cannot be started raises error 53, which the dispatcher shows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "QelRetail/ConsoleFunctions.h"

namespace QelRetail {

struct ShopDatabase {
    std::string server;
    std::string catalog;
};

// The server ("Data Source=") and catalogue ("Initial Catalog=") named in
// the login properties string; the last one named wins, braces dropped,
// empty when not named.
ShopDatabase shopDatabaseOf(std::string_view propsString);
std::string programParameters(ProgramParameters kind, const ShopDatabase& db);
// The program's file in Windows form: install folder of the kind and file.
std::string programFileOf(int32_t folderKind, std::string_view file);

using ProgramStarter = std::function<void(const std::string& programFile, const std::vector<std::string>& arguments)>;
// Replaces how programs are started (tests); an empty starter restores the
// launcher of configured commands.
void setProgramStarter(ProgramStarter starter);

// Starts the program of a function with the login's parameters.
void startOutsideProgram(const ConsoleFunction& f, std::string_view propsString);

}  // namespace QelRetail
