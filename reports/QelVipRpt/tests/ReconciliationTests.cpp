// The statement of stored value and points reconciles on the demo shop, the
// top-up journal sums to the journal, and at a branch sharing cards the
// statement is head office's.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "VipReportShop.h"
#include "ado/Recordset.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;
using viptest::dictionary;
using viptest::VipReportShop;

// Holds one card's summary row of the monthly statement. In the tests below statement() runs the
// report and fills a map of these by card number, total() adds up one field over the map, and the
// results are checked against each other and against sums read straight from the shop's tables.
// Within a row, opening plus added minus spent must give closing, and opening points plus points
// must give closing points.
struct CardMonth {
    double opening = 0, added = 0, spent = 0, closing = 0;
    double openingPoints = 0, points = 0, closingPoints = 0;
};

// Reads the summary rows, marked "合计", into the map. Given a pointer, it asks for the single moves
// as well and adds their top-up amounts to the target; without one it asks for summary rows only.
// The target is added to and not cleared, so the caller must start it at zero.
std::map<std::string, CardMonth> statement(int month, double* detailAdded = nullptr) {
    auto app = VipReportShop::run(
        10901,
        dictionary({{"Year", 2024}, {"Month", static_cast<double>(month)}, {"ShowSumOnly", detailAdded ? 0 : 1}}));
    EXPECT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
    std::map<std::string, CardMonth> cards;
    auto& rs = *app->rs();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.value("DoType").toString() != "合计") {
            if (detailAdded) *detailAdded += rs.value("FAdjustCardAmountAdd").toDouble();
            continue;
        }
        auto& c = cards[rs.value("FCardId").toString()];
        // The values are assigned by position, so their order must follow the fields of CardMonth.
        c = {rs.value("FCardAmount").toDouble(),
             rs.value("FAdjustCardAmountAdd").toDouble(),
             rs.value("FAdjustCardAmountDec").toDouble(),
             rs.value("FResidualCardAmount").toDouble(),
             rs.value("FVipNum").toDouble(),
             rs.value("FAdjustVipNum").toDouble(),
             rs.value("FResidualVipNum").toDouble()};
    }
    return cards;
}

// The member pointer picks the field to add up, so one function serves all the columns.
double total(const std::map<std::string, CardMonth>& cards, double CardMonth::*field) {
    double sum = 0;
    for (auto& [id, c] : cards) sum += c.*field;
    return sum;
}

TEST(MemberStatement, MonthsReconcilePerCardAndCloseOnTheCardsBalances) {
    ui::Session s;
    VipReportShop shop(ShopRole::StandAlone, true);
    auto value = [&](const std::string& sql) { return shop.tier().shopValue(sql).toReal(); };
    // Without gift exchanges and top-ups from May on, the comparisons below could agree with
    // nothing having moved, so the test stops here if the demo data has none.
    ASSERT_GT(value("select count(*) from T_Pos_VipGiftList where flag = '2' and FOperDate >= '2024-05-01'"), 0);
    ASSERT_GT(value("select count(*) from T_Pos_AddMoneyList where FOperDate >= '2024-05-01'"), 0);

    const auto april = statement(4);
    const auto may = statement(5);
    // Equal sizes, together with the at() below that throws for a card unknown in April, make sure
    // that both months list the same cards.
    ASSERT_EQ(april.size(), may.size());
    // Differences are counted over all the cards and reported once for each kind, instead of once
    // for each card.
    int unbalanced = 0, broken = 0, offBalance = 0;
    // A card opening at 100 with 50 added and 30 spent must close at 120. The margin of 0.005
    // takes up the rounding of doubles and is smaller than a cent.
    for (const auto* month : {&april, &may})
        for (auto& [id, c] : *month)
            if (std::fabs(c.opening + c.added - c.spent - c.closing) > 0.005 ||
                std::fabs(c.openingPoints + c.points - c.closingPoints) > 0.005)
                ++unbalanced;
    // Two links are checked for each card: April's closing with May's opening, and May's closing
    // with the balance kept on the card. The second link holds as long as the demo shop has no
    // moves after May.
    for (auto& [id, c] : may) {
        const auto& before = april.at(id);
        if (std::fabs(before.closing - c.opening) > 0.005 || std::fabs(before.closingPoints - c.openingPoints) > 0.005)
            ++broken;
        const double balance =
            value("select dbo.f_decrypt(FResidualAmt) from T_Pos_VipRecord where FCardId = '" + id + "'");
        // The card's record has no points balance to read here; it is the difference of two
        // columns.
        const double points = value("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + id + "'");
        if (std::fabs(balance - c.closing) > 0.005 || std::fabs(points - c.closingPoints) > 0.005) ++offBalance;
    }
    EXPECT_EQ(unbalanced, 0);
    EXPECT_EQ(broken, 0) << "April's closing is May's opening";
    EXPECT_EQ(offBalance, 0) << "the current month closes on the cards' balances";

    // In total: the month's journal rows and card payments.
    const std::string inMay = "FOperDate >= '2024-05-01' and FOperDate < '2024-06-01'";
    // The SQL month takes in 1 May and leaves out 1 June, so a row late on 31 May still counts.
    EXPECT_NEAR(total(may, &CardMonth::added), value("select sum(FPlusAmt) from T_Pos_AddMoneyList where " + inMay),
                0.005);
    EXPECT_NEAR(total(may, &CardMonth::spent),
                value("select sum(AMOUNT) from T_Pos_CardPaylist where fcardtype = '3' and " + inMay), 0.005);
    // This sum runs over the balances of every card, and its margin is twice as wide as the
    // others.
    EXPECT_NEAR(total(may, &CardMonth::closing), value("select sum(dbo.f_decrypt(FResidualAmt)) from T_Pos_VipRecord"),
                0.01);
    double detailAdded = 0;
    const auto mayWithMoves = statement(5, &detailAdded);
    EXPECT_NEAR(detailAdded, total(may, &CardMonth::added), 0.005) << "the moves add up to the summary rows";

    // The top-up journal of the period: every row of the journal in it.
    auto journal = VipReportShop::run(
        10905, dictionary({{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-20 23:59:59"}, {"GroupBy", 0}}));
    ASSERT_TRUE(journal->result()->item("OK").toBool());
    double topUps = 0;
    for (auto& rs = *journal->rs(); !rs.eof(); rs.moveNext()) topUps += rs.value("FPlusAmt").toDouble();
    // The report stops at 20 May while the SQL sum covers the whole month. The two agree as long
    // as the demo journal has no top-up after the 20th.
    EXPECT_NEAR(topUps, value("select sum(FPlusAmt) from T_Pos_AddMoneyList where " + inMay), 0.005);
}

// A card whose balance lives at head office: 10 on the branch's copy, 75 there.
std::string sharedCardRows(const char* amount) {
    // The same amount goes into the card's encrypted balance and into its first journal entry, so
    // that the card's balance is covered by its journal. It is pasted into the SQL as it stands
    // and has to be written as a number.
    return std::string(
               "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '储值卡');\n"
               "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt) values ('S1', "
               "'01', '0', dbo.f_encrypt(") +
           amount +
           "));\n"
           "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOperDate, other1) values ('S1', " +
           amount + ", '2024-04-01', '初始金额');\n";
}

TEST(MemberStatement, ABranchSharingCardsReadsTheStatementFromHeadOffice) {
    ui::Session s;
    {
        // The first set of rows goes to the branch and the second to head office. As the amounts
        // differ, the value in a report tells which database it was read from.
        VipReportShop shop(ShopRole::BranchSharedOnline, false, sharedCardRows("10"), sharedCardRows("75"));
        auto app = VipReportShop::run(10901, dictionary({{"Year", 2024}, {"Month", 5.0}, {"ShowSumOnly", 1}}));
        ASSERT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
        EXPECT_EQ(app->rs()->value("FResidualCardAmount").toDouble(), 75) << "head office's balance";
        auto journal = VipReportShop::run(
            10905, dictionary({{"BDate", "2024-01-01 00:00:00"}, {"EDate", "2024-12-31 00:00:00"}, {"GroupBy", 0}}));
        ASSERT_TRUE(journal->result()->item("OK").toBool());
        EXPECT_EQ(journal->rs()->value("FPlusAmt").toDouble(), 10) << "the other reports read the branch";
    }
    // The same two databases, but with head office out of reach: the statement has to fail with
    // its message and must not fall back to the branch's 10.
    VipReportShop offline(ShopRole::BranchSharedOffline, false, sharedCardRows("10"), sharedCardRows("75"));
    auto app = VipReportShop::run(10901, dictionary({{"Year", 2024}, {"Month", 5.0}}));
    EXPECT_FALSE(app->result()->item("OK").toBool());
    EXPECT_EQ(app->result()->item("Error").toString(), "储值积分变动表需与总部联网，请联网后再查询！");
    // Each of the three counts as no rows: no recordset, a closed one (state 0) or an empty one.
    // The order matters, as eof is asked only of a recordset that is there and open.
    EXPECT_TRUE(app->rs() == nullptr || app->rs()->state() == 0 || app->rs()->eof()) << "no rows";
    // The refusal comes back in the result and opens no dialog.
    EXPECT_TRUE(s.dialogs().empty());
}

}  // namespace
