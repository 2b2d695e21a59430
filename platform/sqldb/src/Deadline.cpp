#include "sqldb/Deadline.h"

#include "sqldb/Database.h"

namespace sqldb {

Deadline::Deadline(Database& db, std::chrono::milliseconds limit) : db_(db), previous_(db.deadline_) {
    if (limit.count() <= 0) return;
    auto end = Database::Clock::now() + limit;
    if (end < previous_) db.setDeadline(end);
}

Deadline::~Deadline() { db_.setDeadline(previous_); }

}  // namespace sqldb
