#pragma once

#include <filesystem>

#include "testsupport/DatabaseKind.h"

namespace sqldb {
class DbConnection;
}

namespace testsupport {

// Makes the tables, views and starting rows of a kind on an empty connection
// (a file or a server database).
void createSchemaOf(sqldb::DbConnection& db, DatabaseKind kind);

// Database files made once per build folder from the schema and starting
// rows, which fixtures copy instead of running the scripts again.
class DatabaseTemplates {
public:
    // The template of a kind, made on first use; a file to copy, never to
    // open. Thread-safe.
    static std::filesystem::path templateFor(DatabaseKind kind);
};

}  // namespace testsupport
