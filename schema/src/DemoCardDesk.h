#pragma once
// What the card desk of the demo shop works on beyond the cards themselves: a
// few card passwords, two cards sharing one mobile number, and member-record
// edits made at the point of sale that wait for approval (and one approved).
// Written after the cards, from the cards in use, lowest numbers first.
#include <cstdint>

#include "sqldb/DbConnection.h"

namespace schema {

// lastDay: the demo's today as a day number.
void writeDemoCardDesk(sqldb::DbConnection& db, std::int64_t lastDay);

}  // namespace schema
