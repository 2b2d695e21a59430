#pragma once
// A connection to the login's account set for a long run of writes (a run
// of bills, an import): its work tables and the journals of its statements
// and savepoints stay in memory, as they never hold more than one step of
// the run; kept in files, they were written, read back and removed step
// after step. Its page cache is 16 MB instead of SQLite's 2 MB, enough for
// the pages that every step of a run looks up again. A unit of work's
// connection (in its transaction) is handed over as it is: the unit keeps
// its own settings and work tables.
#include <memory>
#include <string_view>

namespace ado {
class Connection;
}

namespace host {

// logCopyPages: copy the write-ahead log into the file every so many pages
// instead of the database's default (0 keeps it). A run whose steps write
// the same last pages of its tables again and again copies them less often;
// the log grows on disk by that many pages, not in memory.
std::shared_ptr<ado::Connection> openForBulkWrites(std::string_view loginProperties, unsigned logCopyPages = 0);

}  // namespace host
