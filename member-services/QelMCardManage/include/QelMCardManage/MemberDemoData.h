#pragma once
// Member data of the demo shop: card types with discount, points and
// stored-value rules, gift offers, and member cards of every status with
// scrambled balances and their opening journal rows. Run on an account set
// after schema::generateDemoShop (it reads the shop's branches, item
// categories, items and salesclerks).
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
