// The demo shop: consistent master data and POS sales that the bill exchange
// and the reports can work on.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Convert.h"
#include "schema/DemoShop.h"
#include "sqldb/DbError.h"
#include "testsupport/TestDatabase.h"

namespace {

// Fills a fresh account set with a small generated shop and checks the stored rows by SQL, often
// by counting the rows that break a rule and expecting zero. The fixture generates the shop in
// SetUp from the options built here and keeps the returned summary, so a TEST_F can compare the
// tables with what the generator reported. Dates and counts in the tests follow from these
// options, so the two must change together. The last two tests call the generator themselves,
// because one needs two shops and the other a refused run.
schema::DemoShopOptions smallOptions() {
    auto options = schema::DemoShopOptions::small();
    // With ten days ending on 31 May the first day is 31 - 10 + 1 = 22 May, which is where the
    // bounds '2024-05-22' and '2024-06-01' in the tests come from.
    options.lastDay = sqldb::DateTime{2024, 5, 31};
    options.saleRows = 1500;
    options.days = 10;
    // The balances must be written by the codec that the tests read them back with: DecryptAmount
    // in one test and dbo.f_decrypt in the SQL.
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    return options;
}

// GoogleTest builds a new fixture object for each test, so a test gets its own account set and its
// own generated shop, and no test sees rows changed by another.
class DemoShop : public ::testing::Test {
protected:
    void SetUp() override { summary = schema::generateDemoShop(accountSet.db(), smallOptions()); }

    // Reads the first cell of the first result set as a double. Row counts of this size are exact
    // in a double, so they can be compared with EXPECT_EQ, while sums of money go through
    // EXPECT_NEAR.
    double number(const std::string& sql) { return accountSet.run(sql).firstResultSet()->at(0, 0).toReal(); }

    testsupport::TestDatabase accountSet = testsupport::TestDatabase::accountSet();
    schema::DemoShopSummary summary;
};

TEST_F(DemoShop, WritesTheRequestedSalesOverTheDays) {
    EXPECT_EQ(summary.saleRows, 1500);
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList"), 1500);
    // Rows of one ticket share its FFlowNo, so the distinct numbers, not the rows, are held
    // against the ticket count.
    EXPECT_EQ(number("select count(distinct FFlowNo) from T_Pos_SaleList"), summary.tickets);
    // Style 120 writes the date first as yyyy-mm-dd, so cutting to ten characters drops the time.
    // The count is 10 only if every day of the period has at least one sale.
    EXPECT_EQ(number("select count(distinct convert(varchar(10), FOperDate, 120)) from T_Pos_SaleList"), 10);
    // The upper bound is the midnight after the last day and is itself excluded, so a sale late in
    // the evening of 31 May still counts as inside.
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList where FOperDate < '2024-05-22' or FOperDate >= '2024-06-01'"),
              0);
}

// The checks by left join look for orphans: a sale row whose partner is missing comes back with a
// null key and is counted, where an inner join would silently drop it.
TEST_F(DemoShop, SalesReferToExistingMasterData) {
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList s left join t_ICItem i on i.FItemID = s.FItemID "
                     "where i.FItemID is null"),
              0);
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList s left join t_ls_branchshop b on b.FItemID = s.FBranchId "
                     "where b.FItemID is null"),
              0);
    // A ticket number begins with the number of a registered terminal.
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList s left join T_Pos_RegPos p "
                     "on p.PosID = substring(s.FFlowNo, 1, 2) where p.PosID is null"),
              0);
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList s left join T_Pos_cashier c on c.FCashierNo = s.FCashierNo "
                     "where c.FCashierNo is null"),
              0);
    EXPECT_EQ(number("select count(*) from t_Organization where FName = '零售客户'"), 1);
    // The view has to give one row per generated item; an item left out or listed twice would
    // shift this count.
    EXPECT_EQ(number("select count(*) from vw_barcode"), summary.items);
}

TEST_F(DemoShop, PaymentsAndDayTotalsMatchTheSales) {
    // Rows with FSellWay 'B' hold their money as a positive figure that counts against the sales:
    // a sale of 100 and a 'B' row of 30 give 70, and that is what the payments must add up to.
    double sold =
        number("select sum(case when FSellWay = 'B' then -FSaleMoney else FSaleMoney end) from T_Pos_SaleList");
    double paid = number("select sum(FPayAmount) from T_Pos_PayList");
    double takings = number("select sum(FAmount) from T_Pos_CasherDaysum");
    EXPECT_NEAR(paid, sold, 0.01);
    EXPECT_NEAR(takings, paid, 0.01);
    // Grouping by ticket counts a ticket paid in two ways once, so this shows that every ticket
    // has a payment, which the equal sums above do not prove.
    EXPECT_EQ(number("select count(*) from (select p.FFlowNo from T_Pos_PayList p group by p.FFlowNo) t"),
              summary.tickets);
}

TEST_F(DemoShop, TransfersRunBetweenTheWarehousesOfTwoBranches) {
    EXPECT_EQ(number("select count(*) from ICStockBill where FTranType = 41"), 3);
    // Just one of the three transfers has both a checker and a check date later than its own date,
    // so the other two stand for transfers without that later check.
    EXPECT_EQ(
        number("select count(*) from ICStockBill where FTranType = 41 and FCheckerID <> 0 and FCheckDate > FDate"), 1);
    // An entry counts only if its source and its destination both have a parent and the parents
    // differ. A transfer within one branch would drop out and leave fewer than six.
    EXPECT_EQ(number("select count(*) from ICStockBillEntry e join ICStockBill h on h.FInterID = e.FInterID join "
                     "t_Stock f on f.FItemID = e.FSCStockID join t_Stock t on t.FItemID = e.FDCStockID where "
                     "h.FTranType = 41 and f.FParentID > 0 and t.FParentID > 0 and f.FParentID <> t.FParentID"),
              6);
}

TEST_F(DemoShop, StockCoversTheSalesOfEveryItem) {
    // Quantities are summed per branch and item, and the branch's id is looked up as the stock id.
    // A missing inventory row reads as 0 through isnull, so 12 sold with no stock row is 0 < 12
    // and is counted as a failure.
    EXPECT_EQ(number("select count(*) from (select FBranchId, FItemID, sum(FSaleQty) as q from T_Pos_SaleList "
                     "group by FBranchId, FItemID) s left join ICInventory i on i.FStockID = s.FBranchId "
                     "and i.FItemID = s.FItemID where isnull(i.FQty, 0) < s.q"),
              0);
}

// A card topped up with 200 that paid 49.5 by stored value must decode to 150.5, since 150.5 +
// 49.5 - 200 = 0. The isnull around each sum matters: for a card without journal rows the sum is
// NULL, the comparison would not be true, and a wrong card would pass unnoticed.
TEST_F(DemoShop, MemberCardsKeepTheirBalancesAndPointsInStepWithTheirJournalsAndTickets) {
    // smallOptions leaves the number of cards as small() sets it, so the expected figure is read
    // from there.
    EXPECT_EQ(summary.memberCards, schema::DemoShopOptions::small().memberCards);
    EXPECT_GT(summary.memberTickets, 0);
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord"), summary.memberCards);
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord r left join T_Pos_VipType t on t.FTypeId = r.FCardType "
                     "where t.FTypeId is null"),
              0);
    // Balance = opening top-up - stored-value payments.
    EXPECT_EQ(
        number("select count(*) from T_Pos_VipRecord r where abs(dbo.f_decrypt(r.FResidualAmt) "
               "+ isnull((select sum(FPayAmount) from T_Pos_PayList p where p.FCardId = r.FCardId and p.FPayWay = "
               "'SAV'), 0) "
               "- isnull((select sum(FPlusAmt) from T_Pos_AddMoneyList a where a.FCardId = r.FCardId), 0)) > 0.005"),
        0);
    // Without any stored-value payment the balance check above would compare opening top-ups only,
    // so at least one has to exist.
    EXPECT_GT(number("select count(*) from T_Pos_PayList where FPayWay = 'SAV'"), 0);
    EXPECT_NEAR(number("select sum(FConsumAmt) from T_Pos_VipRecord"),
                number("select sum(FPayAmount) from T_Pos_PayList where FPayWay = 'SAV'"), 0.01);
    // Points = opening points + points of the card's tickets; deducted = the deductions.
    EXPECT_EQ(
        number(
            "select count(*) from T_Pos_VipRecord r where abs(r.FAccNum "
            "- isnull((select sum(FVipNum) from T_Pos_VipGiftList g where g.FCardId = r.FCardId and g.flag = '3'), 0) "
            "- isnull((select sum(vip_acc) from T_Pos_CardPaylist c where c.FCardId = r.FCardId and c.fcardtype = "
            "'1'), 0)) > 0.005"),
        0);
    // Deducted = the deductions and the gifts redeemed.
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord r where abs(r.FDecNum "
                     "- isnull((select sum(FVipNum) from T_Pos_VipGiftList g where g.FCardId = r.FCardId and g.flag in "
                     "('1', '2')), 0)) > 0.005"),
              0);
    EXPECT_GT(number("select count(*) from T_Pos_VipGiftList where flag = '1'"), 0);
    // No card may have given away more points than it ever gained.
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord where FDecNum > FAccNum"), 0);
    // The branch totals add up to the cards'.
    EXPECT_NEAR(number("select sum(FAccNum) from T_Pos_VipRecord"),
                number("select sum(FVipAccNum) from T_Pos_VipConsume"), 0.005);
    EXPECT_NEAR(number("select sum(FDecNum) from T_Pos_VipRecord"),
                number("select sum(FVipMinusTotalNum) from T_Pos_VipConsume"), 0.005);
    EXPECT_EQ(number("select count(distinct FFlowNo) from T_Pos_SaleList where FCardId is not null"),
              summary.memberTickets);
    // Tickets earn points by their card type's rule: none without points, one per ten spent on silver cards.
    EXPECT_EQ(number("select count(*) from T_Pos_CardPaylist c join T_Pos_VipRecord r on r.FCardId = c.FCardId "
                     "join T_Pos_VipType t on t.FTypeId = r.FCardType where c.fcardtype = '1' and t.FAccFlag = '0' "
                     "and c.vip_acc <> 0"),
              0);
    // The points are whole tens, rounded down: a ticket of 49.5 earns 4 and one of 9.99 earns
    // none.
    EXPECT_EQ(number("select count(*) from T_Pos_CardPaylist c join T_Pos_VipRecord r on r.FCardId = c.FCardId "
                     "where c.fcardtype = '1' and r.FCardType = '03' and c.vip_acc <> floor(c.AMOUNT / 10)"),
              0);
    // Only cards in use carry tickets.
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList s join T_Pos_VipRecord r on r.FCardId = s.FCardId "
                     "where r.FCardStatus <> '0' or r.FDeleted <> 0"),
              0);
}

// The journal's amounts are plain numbers here, unlike the encoded balance on the card. In the
// last check a card without tickets has a NULL maximum and so is not counted.
TEST_F(DemoShop, GiftsAreRedeemedAndCardsToppedUpDuringTheSales) {
    // This condition is pasted into several queries to leave out journal rows dated before the
    // first sale. The moment of the last sale is excluded as well.
    const std::string period =
        "FOperDate >= (select min(FOperDate) from T_Pos_SaleList) and FOperDate < "
        "(select max(FOperDate) from T_Pos_SaleList)";
    // Redemptions: an offered gift of the card's branch, not yet issued from stock.
    EXPECT_GT(number("select count(*) from T_Pos_VipGiftList where flag = '2' and " + period), 0);
    // A redemption must match an offer in all four of item, branch, points and quantity; a gift
    // booked at other points than offered is counted here.
    EXPECT_EQ(number("select count(*) from T_Pos_VipGiftList g where flag = '2' and (FFlag <> 0 or FItemNum <= 0 or "
                     "not exists (select 1 from T_Pos_VipGift o where o.FItemID = g.Fitemid and o.FBranchID = "
                     "g.Fbranchid and o.FVipNum = g.FVipNum and o.FItemNum = g.FItemNum))"),
              0);
    // Top-ups at the branches, each journal row agreeing with the balance it moved.
    EXPECT_GT(number("select count(distinct Fbranchid) from T_Pos_AddMoneyList where " + period), 1);
    // For example, an old balance of 100 and a top-up of 50 must be journalled with a new balance
    // of 150.
    EXPECT_EQ(number("select count(*) from T_Pos_AddMoneyList where abs(FOldAmt + FPlusAmt - FResidualAmt) > 0.005"),
              0);
    // A card's journal rows come after its last ticket.
    EXPECT_EQ(number("select count(*) from T_Pos_AddMoneyList a where " + period +
                     " and a.FOperDate < (select "
                     "max(FOperDate) from T_Pos_CardPaylist c where c.FCardId = a.FCardId)"),
              0);
}

TEST_F(DemoShop, CardTypesCarryEveryKindOfRule) {
    EXPECT_EQ(summary.memberCardTypes, 6);
    EXPECT_EQ(number("select count(*) from T_Pos_VipType"), 6);
    EXPECT_EQ(number("select count(distinct type_name) from T_Pos_VipType"), 6) << "no two types share a name";
    for (const char* way : {"0", "1", "2"})
        EXPECT_GT(number(std::string("select count(*) from T_Pos_VipType where FSaleWay = '") + way + "'"), 0) << way;
    EXPECT_GT(number("select count(*) from T_Pos_VipTypeDisc"), 0) << "discounts by category";
    EXPECT_GT(number("select count(*) from T_Pos_VipDiscount where FAccNumMin is null"), 0) << "by points";
    // The length of a NULL is NULL, so rows of the kind counted just above cannot be counted here
    // too.
    EXPECT_GT(number("select count(*) from T_Pos_VipDiscount where len(FAccNumMin) > 0"), 0) << "by spend";
    // Points rules as the editor stores them: by category with a row for the rest, or one row by spend.
    EXPECT_GT(number("select count(*) from T_Pos_VipSet where item_cls = 0"), 0);
    EXPECT_GT(number("select count(*) from T_Pos_VipSet where item_cls = -1"), 0);
    // Both ways of disagreeing are counted: a by-spend row (item_cls -1) whose type's PointWay is
    // not '1', and a category row whose type's PointWay is '1'.
    EXPECT_EQ(number("select count(*) from T_Pos_VipSet s join T_Pos_VipParam p on p.FCardType = s.FTypeId "
                     "and p.FKey = 'PointWay' where (s.item_cls = -1 and p.FValue <> '1') or (s.item_cls <> -1 and "
                     "p.FValue = '1')"),
              0);
    EXPECT_EQ(number("select count(*) from T_Pos_VipSet s join T_Pos_VipType t on t.FTypeId = s.FTypeId "
                     "where t.FAccFlag = '0'"),
              0);
    EXPECT_GT(number("select count(*) from T_Pos_VipPointToAmt where FZhRate > 0"), 0);
    EXPECT_GT(number("select count(*) from T_Pos_VipPointToAmt where saving_amt > 0"), 0);
    // Six card types with 18 parameters each make 108 rows, so a new type or a new parameter
    // changes this figure.
    EXPECT_EQ(number("select count(*) from T_Pos_VipParam"), 6 * 18);
    EXPECT_GT(summary.giftOffers, 0);
    EXPECT_EQ(number("select count(*) from T_Pos_VipGift"), summary.giftOffers);
    // 'All' in place of a card type is allowed, so it is left out of the search for unknown types.
    EXPECT_EQ(number("select count(*) from T_Pos_VipGift g left join T_Pos_VipType t on t.FTypeId = g.FCardType "
                     "where g.FCardType <> 'All' and t.FTypeId is null"),
              0);
}

TEST_F(DemoShop, CardsOfEveryStatus) {
    auto statuses = accountSet.run("select distinct FCardStatus from T_Pos_VipRecord order by FCardStatus");
    std::set<std::string> seen;
    for (size_t i = 0; i < statuses.firstResultSet()->rowCount(); ++i)
        seen.insert(statuses.firstResultSet()->at(i, 0).toText());
    // The comparison is of whole sets, so a missing status and an unexpected one both fail.
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3", "4", "9"}));
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord where FCardStatus = '1' and FVipEndDate >= '2024-05-31'"), 0)
        << "lapsed cards have ended";
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord where FCardStatus = '9' and (FVipName is not null "
                     "or FAccNum <> 0 or FConsumVipCount <> 0)"),
              0)
        << "cards not issued yet belong to nobody";
    // This compares the text as stored, not the decoded amount, so these cards must hold a literal
    // '0'.
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord where FCardStatus = '3' and FResidualAmt <> '0'"), 0);
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord where FVipStartDate >= '2024-05-22'"), 0)
        << "issued before the sales began";
}

TEST_F(DemoShop, TheDatabaseFunctionReadsEveryBalanceAsTheScramblerDoes) {
    auto result = accountSet.run("select FCardId, FResidualAmt, dbo.f_decrypt(FResidualAmt) from T_Pos_VipRecord");
    // This points into result, which therefore has to stay alive as a named variable while the
    // rows are read.
    auto* rows = result.firstResultSet();
    ASSERT_EQ(rows->rowCount(), static_cast<size_t>(summary.memberCards));
    int withBalance = 0;
    for (size_t i = 0; i < rows->rowCount(); ++i) {
        const std::string expected = MemberCardCodec::DecryptAmount(rows->at(i, 1).toText());
        // The function returns a number and the codec a text, so the number is formatted before
        // comparing: a balance of 250.5 has to come out as "250.5" from both.
        ASSERT_EQ(automation::formatDouble(rows->at(i, 2).toReal()), expected) << rows->at(i, 0).toText();
        if (expected != "0") ++withBalance;
    }
    // Agreement on zeros alone would prove little, so more than half of the cards must have a
    // balance.
    EXPECT_GT(withBalance, summary.memberCards / 2);
}

TEST(DemoShopOptions, TheSameSeedGivesTheSameShop) {
    auto first = testsupport::TestDatabase::accountSet();
    auto second = testsupport::TestDatabase::accountSet();
    schema::generateDemoShop(first.db(), smallOptions());
    schema::generateDemoShop(second.db(), smallOptions());
    // Four figures stand for the whole shop: the number of sale rows, their money, the highest
    // ticket number and the sum of the item ids. The loop below runs over just these four columns.
    const std::string digest = "select count(*), sum(FSaleMoney), max(FFlowNo), sum(FItemID) from T_Pos_SaleList";
    auto a = first.run(digest).takeFirstResultSet();
    auto b = second.run(digest).takeFirstResultSet();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(a->at(0, i).toText(), b->at(0, i).toText());
}

TEST(DemoShopOptions, BadSizesAreRefusedAndNothingIsWritten) {
    auto accountSet = testsupport::TestDatabase::accountSet();
    auto options = smallOptions();
    options.branches = 0;
    EXPECT_THROW(schema::generateDemoShop(accountSet.db(), options), sqldb::DbError);
    // The refusal has to come before the first write, so the item table is still as empty as in a
    // new account set.
    EXPECT_EQ(accountSet.run("select count(*) from t_ICItem").firstResultSet()->at(0, 0).toInteger(), 0);
}

}  // namespace
