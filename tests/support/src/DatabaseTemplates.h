#pragma once

#include <filesystem>
#include <string>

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
    // A copy of the template of a kind at `file`. A template that another
    // program cleared away between the two steps is made again.
    static void copyTo(DatabaseKind kind, const std::filesystem::path& file);
};

// Clears from the templates' folder `root` what the build `stamp` no longer
// uses: the sets of other builds, and those of this build (a day's set, what
// a making that stopped left) that no program has used since `usedSince`.
// A set is touched at each use, so that the sets a run uses stay, and the
// folder holds no more than the days the tests set their clocks to and the
// last few days of the computer's clock.
void clearUnusedTemplates(const std::filesystem::path& root, const std::string& stamp,
                          std::filesystem::file_time_type usedSince);

}  // namespace testsupport
