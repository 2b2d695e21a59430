/*
 * Gives a test its own SQLite file, copied from a template or another file and opened with the
 * T-SQL engine. The factories copy first, because the constructor opens the file, and then apply
 * the options and seed the rows. The destructor and move assignment both clean up through
 * release(), so closing and deleting happen in one place. A null folder means that the file lies
 * in a folder of the caller's.
 */
#include "testsupport/TestDatabase.h"

#include <system_error>

#include "DatabaseTemplates.h"
#include "testsupport/EngineSetup.h"

namespace testsupport {
namespace {

const char* fileNameOf(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::AccountSet: return "account-set.db";
        case DatabaseKind::HeadOffice: return "head-office.db";
        case DatabaseKind::AccountControl: return "account-control.db";
    }
    return "database.db";
}

}  // namespace

TestDatabase::TestDatabase(std::unique_ptr<TemporaryDirectory> folder, std::filesystem::path file)
    : folder_(std::move(folder)), file_(std::move(file)) {
    // Uses the member, as the parameter has been moved from by now.
    db_ = std::make_unique<sqldb::Database>(file_.string());
    useTsqlEngine(*db_);
}

TestDatabase::~TestDatabase() { release(); }

TestDatabase::TestDatabase(TestDatabase&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::move(other.file_)), db_(std::move(other.db_)) {
    // Without this the moved-from object could still hold the path, and with its folder gone
    // release() would delete the file the new owner uses.
    other.file_.clear();
}

TestDatabase& TestDatabase::operator=(TestDatabase&& other) noexcept {
    if (this != &other) {
        // The old database has to go before its members are overwritten, or its file would stay
        // behind.
        release();
        folder_ = std::move(other.folder_);
        file_ = std::move(other.file_);
        db_ = std::move(other.db_);
        other.file_.clear();
    }
    return *this;
}

// Closes the database before deleting its files. A second call finds the members empty and does
// nothing.
void TestDatabase::release() {
    if (db_) db_->close();
    db_.reset();
    // A copy placed in the caller's folder is removed file by file; a copy in
    // a folder of its own goes with the folder.
    if (!folder_ && !file_.empty()) {
        std::error_code ignored;
        // SQLite can keep a write-ahead log and a shared memory file beside the database under
        // these suffixes; one that is not there is passed over.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix, ignored);
    }
    folder_.reset();
    file_.clear();
}

TestDatabase TestDatabase::copyOf(DatabaseKind kind, const std::filesystem::path& file) {
    // The file may lie in a subfolder not made yet, as ShopFixture's head office does.
    std::filesystem::create_directories(file.parent_path());
    DatabaseTemplates::copyTo(kind, file);
    return TestDatabase(nullptr, file);
}

TestDatabase TestDatabase::copyOfFile(const std::filesystem::path& source) {
    auto folder = std::make_unique<TemporaryDirectory>("retail-copy");
    auto file = folder->path() / source.filename();
    // Copies this one file only, so changes that still stand in a write-ahead log beside the
    // source do not come along.
    std::filesystem::copy_file(source, file);
    return TestDatabase(std::move(folder), file);
}

TestDatabase TestDatabase::accountSet(std::string_view rows, const schema::AccountSetOptions& options) {
    auto folder = std::make_unique<TemporaryDirectory>("retail-account-set");
    // The path is worked out while folder is still held here; the constructor call below moves it
    // away.
    auto file = folder->path() / fileNameOf(DatabaseKind::AccountSet);
    DatabaseTemplates::copyTo(DatabaseKind::AccountSet, file);
    TestDatabase database(std::move(folder), file);
    schema::applyAccountSetOptions(database.db(), options);
    if (!rows.empty()) database.seed(rows);
    return database;
}

TestDatabase TestDatabase::headOffice(std::string_view rows, const schema::AccountSetOptions& options) {
    auto folder = std::make_unique<TemporaryDirectory>("retail-head-office");
    auto file = folder->path() / fileNameOf(DatabaseKind::HeadOffice);
    DatabaseTemplates::copyTo(DatabaseKind::HeadOffice, file);
    TestDatabase database(std::move(folder), file);
    schema::applyAccountSetOptions(database.db(), options);
    if (!rows.empty()) database.seed(rows);
    return database;
}

// Takes rows but no options, as ServerDatabase also applies none to this kind.
TestDatabase TestDatabase::accountControl(std::string_view rows) {
    auto folder = std::make_unique<TemporaryDirectory>("retail-account-control");
    auto file = folder->path() / fileNameOf(DatabaseKind::AccountControl);
    DatabaseTemplates::copyTo(DatabaseKind::AccountControl, file);
    TestDatabase database(std::move(folder), file);
    if (!rows.empty()) database.seed(rows);
    return database;
}

sqldb::BatchResult TestDatabase::run(std::string_view tsql) { return db_->execute(tsql); }

sqldb::BatchResult TestDatabase::seed(std::string_view tsql) {
    // The guard lives until the return, so it covers the whole batch.
    sqldb::DbConnection::CopiedAsHeld asTheyStand(*db_);
    return db_->execute(tsql);
}

// Keeps the object and its file, so the file can still be opened by others; deleting it is left to
// release().
void TestDatabase::close() {
    if (db_) db_->close();
}

}  // namespace testsupport
