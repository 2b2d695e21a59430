/*
 * Fills the PostgreSQL databases from which test databases are copied, and describes the libraries
 * they were made with. A template for a kind of database gets its schema and then the codec's
 * functions, while the engine template gets the runtime and those functions without a schema. The
 * stamp is a text to compare: one line for each library file.
 */
#include "ServerTemplates.h"

#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "DatabaseTemplates.h"
#include "MemberCardCodec/PostgresFunctions.h"
#include "sqldb/PgConnection.h"
#include "tsql/Engine.h"
#include "tsql/PostgresRuntime.h"

namespace testsupport {

std::string serverTemplateName(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::AccountSet: return "account_set_template";
        case DatabaseKind::HeadOffice: return "head_office_template";
        case DatabaseKind::AccountControl: return "account_control_template";
    }
    return "template";
}

void makeServerTemplate(sqldb::PgConnection& pg, DatabaseKind kind) {
    // Set before the schema is made, since its T-SQL has to pass through the engine.
    pg.setExecutor(tsql::Engine::shared());
    createSchemaOf(pg, kind);
    // The balance functions that the member batches call inside SQL, as the
    // shop's own account set has them.
    pg.exec(MemberCardCodec::postgresFunctionsSql());
}

const char* const kEngineTemplateName = "engine_template";

void makeEngineTemplate(sqldb::PgConnection& pg) {
    pg.exec(tsql::postgresRuntimeSql());
    pg.exec(MemberCardCodec::postgresFunctionsSql());
}

std::string serverTemplatesStamp() {
    std::ostringstream stamp;
    std::string_view files = RETAIL_TEST_TEMPLATE_LIBRARIES;
    while (!files.empty()) {
        // The list is separated by '|'. For "a|b" the first round takes "a" and leaves "b"; the
        // second finds no separator, takes the rest and empties the view, which ends the loop.
        const auto end = files.find('|');
        const std::filesystem::path file(files.substr(0, end));
        files.remove_prefix(end == std::string_view::npos ? files.size() : end + 1);
        // With an error code a file that is not there does not throw but is written down as
        // missing, so its appearing later changes the stamp.
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        const auto written = std::filesystem::last_write_time(file, error);
        stamp << file.string() << ' ';
        if (error) stamp << "missing\n";
        else stamp << size << ' ' << written.time_since_epoch().count() << '\n';
    }
    return stamp.str();
}

}  // namespace testsupport
