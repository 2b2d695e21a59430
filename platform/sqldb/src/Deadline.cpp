/*
 * Tightens a connection's deadline for one scope: a positive limit can only bring it nearer, and
 * the destructor restores the previous one.
 */
#include "sqldb/Deadline.h"

#include "sqldb/DbConnection.h"

namespace sqldb {

Deadline::Deadline(DbConnection& db, std::chrono::milliseconds limit) : db_(db), previous_(db.deadline()) {
    if (limit.count() <= 0) return;
    auto end = DbConnection::Clock::now() + limit;
    if (end < previous_) db.setDeadline(end);
}

Deadline::~Deadline() { db_.setDeadline(previous_); }

}  // namespace sqldb
