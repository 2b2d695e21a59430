#include "schema/DatabaseCreator.h"

#include <string>
#include <vector>

#include "OnServer.h"
#include "UniqueIndexes.h"
#include "schema/HostProcedures.h"
#include "schema/Scripts.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"
#include "sqldb/Value.h"
#include "tsql/Engine.h"
#include "tsql/PostgresRuntime.h"

namespace schema {
namespace {

// Scripts that make only what is missing take the write lock only where
// they make something (catchingUp): an account set that has it all is
// opened without waiting for another writer.
void runScripts(sqldb::DbConnection& db, const std::vector<Script>& scripts, bool catchingUp = false) {
    for (const auto& script : scripts) {
        try {
            if (catchingUp) tsql::Engine::shared()->executeWritingWhereNeeded(db, script.text);
            else tsql::Engine::shared()->execute(db, script.text, {});
        } catch (const sqldb::DbError& error) {
            throw sqldb::DbError(error.code(), std::string(script.name) + ": " + error.message(), error.nativeError(),
                                 error.line(), error.position());
        }
    }
}

void setProfile(sqldb::DbConnection& db, const char* category, const char* key, const std::string& value) {
    tsql::Engine::shared()->execute(db, "update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ?",
                                    std::vector<sqldb::Value>{value, category, key});
}

}  // namespace

void applyAccountSetOptions(sqldb::DbConnection& db, const AccountSetOptions& options) {
    if (options.startYear) {
        setProfile(db, "IC", "StartYear", std::to_string(*options.startYear));
        setProfile(db, "IC", "CurrentYear", std::to_string(*options.startYear));
    }
    if (options.startPeriod) {
        setProfile(db, "IC", "StartPeriod", std::to_string(*options.startPeriod));
        setProfile(db, "IC", "CurrentPeriod", std::to_string(*options.startPeriod));
    }
    setProfile(db, "IC", "g_branch_no", options.branchNumber);
    setProfile(db, "IC", "g_branch_id", std::to_string(options.branchId));
}

namespace {

void create(sqldb::DbConnection& db, const std::vector<Script>& scripts, const AccountSetOptions* options) {
    registerHostProcedures();
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    // On a server the SQL the engine writes calls functions of its own,
    // made in the database with its tables.
    if (onServer(db)) db.exec(tsql::postgresRuntimeSql());
    runScripts(db, scripts);
    makeUniqueIndexes(db);
    if (options) applyAccountSetOptions(db, *options);
    unit.commit();
}

}  // namespace

void createAccountSet(sqldb::DbConnection& db, const AccountSetOptions& options) {
    create(db, accountSetScripts(), &options);
}

void createHeadOffice(sqldb::DbConnection& db, const AccountSetOptions& options) {
    create(db, headOfficeScripts(), &options);
}

void createAccountControl(sqldb::DbConnection& db) { create(db, accountControlScripts(), nullptr); }

namespace {

constexpr std::string_view kOperationsScript = "account-set/07-operations.sql";

// The operations table as an earlier version made it in a file: its rows
// in a rowid tree beside the tree of its key, two trees to write for every
// money operation. It is made again by its script, with every row, in one
// transaction; a server's tables stay as they are.
void clusterOperations(sqldb::DbConnection& db, const Script& operations) {
    if (onServer(db)) return;
    const auto made = db.query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'T_Pos_VipOperation'");
    if (made.rowCount() == 0 || sqldb::toUpperAscii(made.at(0, 0).toText()).find("WITHOUT ROWID") != std::string::npos)
        return;
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    db.exec("ALTER TABLE T_Pos_VipOperation RENAME TO T_Pos_VipOperation_Rowid");
    runScripts(db, {operations});
    db.exec(
        "INSERT INTO T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate) "
        "SELECT FOperationID, FBranchNo, FOperDate FROM T_Pos_VipOperation_Rowid");
    db.exec("DROP TABLE T_Pos_VipOperation_Rowid");
    unit.commit();
}

}  // namespace

std::vector<std::string> upgradeAccountSet(sqldb::DbConnection& db) {
    // Scripts of the account set that check for each thing before they make it.
    static constexpr std::string_view kCatchingUp[] = {kOperationsScript};
    std::vector<Script> scripts;
    for (const auto& script : accountSetScripts())
        for (auto name : kCatchingUp)
            if (script.name == name) scripts.push_back(script);
    runScripts(db, scripts, true);
    for (const auto& script : scripts)
        if (script.name == kOperationsScript) clusterOperations(db, script);
    return makeUniqueIndexes(db);
}

}  // namespace schema
