#pragma once
// The engine's tests run on a real account set (made from schema/) with a few
// rows of their own in the tables the system's statements touch.

#include <memory>
#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "sqldb/ResultSet.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace fixture {

// A fresh account set with the test rows, in a folder of its own.
testsupport::TestDatabase accountSet();
// The same on the test program's throwaway PostgreSQL server: a copy of a
// database made once per process (its name is given to each connection).
std::string pgAccountSetDatabase();
// An empty database on that server, with what the engine needs there (its
// functions), copied from one prepared once per process.
std::string pgEmptyDatabase();
// Whether the engine's SQL functions are made on the server (tests whose
// statements need them cannot run on it before).
bool pgEngineFunctionsReady();
#define SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS()                                                   \
    do {                                                                                            \
        if (!fixture::pgEngineFunctionsReady())                                                     \
            GTEST_SKIP() << "the engine's SQL functions are not made on the PostgreSQL server yet"; \
    } while (0)
std::unique_ptr<sqldb::PgConnection> connectPg(const std::string& database);

// Runs a text and returns its last result set (empty when it returned none).
sqldb::ResultSet query(sqldb::DbConnection& db, const std::string& text, const std::vector<sqldb::Value>& params = {});
// One value: first column of the first row of the last result set (Null when none).
sqldb::Value scalar(sqldb::DbConnection& db, const std::string& text);
// Runs a text and returns the number of rows it changed.
long long change(sqldb::DbConnection& db, const std::string& text, const std::vector<sqldb::Value>& params = {});

// Runs a batch through the engine and returns all it answered.
sqldb::BatchResult run(sqldb::DbConnection& db, const std::string& batch);

// A value as the tests compare it: its text, or "NULL".
std::string text(const sqldb::Value& v);
// A result set as one line: columns joined by "|", rows by ";".
std::string render(const sqldb::ResultSet& rs);

// The stored (scrambled) form of a balance, which dbo.f_decrypt reads back.
std::string scramble(const std::string& amount);

}  // namespace fixture
