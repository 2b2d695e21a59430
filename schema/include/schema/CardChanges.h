#pragma once
// Head office's record of which cards changed: for each card number, the
// stamp of the last transaction that inserted, updated or deleted its row in
// T_Pos_VipRecord (T_Pos_CardChange), kept by the database itself (triggers),
// so that every writer is counted, whatever road it came by. A branch sharing
// cards asks which cards changed since its last read and reads only those.
//
//   schema::keepCardChanges(db);                          // head office: made once, kept up at upgrades
//   auto read = schema::readCardChanges(db, lastMark);    // nullopt: head office keeps no such record
//   if (read && read->source == source && lastMark <= read->ceiling && lastHeld <= read->held) { /* read->cards changed */ }
//
// The stamps on a server are the writing transactions' ids, and a read's mark
// is the oldest transaction its snapshot did not see finished, passing over
// those the server names as another database's (which write no card here): a
// writer that took its stamp before the read and committed after it holds a
// stamp at or above the mark, and is found by the next read. A transaction of
// another database that ended as the read began may still hold one read's
// mark back: its next read then brings cards that did not change, which are
// compared like the rest. In a file the one writer at
// a time takes the next stamp under the write lock, in commit order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sqldb {
class DbConnection;
}

namespace schema {

// Makes the record and its triggers where they are missing (a file or a
// server database; nothing where they are there). Raises sqldb::DbError.
void keepCardChanges(sqldb::DbConnection& db);

// Whether the database keeps the record. Raises sqldb::DbError.
bool keepsCardChanges(sqldb::DbConnection& db);

struct CardChanges {
    // Which record this is: drawn when it was made (with the database's own
    // identity on a server), so that a mark of another database, or of a
    // record made again, is never taken for one of this.
    std::string source;
    // Every change stamped below it was seen by this read: the next read
    // asks from here.
    int64_t mark = 0;
    // No mark this record gave can be above it: a mark above it was given by
    // a record since gone back (a database restored).
    int64_t ceiling = 0;
    // How many rows the record held (one a card number ever written: a
    // deleted card keeps its row). Fewer than at an earlier read: the record
    // lost rows (emptied, or head office put back from an older copy), and a
    // mark of that read may no longer name every card changed since.
    int64_t held = 0;
    // The cards whose last change is stamped at or above `since`, as one
    // snapshot with `mark` saw them (empty when `since` was not given).
    std::vector<std::string> cards;
};

// The record's mark, and the cards changed at or after `since` when given,
// in one snapshot. nullopt where the database keeps no record. Raises
// sqldb::DbError.
std::optional<CardChanges> readCardChanges(sqldb::DbConnection& db, std::optional<int64_t> since);

}  // namespace schema
