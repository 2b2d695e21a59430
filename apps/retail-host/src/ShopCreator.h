#pragma once
// `retail-host init`: makes a shop in a folder (see ShopFolder.h) in one of
// the roles, with the demo rows and login when asked. The account set (and a
// sharing branch's head office) may be a database of a PostgreSQL server
// (see ShopServer.h): an empty database the server's administrator made,
// checked with every option before anything is made. "AcctCtl" on that
// server is made when it is missing (when the user may create databases).
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "CommandLine.h"
#include "Prompter.h"
#include "ShopFolder.h"
#include "ShopServer.h"

namespace ZarVBF {
class ProgressBar;
}
namespace sqldb {
class DbConnection;
class PgConnection;
}  // namespace sqldb

namespace retailhost {

class ShopCreator {
public:
    ShopCreator(const CommandLine& options, Prompter& prompter);
    ~ShopCreator();
    // Every option and the user's settings are checked before anything is
    // made; errors (HostFailure, automation or database errors) when the
    // shop cannot be made, and a half-made folder is removed then. The new
    // shop becomes the one retail-host opens without --shop.
    ShopSettings create();

private:
    // The settings the options ask for; HostFailure saying what is wrong.
    ShopSettings checkedSettings(const ShopFolder& folder);
    // Connects to the servers the options name and checks their databases
    // (the password asked when needed); then names the servers in the
    // user's settings.
    void checkServers(ShopSettings& settings);
    // What follows the account set: head office, account control, settings, logins.
    void finishShop(const ShopFolder& folder, const ShopSettings& settings, ZarVBF::ProgressBar& progress);
    void createAccountSet(const ShopFolder& folder, const ShopSettings& settings);
    void createHeadOfficeOfBranch(const ShopFolder& folder, const ShopSettings& settings);
    // Head office records the branch's number and id, refusing them when
    // another branch has them (BranchRegistry::join).
    void joinHeadOffice(const ShopSettings& settings);
    // A demo branch joining a head office it did not make: refused (before
    // head office records it) when head office lacks any of its demo cards.
    void refuseDemoCardsHeadOfficeLacks(const ShopSettings& settings);
    // The file of a head office that is not on a server.
    static std::string headOfficeFile(const ShopSettings& settings);
    // Demo rows: the shop's base data and sales, card types and member cards.
    void generateDemoRows(sqldb::DbConnection& db);
    void createAccountControl(const ShopFolder& folder, const ShopSettings& settings);
    void createLogins(const ShopFolder& folder, const ShopSettings& settings);

    const CommandLine& options_;
    Prompter& prompter_;
    std::optional<ServerLocation> accountSetServer_;
    std::optional<ServerLocation> headOfficeServer_;
    std::unique_ptr<sqldb::PgConnection> accountSetDb_;
    std::unique_ptr<sqldb::PgConnection> accountControlDb_;  // null while "AcctCtl" is missing
    std::unique_ptr<sqldb::PgConnection> headOfficeDb_;
    std::string branchKey_;                             // drawn with a branch's account set, recorded at head office
    std::optional<std::string> administratorPassword_;  // asked before anything is made (no --demo)
    bool headOfficeMadeNow_ = false;                    // a branch's init made its head office's tables
};

}  // namespace retailhost
