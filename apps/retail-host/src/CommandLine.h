#pragma once
// The command line of the retail host:
//
//   retail-host init DIR [--role ROLE] [--demo] [--demo-settings FILE] [--name NAME]
//                        [--branch-number NO] [--branch-id ID] [--head-office SERVER/CATALOG]
//                        [--server CONNSTR] [--head-office-server CONNSTR]
//   retail-host [--shop DIR] [--user NAME]
//   retail-host run FUNCID --script FILE [--shop DIR] [--user NAME]
//   retail-host run FUNCID --windows [--shop DIR] [--user NAME]
//   retail-host run item NUMBER --script FILE [--shop DIR] [--user NAME]
//   retail-host run rptNNNNN --script FILE [--shop DIR] [--user NAME]
//   retail-host run base TYPE --script FILE [--shop DIR] [--user NAME]
//   retail-host password USER [--shop DIR] [--user NAME]
//   retail-host run acctctl --script FILE [--shop DIR] [--user NAME]
//   retail-host run hook --script FILE [--shop DIR] [--user NAME]
//   retail-host run lookup --script FILE [--shop DIR] [--user NAME]
//   retail-host sync [--shop DIR] [--take-over | --hand-over] [--user NAME]
//   retail-host out-of-use [--shop DIR] [--user NAME] [--move CARD --to CARD]
//   retail-host acctctl-service [--shop DIR] [--socket PATH]
//   retail-host functions
//   retail-host help
//
// The forms open as windows when a display is present and standard input is
// a terminal, unless --terminal is given; --windows asks for them whatever
// standard input is.
//
// ROLE: standalone (the default), head-office, branch (keeps its cards to
// itself), branch-shared (shares stored-value cards with head office).
//
// --server puts the account set (head office's database for ROLE head-office)
// in a database of a PostgreSQL server instead of a file; --head-office-server
// puts a sharing branch's head office there instead of --head-office's file.
// CONNSTR: see ShopServer.h (no password in it).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace retailhost {

struct CommandLine {
    enum class Command { Open, Init, Run, Password, Functions, Help, AcctCtlService, Sync, OutOfUse };
    enum class FrontEnd { Chosen, Terminal, Windows };  // Chosen: windows where a person at a display runs it
    Command command = Command::Open;
    std::string folder;  // init: the new shop's folder; else --shop
    std::string role = "standalone";
    bool demo = false;
    std::string demoSettings;
    std::string name;
    std::string branchNumber = "01";
    int32_t branchId = 11;
    std::string headOffice = "HQSERVER/HQRETAIL";
    std::string server;            // --server: the account set's server
    std::string headOfficeServer;  // --head-office-server: head office's server
    std::string user;
    int32_t functionId = 0;
    std::string itemNumber;  // run item NUMBER: the item price form
    std::string report;      // run rpt10801: a report in the host's report viewer
    std::string screen;      // run acctctl / hook / lookup / base: the account-control, invoice hooking,
                             // lookup or retail base-data screen
    int32_t baseType = 0;    // run base TYPE: the retail base-data type (48, 621-623, 625, 626)
    std::string socket;      // acctctl-service --socket PATH
    std::string scriptFile;
    FrontEnd frontEnd = FrontEnd::Chosen;
    std::string passwordUser;  // password USER
    bool takeOver = false;     // sync --take-over
    bool handOver = false;     // sync --hand-over
    std::string moveFrom;      // out-of-use --move CARD
    std::string moveTo;        // out-of-use --to CARD
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError with what is wrong (in the user's language).
CommandLine parseCommandLine(int argc, const char* const* argv);
std::string usageText();

}  // namespace retailhost
