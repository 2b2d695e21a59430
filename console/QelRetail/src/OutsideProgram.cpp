/*
 * Turns the login properties string into a program's single argument and starts the program a
 * console function names. The server and catalogue are cut out of the string, laid out as the
 * function's parameter kind requires, and passed with the file path to the replaced starter or,
 * when none is set, to the launcher. The starter lives in one process-wide slot, so a replacement
 * stays in force until another is set.
 */
#include "OutsideProgram.h"

#include "RetailModule/RetailPaths.h"
#include "system/ProgramLauncher.h"
#include "vb/Strings.h"

namespace QelRetail {

namespace {

ProgramStarter& starterSlot() {
    static ProgramStarter starter;
    return starter;
}

// The value of "key=" in a piece of the properties string: the text after
// the key up to the next "=" (a connection string whose first entry is the
// key itself, "ConnectString={Data Source=x", still gives x).
std::string valueAfter(std::string_view piece, std::string_view key) {
    // Callers test for the key first; with npos the sum would wrap round to a wrong offset.
    size_t at = piece.find(key);
    std::string_view rest = piece.substr(at + key.size());
    size_t end = rest.find('=');
    return std::string(end == std::string_view::npos ? rest : rest.substr(0, end));
}

}  // namespace

ShopDatabase shopDatabaseOf(std::string_view propsString) {
    ShopDatabase db;
    for (const auto& piece : vb::Split(propsString, ";")) {
        if (piece.find("Initial Catalog=") != std::string::npos) db.catalog = valueAfter(piece, "Initial Catalog=");
        if (piece.find("Data Source=") != std::string::npos) db.server = valueAfter(piece, "Data Source=");
    }
    // A value that ends the braced block carries its brace along: "Data Source=(local)}" gives
    // "(local)}" and here becomes "(local)".
    db.catalog = vb::Replace(db.catalog, "}", "");
    db.server = vb::Replace(db.server, "}", "");
    return db;
}

std::string programParameters(ProgramParameters kind, const ShopDatabase& db) {
    switch (kind) {
        case ProgramParameters::Shop: return "零售版V4#" + db.server + "#" + db.catalog;
        case ProgramParameters::DailyBalance: return "/Vesion=4.0/DB=" + db.catalog + "/Server=" + db.server;
    }
    return {};
}

std::string programFileOf(int32_t folderKind, std::string_view file) {
    return RetailModule::joinWindowsPath(RetailModule::getRetailPath(folderKind), file);
}

void setProgramStarter(ProgramStarter starter) { starterSlot() = std::move(starter); }

void startOutsideProgram(const ConsoleFunction& f, std::string_view propsString) {
    std::string file = programFileOf(f.folderKind, f.programFile);
    // One vector element holds the whole text, so a server name with a space stays within one
    // argument.
    std::vector<std::string> arguments{programParameters(f.parameters, shopDatabaseOf(propsString))};
    if (starterSlot()) starterSlot()(file, arguments);
    else sys::ProgramLauncher::start(file, arguments);
}

}  // namespace QelRetail
