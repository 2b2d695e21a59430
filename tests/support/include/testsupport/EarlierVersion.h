#pragma once
// An account set or head-office database as the previous version of the
// program made it: what this version's scripts added since (the take-overs,
// the cards kept aside, a branch's own cards, the follows owed, the members'
// data head office kept, the moves of landings, the index of face numbers,
// the unique indexes of the columns kept unique) taken out again, and a
// branch's cards not marked as aligned whole. Opening it as the program does (schema::upgradeAccountSet,
// or a branch's link to head office) brings it up to date again.
//
//   testsupport::SharingBranches chain(server, 1, rows);
//   testsupport::makeAsTheEarlierVersion(chain.branch(0));
//   schema::upgradeAccountSet(chain.branch(0).db());   // as retail-host opens it
//
// Throws what the engine throws.
#include <string_view>

namespace testsupport {

class ServerDatabase;
class TestDatabase;

// The T-SQL that takes out what every database of this version holds (the
// unique indexes, named after their columns, are found in the database).
std::string_view earlierVersionSchema();

void makeAsTheEarlierVersion(TestDatabase& database);
void makeAsTheEarlierVersion(ServerDatabase& database);

}  // namespace testsupport
