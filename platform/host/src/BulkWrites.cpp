#include "host/BulkWrites.h"

#include <string>

#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "sqldb/Database.h"

namespace host {

std::shared_ptr<ado::Connection> openForBulkWrites(std::string_view loginProperties, unsigned logCopyPages) {
    auto connection = AccountSet::open(loginProperties);
    if (auto file = connection->databaseHandle(); file && !file->inTransaction()) {
        std::string settings = "PRAGMA temp_store=MEMORY";
        if (logCopyPages > 0) settings += "; PRAGMA wal_autocheckpoint=" + std::to_string(logCopyPages);
        file->exec(settings);
    }
    return connection;
}

}  // namespace host
