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
    // Error (std::runtime_error, automation or database errors) when the
    // shop cannot be made; a half-made folder is removed then.
    ShopSettings create();

private:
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
