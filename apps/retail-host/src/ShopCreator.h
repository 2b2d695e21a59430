#pragma once
// `retail-host init`: makes a shop in a folder (see ShopFolder.h) in one of
// the roles, with the demo rows and login when asked.
#include <ostream>
#include <string>

#include "CommandLine.h"
#include "Prompter.h"
#include "ShopFolder.h"

namespace sqldb {
class Database;
}

namespace retailhost {

class ShopCreator {
public:
    ShopCreator(const CommandLine& options, Prompter& prompter) : options_(options), prompter_(prompter) {}
    // Every option and the user's settings are checked before anything is
    // made; errors (HostFailure, automation or database errors) when the
    // shop cannot be made, and a half-made folder is removed then. The new
    // shop becomes the one retail-host opens without --shop.
    ShopSettings create();

private:
    // The settings the options ask for; HostFailure saying what is wrong.
    ShopSettings checkedSettings(const ShopFolder& folder) const;
    void createAccountSet(const ShopFolder& folder, const ShopSettings& settings);
    void createHeadOfficeOfBranch(const ShopFolder& folder, const ShopSettings& settings);
    // Demo rows: the shop's base data and sales, card types and member cards.
    void generateDemoRows(sqldb::Database& db);
    void createAccountControl(const ShopFolder& folder, const ShopSettings& settings);
    void createLogins(const ShopFolder& folder, const ShopSettings& settings);

    const CommandLine& options_;
    Prompter& prompter_;
};

}  // namespace retailhost
