#pragma once
// A time limit on the work run on one connection while the scope lives:
// statements that run past it are interrupted, waits for other writers end
// at it, and no statement starts once it has passed. The work then fails
// with DbError(ErrorCode::Timeout, "Query timeout expired").
//
//   {
//       sqldb::Deadline limit(db, std::chrono::seconds(30));   // zero: no limit
//       db.execute(text);
//   }
//
// Scopes nest: an inner scope never extends an outer one's end. A write
// interrupted inside an explicit transaction takes the whole transaction
// with it (SQLite undoes it); see Database::transactionLost().

#include <chrono>

namespace sqldb {

class DbConnection;

class Deadline {
public:
    Deadline(DbConnection& db, std::chrono::milliseconds limit);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    DbConnection& db_;
    std::chrono::steady_clock::time_point previous_;
};

}  // namespace sqldb
