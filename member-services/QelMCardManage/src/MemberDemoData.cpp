/*
 * Fills a database with demo card types, gifts, cards and journal rows inside one unit, and
 * returns how much was written. The shop's context is read first, and one seeded set of choices
 * then serves the card types and the cards in turn.
 */
#include "QelMCardManage/MemberDemoData.h"

#include "DemoCardTypes.h"
#include "DemoCards.h"
#include "DemoRows.h"
#include "DemoShopContext.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

namespace QelMCardManage {

MemberDemoOptions MemberDemoOptions::small() { return MemberDemoOptions{}; }

MemberDemoOptions MemberDemoOptions::large() {
    MemberDemoOptions options;
    options.cards = 100000;
    return options;
}

MemberDemoSummary generateMemberDemo(sqldb::Database& db, const MemberDemoOptions& options) {
    // Both ends are allowed, and 1,000,000 is refused before the unit opens, so nothing has been
    // written by then.
    if (options.cards < 0 || options.cards > 999999)
        throw sqldb::DbError(sqldb::ErrorCode::Other, "member demo: 0 to 999,999 cards");
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    auto shop = demo::DemoShopContext::read(db);
    demo::DemoChoices choices(options.seed);
    MemberDemoSummary summary;
    summary.gifts = demo::writeCardTypes(db, shop, choices);
    summary.cardTypes = static_cast<int>(demo::demoCardTypes().size());
    auto written = demo::writeCards(db, shop, choices, options.cards);
    summary.cards = written.cards;
    summary.journalRows = written.journalRows;
    unit.commit();
    return summary;
}

}  // namespace QelMCardManage
