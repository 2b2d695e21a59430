#include "DatabaseTemplates.h"

#include <unistd.h>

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

// The kept template of a kind, made when the build folder has none. Making
// one runs every schema script through the engine, about a processor-second
// under the sanitizers, and nearly every test program needs one: the first
// program of a build makes it, the others copy it. The starting rows hold
// the year and month of the clock (which a test may have set), so a
// template is kept per day of the clock it was made under.
fs::path keptTemplate(DatabaseKind kind) {
    const fs::path root = RETAIL_TEST_TEMPLATE_CACHE;
    const std::string day = sqldb::formatDateTime(sqldb::now()).substr(0, 10);
    const fs::path kept = root / (buildStamp() + "-" + day) / templateFileName(kind);
    if (fs::exists(kept)) return kept;
    fs::create_directories(root);
    // Templates of earlier builds go; programs running side by side may be
    // removing the same one, so a file already gone is no failure.
    for (const auto& old : fs::directory_iterator(root)) {
        std::error_code gone;
        if (old.path().filename().string().rfind(buildStamp(), 0) != 0) fs::remove_all(old.path(), gone);
    }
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
