#pragma once
// An account set or head-office database as the previous version of the
// program made it: what this version's scripts added since (the take-overs,
// the cards kept aside, a branch's own cards, the moves of landings, the
// index of face numbers) taken out again, and a branch's cards not marked as
// aligned whole. Opening it as the program does (schema::upgradeAccountSet,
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

// The T-SQL that takes it out.
std::string_view earlierVersionSchema();

void makeAsTheEarlierVersion(TestDatabase& database);
void makeAsTheEarlierVersion(ServerDatabase& database);

}  // namespace testsupport
