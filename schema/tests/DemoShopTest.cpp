// The demo shop: consistent master data and POS sales that the bill exchange
// and the reports can work on.

#include <gtest/gtest.h>

#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "schema/DemoShop.h"
#include "sqldb/DbError.h"
#include "testsupport/TestDatabase.h"

namespace {

schema::DemoShopOptions smallOptions() {
    auto options = schema::DemoShopOptions::small();
    options.lastDay = sqldb::DateTime{2024, 5, 31};
    options.saleRows = 1500;
    options.days = 10;
    options.memberCards = 30;
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    return options;
}

class DemoShop : public ::testing::Test {
protected:
    void SetUp() override { summary = schema::generateDemoShop(accountSet.db(), smallOptions()); }

    double number(const std::string& sql) { return accountSet.run(sql).firstResultSet()->at(0, 0).toReal(); }

    testsupport::TestDatabase accountSet = testsupport::TestDatabase::accountSet();
    schema::DemoShopSummary summary;
};

TEST_F(DemoShop, WritesTheRequestedSalesOverTheDays) {
    EXPECT_EQ(summary.saleRows, 1500);
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList"), 1500);
    EXPECT_EQ(number("select count(distinct FFlowNo) from T_Pos_SaleList"), summary.tickets);
    EXPECT_EQ(number("select count(distinct convert(varchar(10), FOperDate, 120)) from T_Pos_SaleList"), 10);
    EXPECT_EQ(number("select count(*) from T_Pos_SaleList where FOperDate < '2024-05-22' or FOperDate >= '2024-06-01'"),
              0);
}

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
    EXPECT_EQ(number("select count(*) from vw_barcode"), summary.items);
}

TEST_F(DemoShop, PaymentsAndDayTotalsMatchTheSales) {
    double sold = number("select sum(case when FSellWay = 'B' then -FSaleMoney else FSaleMoney end) from T_Pos_SaleList");
    double paid = number("select sum(FPayAmount) from T_Pos_PayList");
    double takings = number("select sum(FAmount) from T_Pos_CasherDaysum");
    EXPECT_NEAR(paid, sold, 0.01);
    EXPECT_NEAR(takings, paid, 0.01);
    EXPECT_EQ(number("select count(*) from (select p.FFlowNo from T_Pos_PayList p group by p.FFlowNo) t"),
              summary.tickets);
}

TEST_F(DemoShop, StockCoversTheSalesOfEveryItem) {
    EXPECT_EQ(number("select count(*) from (select FBranchId, FItemID, sum(FSaleQty) as q from T_Pos_SaleList "
                     "group by FBranchId, FItemID) s left join ICInventory i on i.FStockID = s.FBranchId "
                     "and i.FItemID = s.FItemID where isnull(i.FQty, 0) < s.q"),
              0);
}

TEST_F(DemoShop, MemberCardsKeepTheirBalancesAndPointsInStepWithTheirTickets) {
    EXPECT_EQ(summary.memberCards, 30);
    EXPECT_GT(summary.memberTickets, 0);
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord"), 30);
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord r left join T_Pos_VipType t on t.FTypeId = r.FCardType "
                     "where t.FTypeId is null"),
              0);
    // Balance = opening top-up - stored-value payments.
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord r where abs(dbo.f_decrypt(r.FResidualAmt) "
                     "+ isnull((select sum(FPayAmount) from T_Pos_PayList p where p.FCardId = r.FCardId and p.FPayWay = 'SAV'), 0) "
                     "- isnull((select sum(FPlusAmt) from T_Pos_AddMoneyList a where a.FCardId = r.FCardId), 0)) > 0.005"),
              0);
    EXPECT_GT(number("select count(*) from T_Pos_PayList where FPayWay = 'SAV'"), 0);
    // Points = opening points + points of the card's tickets, also per branch.
    EXPECT_EQ(number("select count(*) from T_Pos_VipRecord r where abs(r.FAccNum "
                     "- isnull((select sum(FVipNum) from T_Pos_VipGiftList g where g.FCardId = r.FCardId), 0) "
                     "- isnull((select sum(vip_acc) from T_Pos_CardPaylist c where c.FCardId = r.FCardId and c.fcardtype = '1'), 0)) > 0.005"),
              0);
    EXPECT_NEAR(number("select sum(FAccNum) from T_Pos_VipRecord"), number("select sum(FVipAccNum) from T_Pos_VipConsume"),
                0.005);
    EXPECT_EQ(number("select count(distinct FFlowNo) from T_Pos_SaleList where FCardId is not null"), summary.memberTickets);
}

TEST(DemoShopOptions, TheSameSeedGivesTheSameShop) {
    auto first = testsupport::TestDatabase::accountSet();
    auto second = testsupport::TestDatabase::accountSet();
    schema::generateDemoShop(first.db(), smallOptions());
    schema::generateDemoShop(second.db(), smallOptions());
    const std::string digest =
        "select count(*), sum(FSaleMoney), max(FFlowNo), sum(FItemID) from T_Pos_SaleList";
    auto a = first.run(digest).takeFirstResultSet();
    auto b = second.run(digest).takeFirstResultSet();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(a->at(0, i).toText(), b->at(0, i).toText());
}

TEST(DemoShopOptions, BadSizesAreRefusedAndNothingIsWritten) {
    auto accountSet = testsupport::TestDatabase::accountSet();
    auto options = smallOptions();
    options.branches = 0;
    EXPECT_THROW(schema::generateDemoShop(accountSet.db(), options), sqldb::DbError);
    EXPECT_EQ(accountSet.run("select count(*) from t_ICItem").firstResultSet()->at(0, 0).toInteger(), 0);
}

}  // namespace
