#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sqldb {
class DbConnection;
}

namespace schema {

// Choices a new account set or head-office database is made with.
struct AccountSetOptions {
    // First and current inventory period; default: the year and month of today.
    std::optional<int> startYear;
    std::optional<int> startPeriod;
    // The branch this database belongs to ("IC" settings g_branch_no and
    // g_branch_id); empty and 0 for a stand-alone shop and for head office.
    std::string branchNumber;
    int branchId = 0;
};

// Create the tables, views and starting rows of a database on an empty
// connection, in one transaction, and register the account set's stored
// procedures with the engine. The scripts run through the T-SQL engine
// whatever the connection's executor. A failing script raises sqldb::DbError
// naming the script; nothing of the database is kept then.
//
// The connection is a database file or an empty database of a PostgreSQL
// server. On a server the engine's own SQL functions are made in the
// database first; the functions of other libraries that SQL texts call
// there (the member-card balance codec's) are the caller's to make.
void createAccountSet(sqldb::DbConnection& db, const AccountSetOptions& options = {});
void createHeadOffice(sqldb::DbConnection& db, const AccountSetOptions& options = {});
void createAccountControl(sqldb::DbConnection& db);

// Brings an account set or head-office database made by an earlier
// version up to date: the scripts that make only what is missing (the
// tables and columns added since) run on it, each as one batch, and each
// column the column rules keep unique gets its unique index. A database
// that has them all is left as it is, without taking the write lock:
// opening it waits for no other writer. Where the rows already hold a value
// twice that index waits (the rows stay as they are, and every write still
// refuses a new one): the answer names them, a text each in the clerk's
// words, for whoever opens the database; empty when there are none. Raises
// as createAccountSet does.
std::vector<std::string> upgradeAccountSet(sqldb::DbConnection& db);

// Applies the options to an account set or head-office database made
// earlier (for example a copy of a prepared file).
void applyAccountSetOptions(sqldb::DbConnection& db, const AccountSetOptions& options);

}  // namespace schema
