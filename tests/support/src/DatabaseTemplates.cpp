#include "DatabaseTemplates.h"

#include <map>
#include <memory>
#include <mutex>

#include "MemberCardCodec/DecryptFunction.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/Database.h"
#include "testsupport/EngineSetup.h"
#include "testsupport/TemporaryDirectory.h"

namespace testsupport {

void createSchemaOf(sqldb::DbConnection& db, DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::AccountSet: schema::createAccountSet(db); break;
        case DatabaseKind::HeadOffice: schema::createHeadOffice(db); break;
        case DatabaseKind::AccountControl: schema::createAccountControl(db); break;
    }
}

namespace {

std::filesystem::path makeTemplate(const std::filesystem::path& folder, DatabaseKind kind) {
    const char* name = kind == DatabaseKind::AccountSet   ? "account-set.db"
                       : kind == DatabaseKind::HeadOffice ? "head-office.db"
                                                          : "account-control.db";
    std::filesystem::path file = folder / name;
    {
        sqldb::Database db(file.string());
        useTsqlEngine(db);
        createSchemaOf(db, kind);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return file;
}

}  // namespace

const std::filesystem::path& DatabaseTemplates::templateFor(DatabaseKind kind) {
    static std::mutex mutex;
    static std::unique_ptr<TemporaryDirectory> folder;
    static std::map<DatabaseKind, std::filesystem::path> made;
    std::lock_guard<std::mutex> lock(mutex);
    // The account set's own database function, as production registers it.
    MemberCardCodec::registerDecryptFunction();
    if (!folder) folder = std::make_unique<TemporaryDirectory>("retail-templates");
    auto found = made.find(kind);
    if (found == made.end()) found = made.emplace(kind, makeTemplate(folder->path(), kind)).first;
    return found->second;
}

}  // namespace testsupport
