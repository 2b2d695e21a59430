#include "DatabaseTemplates.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>

#include "MemberCardCodec/DecryptFunction.h"
#include "ServerTemplates.h"
#include "schema/DatabaseCreator.h"
#include "schema/HostProcedures.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "testsupport/EngineSetup.h"

namespace testsupport {

namespace fs = std::filesystem;

void createSchemaOf(sqldb::DbConnection& db, DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::AccountSet: schema::createAccountSet(db); break;
        case DatabaseKind::HeadOffice: schema::createHeadOffice(db); break;
        case DatabaseKind::AccountControl: schema::createAccountControl(db); break;
    }
}

namespace {

const char* templateFileName(DatabaseKind kind) {
    return kind == DatabaseKind::AccountSet   ? "account-set.db"
           : kind == DatabaseKind::HeadOffice ? "head-office.db"
                                              : "account-control.db";
}

void makeTemplate(const fs::path& file, DatabaseKind kind) {
    sqldb::Database db(file.string());
    useTsqlEngine(db);
    createSchemaOf(db, kind);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// What the kept templates of this program were made by: the builds of the
// libraries that make them, as the server's kept templates are stamped.
const std::string& buildStamp() {
    static const std::string stamp = std::to_string(std::hash<std::string>{}(serverTemplatesStamp()));
    return stamp;
}

// A day's set that no program used for this long goes (the computer's
// clock has moved on from it, or no test sets its clock to it any more).
constexpr auto UnusedFor = std::chrono::hours(48);

// The kept template of a kind, made when the build folder has none. Making
// one runs every schema script through the engine, about a processor-second
// under the sanitizers, and nearly every test program needs one: the first
// program of a build makes it, the others copy it. The starting rows hold
// the year and month of the clock (which a test may have set), so a
// template is kept per day of the clock it was made under, touched at each
// use, and a set unused for two days goes when another is made.
fs::path keptTemplate(DatabaseKind kind) {
    const fs::path root = RETAIL_TEST_TEMPLATE_CACHE;
    const std::string day = sqldb::formatDateTime(sqldb::now()).substr(0, 10);
    const fs::path kept = root / (buildStamp() + "-" + day) / templateFileName(kind);
    if (fs::exists(kept)) {
        // (A set cleared away meanwhile is made again where it is copied.)
        std::error_code cleared;
        fs::last_write_time(kept.parent_path(), fs::file_time_type::clock::now(), cleared);
        return kept;
    }
    fs::create_directories(root);
    clearUnusedTemplates(root, buildStamp(), fs::file_time_type::clock::now() - UnusedFor);
    // Made aside and renamed into place whole: programs running side by
    // side never copy a half-made file, and a later rename puts the same
    // rows in place.
    const fs::path aside = root / (buildStamp() + ".making-" + std::to_string(::getpid()));
    fs::remove_all(aside);
    fs::create_directories(aside);
    makeTemplate(aside / templateFileName(kind), kind);
    fs::create_directories(kept.parent_path());
    fs::rename(aside / templateFileName(kind), kept);
    std::error_code ignored;
    fs::remove_all(aside, ignored);
    return kept;
}

}  // namespace

void clearUnusedTemplates(const fs::path& root, const std::string& stamp, fs::file_time_type usedSince) {
    // Programs running side by side may be clearing the same set, so a file
    // already gone is no failure.
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(root, failed)) {
        std::error_code gone;
        const bool ours = entry.path().filename().string().rfind(stamp, 0) == 0;
        const auto used = fs::last_write_time(entry.path(), gone);
        if (gone) continue;
        if (!ours || used < usedSince) fs::remove_all(entry.path(), gone);
    }
}

void DatabaseTemplates::copyTo(DatabaseKind kind, const fs::path& file) {
    std::error_code missing;
    fs::copy_file(templateFor(kind), file, fs::copy_options::overwrite_existing, missing);
    if (missing == std::errc::no_such_file_or_directory)
        fs::copy_file(templateFor(kind), file, fs::copy_options::overwrite_existing);
    else if (missing) throw fs::filesystem_error("cannot copy the template database", file, missing);
}

fs::path DatabaseTemplates::templateFor(DatabaseKind kind) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // The account set's own database function, as production registers it.
    MemberCardCodec::registerDecryptFunction();
    // Making a database registers its stored procedures with the engine; a
    // program that copies a kept template makes none, and registers them here.
    schema::registerHostProcedures();
    return keptTemplate(kind);
}

}  // namespace testsupport
