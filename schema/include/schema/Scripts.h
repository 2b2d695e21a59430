#pragma once

#include <string_view>
#include <vector>

namespace schema {

// A T-SQL script of the schema: its name (the path below schema/sql, such as
// "account-set/04-member.sql") and its text. The texts live in the library
// for the life of the process.
struct Script {
    std::string_view name;
    std::string_view text;
};

// The scripts that create each database, in the order they must run: first
// the tables and views, then the rows every new database starts with.
const std::vector<Script>& accountSetScripts();
const std::vector<Script>& headOfficeScripts();
const std::vector<Script>& accountControlScripts();

}  // namespace schema
