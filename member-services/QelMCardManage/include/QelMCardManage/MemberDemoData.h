#pragma once
// Member data of the demo shop beside the members that schema::generateDemoShop
// issues with its tickets: five more card types (types 10 to 14) with every
// kind of discount rule (by item category, by points, by accumulated spend),
// points rules, both points-into-stored-value ladders and their parameters,
// gift offers, and member cards 8900000001 ... of every status (normal,
// lapsed, lost, void, blacklisted, unused; a few disabled) with scrambled
// balances and their opening journal rows. Run on an account set after
// schema::generateDemoShop: it reads the shop's branches, item categories,
// items and salesclerks.
#include <cstdint>

namespace sqldb {
class Database;
}

namespace QelMCardManage {

struct MemberDemoOptions {
    int cards = 3000;
    std::uint32_t seed = 20240502;

    // The shop of `retail-host init`.
    static MemberDemoOptions small();
    // The large demo: 100,000 cards.
    static MemberDemoOptions large();
};

struct MemberDemoSummary {
    int cardTypes = 0;
    int cards = 0;
    int gifts = 0;
    std::int64_t journalRows = 0;
};

// Writes the member rows in one transaction; on failure nothing is written
// and the error (sqldb::DbError) reaches the caller. The same options give
// the same rows.
MemberDemoSummary generateMemberDemo(sqldb::Database& db, const MemberDemoOptions& options = MemberDemoOptions::small());

}  // namespace QelMCardManage
