#include "host/BulkWrites.h"

#include <string>

#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "sqldb/Database.h"

namespace host {

namespace {

// The page cache of a long run of writes, in KiB (a negative cache_size).
// SQLite's default of 2 MB holds less than one step of a POS bill run (the
// stock rows, items and indexes that every bill looks up again): the pages
// fell out and were read back from the file, 815,000 reads in a run of
// 1,100,000 POS rows against 356,000 with 16 MB; 64 MB read no fewer than
// 16 MB over 100,000 rows. The cache grows to this size only as pages are read.
constexpr int kBulkCacheSize = -16384;

}  // namespace

std::shared_ptr<ado::Connection> openForBulkWrites(std::string_view loginProperties, unsigned logCopyPages) {
    auto connection = AccountSet::open(loginProperties);
    if (auto file = connection->databaseHandle(); file && !file->inTransaction()) {
        std::string settings = "PRAGMA temp_store=MEMORY; PRAGMA cache_size=" + std::to_string(kBulkCacheSize);
        if (logCopyPages > 0) settings += "; PRAGMA wal_autocheckpoint=" + std::to_string(logCopyPages);
        file->exec(settings);
    }
    return connection;
}

}  // namespace host
