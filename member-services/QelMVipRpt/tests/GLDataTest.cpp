/*
 * Runs the six member reports through the late-bound object, as a caller would, and holds their
 * rows against figures read straight from the tables. The helpers create GLData, build a filter
 * and unwrap the recordset; a fixture fills a stand-alone shop with demo data that ends on a known
 * day. Most checks compare totals, so the same sum must come out however the rows are grouped. The
 * last two tests need no demo shop: one looks at the filter text and procedure names, the other
 * gives a branch and its head office different balances to show which database is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMVipRpt/GLData.h"
#include "QelMVipRpt/Registration.h"
#include "ado/FieldInfo.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "schema/DemoShop.h"
#include "sqldb/DateTime.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// The demo shop's last day of sales: its month is the report month.
const sqldb::DateTime kLastDay{2024, 5, 20};

// Creates the object by its registered name and sets the report number through the late-bound
// property, so the class table in classInfo is exercised as well.
std::shared_ptr<automation::Object> glData(int id) {
    // A function-level static runs its initialiser once per process, so whichever test comes first
    // registers the classes.
    static const bool registered = [] {
        QelMVipRpt::registerClasses();
        return true;
    }();
    (void)registered;
    auto data = host::ProxyGlobal::instance()->createInstance("QelMVipRpt.GLData");
    data->let("RptID", id);
    return data;
}

std::shared_ptr<lumo::Dictionary> filter(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [key, value] : entries) d->setItem(key, value);
    return d;
}

// The filter goes by reference, so it needs a named Variant that lives until the call returns. The
// cast yields null when the answer is not a recordset.
std::shared_ptr<ado::Recordset> report(MemberTier& tier, int id, const std::shared_ptr<lumo::Dictionary>& keys) {
    Variant f(keys);
    return std::dynamic_pointer_cast<ado::Recordset>(
        glData(id)->call("GetRptData", tier.loginProperties(), automation::byRef(f)).toObject());
}

// The demo shop with its members, and a few gift redemptions of its own.
class DemoShopReports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {}
    // GoogleTest builds a new fixture for each test, so every test in this group generates its own
    // shop and cannot see changes made by another.
    DemoShopReports() {
        auto options = schema::DemoShopOptions::small();
        options.lastDay = kLastDay;
        options.memberCards = 600;
        options.saleRows = 2000;
        // The generator takes the scrambling as a callback, so the stored balances can be read
        // back with DecryptAmountValue in the closing-balance test.
        options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
        schema::generateDemoShop(tier_.shop().shop().db(), options);
        // Takes up to three cards of status 0, one piece for 10 points each. Only cards with at
        // least 10 points left qualify, so the deduction leaves none of them below zero.
        tier_.shop().shop().run(
            "insert into T_Pos_VipGiftList (Fbranchid, FBranchno, FCardId, flag, Fitemid, FItemNum, FVipNum, "
            "FOperDate, "
            "memo) select top 3 c.Fbranchid, '', c.FCardId, '2', (select min(FItemID) from t_ICItem), 1, 10, "
            "'2024-05-10 10:00', '礼品兑换' from T_Pos_VipRecord c where c.FCardStatus = '0' and c.FAccNum - c.FDecNum "
            ">= 10 order by c.FCardId\n"
            "update T_Pos_VipRecord set FDecNum = FDecNum + 10 where FCardId in (select FCardId from T_Pos_VipGiftList "
            "where flag = '2')");
    }
    // Stand-alone, so report 10901 too reads this shop, where the demo data is written.
    MemberTier tier_{ShopRole::StandAlone};
};

TEST_F(DemoShopReports, EveryReportAnswersTheFieldsItDeclares) {
    struct Case {
        int id;
        std::vector<std::pair<const char*, Variant>> keys;
        std::vector<const char*> fields;
    };
    // The values are deliberately of mixed types, such as Month as the double 5.0 and dates as
    // text, because the filter flattens them all to text. Report 10906 has no keys and so runs
    // with an empty filter text.
    const std::vector<Case> cases = {
        {10901,
         {{"Year", 2024}, {"Month", 5.0}, {"ShowSumOnly", 0}, {"ShowVipDo", 0}},
         {"FDate", "FBranchName", "FCardId", "FCardType", "FVipName", "DoType", "FBillNo", "FCardAmount", "FVipNum",
          "FAdjustCardAmountAdd", "FAdjustCardAmountDec", "FAdjustVipNum", "FResidualCardAmount", "FResidualVipNum",
          "FCashierName"}},
        {10902,
         {{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-21 00:00:00"}, {"GroupBy", 2}, {"SumOnly", 0}},
         {"FNo", "FVipNo", "FVipName", "Ftype_name", "FBranchName", "FAmount", "FpayAmount", "FDiscountAmount",
          "ftimes", "vip_birthday", "vip_mobile", "FVipTel", "FVipAdd", "FEmpName"}},
        {10903,
         {{"BDate", "2024-05-20 00:00:00"}, {"EDate", "2024-05-20 23:59:59"}},
         {"FMemCardID", "FMemName",        "FOperDate", "FID",           "FNumber",    "FName",       "FModel",
          "FBrNo",      "FAuxiName",       "FUnitName", "FQty",          "FSalePrice", "FSaleAmount", "FPrice",
          "FAmount",    "FDiscountAmount", "FSaleWay",  "FDiscountType", "FCashier",   "FPos"}},
        {10904,
         {{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-31 23:59:59"}, {"GroupBy", 1}},
         {"FNumber", "FName", "FModel", "FAuxiName", "FUnitName", "FQty", "FVipNum", "FOperDate", "FCardID", "FVipName",
          "FTypeName", "FStockNo", "FStockName"}},
        {10905,
         {{"BDate", "2000-01-01 00:00:00"}, {"EDate", "2024-05-31 23:59:59"}, {"GroupBy", 0}},
         {"FCardID", "FVipName", "FTypeName", "FPlusAmt", "FPlusRealAmt", "FOperDate", "FOperman", "FNote", "FStockNo",
          "FStockName"}},
        {10906,
         {},
         {"FNumber", "FBarCode", "FName", "FModel", "FUnitName", "FSalePrice", "FVipPrice", "FHelpCode",
          "FCoefficient"}},
    };
    for (const auto& c : cases) {
        auto keys = lumo::Dictionary::create();
        for (const auto& [key, value] : c.keys) keys->setItem(key, value);
        auto rows = report(tier_, c.id, keys);
        // Stops the test here, since a null recordset would be dereferenced in the next checks.
        ASSERT_TRUE(rows) << c.id;
        EXPECT_FALSE(rows->eof()) << c.id << " has rows";
        EXPECT_TRUE(rows->activeConnection().isNothing() || rows->activeConnection().isEmpty()) << c.id << " detached";
        for (const char* field : c.fields) {
            bool found = false;
            // Looks each field up by name, so neither column order nor additional columns make the
            // test fail.
            for (size_t i = 0; i < rows->fieldCount(); ++i) found = found || rows->fieldInfo(i).name == field;
            EXPECT_TRUE(found) << c.id << " " << field;
        }
    }
}

// May 2024 is the month of the last sales day, so its closing figures must equal what the card
// records hold now.
TEST_F(DemoShopReports, TheMonthsClosingBalancesAreTheCardsBalances) {
    auto rows = report(tier_, 10901, filter({{"Year", 2024}, {"Month", 5}, {"ShowSumOnly", 1}}));
    std::map<std::string, std::pair<double, double>> closing;
    for (; !rows->eof(); rows->moveNext())
        closing[rows->value("FCardId").toString()] = {rows->value("FResidualCardAmount").toDouble(),
                                                      rows->value("FResidualVipNum").toDouble()};
    auto cards = tier_.shop().shop().run("select FCardId, FResidualAmt, FAccNum - FDecNum from T_Pos_VipRecord");
    auto* set = cards.firstResultSet();
    // One entry per card on both sides. Without this check a card absent from the report would be
    // given 0 and 0 by the map's operator[] below and could pass if its real balances were zero.
    ASSERT_EQ(closing.size(), set->rowCount());
    int mismatches = 0;
    for (size_t r = 0; r < set->rowCount(); ++r) {
        const auto& [amount, points] = closing[set->at(r, 0).toText()];
        const double balance = MemberCardCodec::DecryptAmountValue(set->at(r, 1).toText());
        // The balance is unscrambled before comparing, and points are the earned less the used
        // ones. Half a cent of tolerance absorbs floating-point rounding.
        if (std::fabs(amount - balance) > 0.005 || std::fabs(points - set->at(r, 2).toReal()) > 0.005) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);

    // The detail rows of a card add up to its summary row's changes.
    auto detail = report(tier_, 10901, filter({{"Year", 2024}, {"Month", 5}, {"ShowVipDo", 1}}));
    double added = 0, summed = 0;
    for (; !detail->eof(); detail->moveNext()) {
        // Rows whose DoType is "合计" are the summary rows; the others are single movements. Adding
        // both kinds into one figure would count each change twice.
        if (detail->value("DoType").toString() == "合计") summed += detail->value("FAdjustCardAmountDec").toDouble();
        else added += detail->value("FAdjustCardAmountDec").toDouble();
    }
    // Keeps the comparison below from passing as zero against zero.
    EXPECT_GT(summed, 0);
    EXPECT_NEAR(added, summed, 0.005);
}

// Grouping and the sums-only switch may change the rows but not their total, so all four
// combinations are held against one figure from the journal table. The period runs from 1990 to
// the end of the last sales day to take in the whole journal.
TEST_F(DemoShopReports, TheTopUpJournalSumsToTheJournal) {
    const double journal = tier_.shopValue("select sum(FPlusAmt) from T_Pos_AddMoneyList").toReal();
    for (int group : {0, 1}) {
        for (int sumOnly : {0, 1}) {
            auto rows = report(tier_, 10905,
                               filter({{"BDate", "1990-01-01 00:00:00"},
                                       {"EDate", "2024-05-20 23:59:59"},
                                       {"GroupBy", group},
                                       {"SumOnly", sumOnly}}));
            double sum = 0;
            for (; !rows->eof(); rows->moveNext()) sum += rows->value("FPlusAmt").toDouble();
            EXPECT_NEAR(sum, journal, 0.005) << group << sumOnly;
        }
    }
    // Both bounds are the same text with quotes in it. As a plain value it matches no card number;
    // read as part of a condition it would be true for every row and the report would not be
    // empty.
    auto none = report(tier_, 10905, filter({{"BCardID", "x' or '1'='1"}, {"ECardID", "x' or '1'='1"}}));
    EXPECT_TRUE(none->eof()) << "filter values are values";
}

TEST_F(DemoShopReports, GiftRedemptionsAndPurchasesByGrouping) {
    auto gifts = report(
        tier_, 10904,
        filter({{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-31 23:59:59"}, {"GroupBy", 0}, {"SumOnly", 1}}));
    ASSERT_FALSE(gifts->eof());
    // The item sums add up to the month's redemptions: the demo's and the three above.
    double pieces = 0, points = 0;
    for (; !gifts->eof(); gifts->moveNext())
        pieces += gifts->value("FQty").toDouble(), points += gifts->value("FVipNum").toDouble();
    // The table is asked with a half-open range, from 1 May up to but not including 1 June, which
    // covers the same month as the filter's 23:59:59 end.
    EXPECT_EQ(pieces, tier_
                          .shopValue("select sum(FItemNum) from T_Pos_VipGiftList where flag = '2' and FOperDate >= "
                                     "'2024-05-01' and FOperDate < '2024-06-01'")
                          .toReal());
    EXPECT_EQ(points, tier_
                          .shopValue("select sum(FVipNum) from T_Pos_VipGiftList where flag = '2' and FOperDate >= "
                                     "'2024-05-01' and FOperDate < '2024-06-01'")
                          .toReal());
    // The three redemptions added by the fixture make 3 x 10 = 30 points, so more than 30 shows
    // that the demo's own are counted too.
    EXPECT_GT(points, 30);

    // Only sales with a card number count, because the report is about members' purchases.
    const double sales = tier_
                             .shopValue(
                                 "select sum(FSaleMoney) from T_Pos_SaleList where FCardId is not null and "
                                 "FOperDate >= '2024-05-10' and FOperDate < '2024-05-21'")
                             .toReal();
    for (int group = 0; group <= 3; ++group) {
        // SumOnly is group % 2, so groupings 0 and 2 run with detail rows and 1 and 3 with sums
        // only; the paid total must be the same in each.
        auto rows = report(tier_, 10902,
                           filter({{"BDate", "2024-05-10 00:00:00"},
                                   {"EDate", "2024-05-21 00:00:00"},
                                   {"GroupBy", group},
                                   {"SumOnly", group % 2}}));
        double sum = 0;
        for (; !rows->eof(); rows->moveNext()) sum += rows->value("FpayAmount").toDouble();
        EXPECT_NEAR(sum, sales, 0.01) << group;
    }
}

TEST_F(DemoShopReports, ARefusalOrAFailureIsErrorMinus7000) {
    struct Case {
        int id;
        std::shared_ptr<lumo::Dictionary> keys;
        const char* description;
    };
    // A null description means that only number and source are checked. Report 10907 lies just
    // past the known range, so procedureName finds no procedure for it. The 2100 digits become
    // 2110 bytes with "$FCardId$" before and "|" after them, over the limit of 2000.
    const std::vector<Case> cases = {
        {10901, filter({{"Year", 2024}, {"Month", 13}}), "请选择正确的查询期间（年份和月份）。"},
        {10905, filter({{"BDate", "not a date"}}), "过滤条件 BDate 不是日期：not a date"},
        {10904, filter({{"GroupBy", 7}}), "过滤条件 GroupBy 不正确：7"},
        {10907, filter({}), nullptr},
        // The procedures take the filter as one text of 2000 bytes: a longer one is told, never cut.
        {10903, filter({{"FCardId", std::string(2100, '1')}}),
         "查询条件太长（最多2000个字节），请减少查询条件后再查询！"},
    };
    for (const auto& c : cases) {
        try {
            report(tier_, c.id, c.keys);
            // Reached only when the report raised nothing, which would otherwise go unnoticed.
            ADD_FAILURE() << c.id;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), -7000) << c.id;
            EXPECT_EQ(e.source(), "ZarMVipRpt.ReportData.GetRptData");
            if (c.description) {
                EXPECT_EQ(e.description(), c.description);
            }
        }
    }
}

TEST(GLData, TheFilterTravelsAsOneTextWithoutEmptyValues) {
    // The number 1 travels as "1", while the empty B and the null D vanish together with their
    // keys.
    EXPECT_EQ(QelMVipRpt::GLData::paraString(*filter({{"A", 1}, {"B", ""}, {"C", "x|y"}, {"D", Variant::null()}})),
              "$A$1|$C$x|y|");
    EXPECT_EQ(QelMVipRpt::GLData::paraString(*filter({})), "");
    EXPECT_EQ(QelMVipRpt::GLData::procedureName(10903), "pr_GetReportData10903");
    // 10900 is the number just below the range.
    EXPECT_EQ(QelMVipRpt::GLData::procedureName(10900), "");
    EXPECT_EQ(glData(10901)->get("TransMode").toLong(), 3);
}

TEST(GLData, ABranchSharingCardsReadsHeadOfficeForTheStoredValueReport) {
    const std::string types = "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '储值卡');\n";
    // Writes one card whose scrambled balance and plain top-up entry come from the same amount, so
    // the two agree. The top-up is dated 1 April, before the reported month, and so must reach May
    // as a balance carried forward.
    auto card = [](const char* amount) {
        return "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt) values ('S1', '01', '0', "
               "'" +
               MemberCardCodec::EncryptAmount(amount) +
               "');\n"
               "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOperDate, other1) values ('S1', " +
               amount + ", '2024-04-01', '初始金额');\n";
    };
    // The first script fills the branch, the second head office. Card S1 exists in both, with 10
    // and 75, so the amount in a report tells which database it came from.
    MemberTier tier(ShopRole::BranchSharedOnline, types + card("10"), types + card("75"));
    auto month = filter({{"Year", 2024}, {"Month", 5}, {"ShowSumOnly", 1}});
    auto rows = report(tier, 10901, month);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value("FResidualCardAmount").toDouble(), 75) << "head office's balance";
    // A whole-year period, so that the entry of 1 April falls inside it.
    auto journal = report(tier, 10905, filter({{"BDate", "2024-01-01 00:00:00"}, {"EDate", "2024-12-31 00:00:00"}}));
    EXPECT_EQ(journal->value("FPlusAmt").toDouble(), 10) << "the other reports read the shop";
}

}  // namespace
