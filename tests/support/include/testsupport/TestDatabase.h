#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "schema/DatabaseCreator.h"
#include "sqldb/BatchResult.h"
#include "sqldb/Database.h"
#include "testsupport/DatabaseKind.h"
#include "testsupport/TemporaryDirectory.h"

namespace testsupport {

// A database file of its own for one test: a copy of the schema and starting
// rows of its kind, plus the rows the test adds. The file and its folder are
// removed when the object ends.
class TestDatabase {
public:
    // A new account set (or head office, account-control database). The
    // options (branch, periods) are applied to the copy; rows is a T-SQL text
    // run on it afterwards, for the test's own rows (seed).
    static TestDatabase accountSet(std::string_view rows = {}, const schema::AccountSetOptions& options = {});
    static TestDatabase headOffice(std::string_view rows = {}, const schema::AccountSetOptions& options = {});
    static TestDatabase accountControl(std::string_view rows = {});
    // A copy of a template kind placed in a given folder under a given file name
    // (the head-office pair puts its files where connection strings find them).
    static TestDatabase copyOf(DatabaseKind kind, const std::filesystem::path& file);
    // A copy of another database file, in a folder of its own: a fixture's
    // own template (its rows run once per process). The source must be
    // closed (nothing left in its write-ahead log).
    static TestDatabase copyOfFile(const std::filesystem::path& source);

    TestDatabase(TestDatabase&& other) noexcept;
    TestDatabase& operator=(TestDatabase&& other) noexcept;
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    ~TestDatabase();

    const std::filesystem::path& path() const { return file_; }
    // The open connection, with the T-SQL engine as its executor.
    sqldb::Database& db() { return *db_; }
    // Runs a T-SQL text on the connection.
    sqldb::BatchResult run(std::string_view tsql);
    // Runs a test's own rows: data as it stands, in the order the test writes
    // it, its references to other records taken as they are (a test's card
    // may name a card type it never made): DbConnection::CopiedAsHeld.
    sqldb::BatchResult seed(std::string_view tsql);
    // Closes the connection (the file stays until the object ends), for
    // tests that open the file through another layer.
    void close();

private:
    void release();
    TestDatabase(std::unique_ptr<TemporaryDirectory> folder, std::filesystem::path file);

    std::unique_ptr<TemporaryDirectory> folder_;  // null when the caller owns the folder
    std::filesystem::path file_;
    std::unique_ptr<sqldb::Database> db_;
};

}  // namespace testsupport
