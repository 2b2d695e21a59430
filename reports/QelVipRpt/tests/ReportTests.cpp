// The member report classes: their columns by grouping and role, their
// properties and title objects, and the consumption report's end date.
#include <gtest/gtest.h>

#include "VipReportShop.h"
#include "ado/Recordset.h"
#include "lumo/Vector.h"
#include "ui/Session.h"
#include "vb/DateTime.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;
using viptest::dictionary;
using viptest::headerFields;
using viptest::VipReportShop;

// Runs a report and returns its header fields as one string, or "failed: " with the error text if
// the report refused. The tests here go through VipReportShop::run, which hands back the
// application object, and then read its result, header, properties, title or rows. Most of the
// expectations are kept in tables of cases, so that a difference in grouping or role can be seen
// from one row to the next.
std::string columnsOf(int id, std::shared_ptr<lumo::Dictionary> filter) {
    auto app = VipReportShop::run(id, std::move(filter));
    if (!app->result()->item("OK").toBool()) return "failed: " + app->result()->item("Error").toString();
    return headerFields(*app->header());
}

// These four columns appear together, in this order, in every grouping of the consumption report.
const char* const kConsumptionSums = "FAmount,FpayAmount,FDiscountAmount,ftimes";

TEST(MemberReports, ColumnsFollowTheGroupingAndTheCardSharingRole) {
    ui::Session s;
    struct Case {
        ShopRole role;
        bool shareAtHeadOffice;
        int id;
        Variant groupBy;
        std::string fields;
    };
    const std::string sums = kConsumptionSums;
    // Shared by the three statement cases. FDate comes before it, and FBranchName goes between the
    // two where cards are shared.
    const std::string statement =
        "FCardId,FCardType,FVipName,DoType,FBillNo,FCardAmount,FVipNum,FAdjustCardAmountAdd,"
        "FAdjustCardAmountDec,FAdjustVipNum,FResidualCardAmount,FResidualVipNum,FCashierName";
    // For the consumption report, the column that is grouped by moves to the front or drops out:
    // grouping 1 has no FBranchName and grouping 3 no FEmpName. Grouping "2" is given as text and
    // must work like a number. A grouping the report does not know, such as 4 for 10902 or 2 for
    // 10905, is expected as "failed: " alone, which means an empty error text.
    const Case cases[] = {
        {ShopRole::StandAlone, false, 10901, Variant(), "FDate," + statement},
        {ShopRole::HeadOffice, true, 10901, Variant(), "FDate,FBranchName," + statement},
        {ShopRole::BranchSharedOnline, false, 10901, Variant(), "FDate,FBranchName," + statement},
        {ShopRole::StandAlone, false, 10902, 0, "FNo,FVipName,Ftype_name," + sums + ",FEmpName"},
        {ShopRole::HeadOffice, true, 10902, 0, "FNo,FVipName,Ftype_name,FBranchName," + sums + ",FEmpName"},
        {ShopRole::HeadOffice, true, 10902, 1,
         "FNo,FVipNo,FVipName,Ftype_name," + sums + ",vip_birthday,vip_mobile,FVipTel,FVipAdd,FEmpName"},
        {ShopRole::HeadOffice, true, 10902, "2", "FNo,FBranchName,FVipNo,FVipName," + sums + ",FEmpName"},
        {ShopRole::BranchSharedOnline, false, 10902, 3, "FNo,FVipNo,FVipName," + sums},
        {ShopRole::StandAlone, false, 10902, 4, "failed: "},
        {ShopRole::StandAlone, false, 10904, 0,
         "FNumber,FName,FModel,FAuxiName,FUnitName,FQty,FVipNum,FOperDate,"
         "FCardID,FVipName,FTypeName,FStockNo,FStockName"},
        {ShopRole::StandAlone, false, 10904, 1,
         "FCardID,FVipName,FNumber,FName,FModel,FAuxiName,FUnitName,FQty,"
         "FVipNum,FOperDate,FTypeName,FStockNo,FStockName"},
        {ShopRole::StandAlone, false, 10904, 2,
         "FStockNo,FStockName,FNumber,FName,FModel,FAuxiName,FUnitName,FQty,"
         "FVipNum,FOperDate,FCardID,FVipName,FTypeName"},
        {ShopRole::StandAlone, false, 10905, 0,
         "FCardID,FVipName,FTypeName,FPlusAmt,FPlusRealAmt,FOperDate,FOperman,"
         "FNote"},
        {ShopRole::StandAlone, false, 10905, 1,
         "FStockNo,FStockName,FCardID,FVipName,FTypeName,FPlusAmt,"
         "FPlusRealAmt,FOperDate,FOperman"},
        {ShopRole::StandAlone, false, 10905, 2, "failed: "},
        {ShopRole::StandAlone, false, 10903, Variant(),
         "FMemCardID,FMemName,FOperDate,FID,FNumber,FName,FModel,FBrNo,"
         "FAuxiName,FUnitName,FQty,FSalePrice,FSaleAmount,FPrice,FAmount,"
         "FDiscountAmount,FSaleWay,FDiscountType,FCashier,FPos"},
        {ShopRole::StandAlone, false, 10906, Variant(),
         "FNumber,FBarCode,FName,FModel,FUnitName,FSalePrice,FVipPrice,"
         "FHelpCode,FCoefficient"},
    };
    for (const Case& c : cases) {
        // Each case sets up its own shop, so neither the role nor the sharing setting carries over
        // to the next one.
        VipReportShop shop(c.role);
        if (c.shareAtHeadOffice) VipReportShop::bag().setItem("SVCardShareType", true);
        // The statement is asked for by year and month, with the month as a Double like the form
        // sends it; the other reports take a period.
        auto filter = c.id == 10901 ? dictionary({{"Year", 2024}, {"Month", 5.0}})
                                    : dictionary({{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-20 23:59:59"}});
        // An empty grouping leaves the key out of the filter altogether, which is not the same as
        // sending an empty value.
        if (!c.groupBy.isEmpty()) filter->setItem("GroupBy", c.groupBy);
        EXPECT_EQ(columnsOf(c.id, filter), c.fields) << c.id << " " << static_cast<int>(c.role);
    }
}

// Compares the properties as one string, so their order counts as well as their values. Reports
// with a period describe it through a title object, and the price list writes title lines from its
// conditions instead.
TEST(MemberReports, PropertiesAndTitlesOfEachReport) {
    ui::Session s;
    VipReportShop shop;
    struct Case {
        int id;
        std::shared_ptr<lumo::Dictionary> filter;
        const char* properties;   // key=value in the order written
        const char* titleObject;  // "ShowDateDiff", or nullptr for none
        std::vector<std::string> title;
    };
    // A function and not a shared value, so every case gets its own dictionary. That matters
    // because withGroup changes the dictionary it is given and returns the same one.
    const auto period = [] { return dictionary({{"BDate", "2024-05-01 08:30:00"}, {"EDate", "2024-05-03 18:45:59"}}); };
    auto withGroup = [](std::shared_ptr<lumo::Dictionary> d, int g) {
        d->setItem("GroupBy", g);
        return d;
    };
    // The barcode " 6901 " must appear in the title without its blanks, and one of blanks only
    // must give no line. That last case has no expected properties, so only its titles are
    // checked.
    const Case cases[] = {
        {10901,
         dictionary({{"Year", 2024}, {"Month", 5.0}}),
         "Name=储值积分变动表,FrozenColumn=2,DetailRptID=0,HasDefaultFilterOption=True,RptProperty=3,ShowInPreview=1,",
         nullptr,
         {}},
        {10903,
         period(),
         "Name=会员消费明细表,RptProperty=6,FrozenColumn=0,DetailRptID=10903,LongTime=True,HasDefaultFilterOption=True,"
         "EnableSort=True,ShowInPreview=1,",
         "BDate,2024-05-01 08:30:00|EDate,2024-05-03 18:45:59",
         {}},
        {10904,
         withGroup(period(), 1),
         "Name=礼品兑换表,FrozenColumn=2,DetailRptID=0,HasDefaultFilterOption=True,RptProperty=6,LongTime=True,"
         "ShowInPreview=1,",
         "BDate,2024-05-01 08:30:00|EDate,2024-05-03 18:45:59",
         {}},
        {10905,
         withGroup(period(), 0),
         "Name=充值流水表,FrozenColumn=2,DetailRptID=0,HasDefaultFilterOption=True,RptProperty=6,LongTime=True,"
         "ShowInPreview=1,",
         "BDate,2024-05-01 08:30:00|EDate,2024-05-03 18:45:59",
         {}},
        {10906,
         dictionary({{"BItemNumber", "1"}, {"EItemNumber", "2"}, {"BarCode", " 6901 "}}),
         "Name=商品零售价格资料表,FrozenColumn=2,DetailRptID=0,HasDefaultFilterOption=True,RptProperty=6,LongTime=True,"
         "ShowInPreview=1,",
         nullptr,
         {"商品代码从[1]到[2]", "条形码[6901]"}},
        {10906, dictionary({{"BarCode", "   "}}), nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        auto app = VipReportShop::run(c.id, c.filter);
        ASSERT_TRUE(app->result()->item("OK").toBool()) << c.id << app->result()->item("Error").toString();
        if (c.properties) {
            std::string props;
            auto& p = *app->property();
            for (int32_t i = 1; i <= p.count(); ++i) props += p.key(i) + "=" + p.valueAt(i).toString() + ",";
            EXPECT_EQ(props, c.properties) << c.id;
        }
        // The empty default lets a report that set no title object be told from one that did.
        auto object = app->result()->getValue("RptTitleObject", Variant());
        if (c.titleObject)
            EXPECT_EQ(automation::objectOf(object).get("Item", "ShowDateDiff").toString(), c.titleObject) << c.id;
        else EXPECT_TRUE(object.isEmpty()) << c.id;
        std::vector<std::string> lines;
        auto& title = *app->title();
        for (int32_t i = 1; i <= title.count(); ++i) {
            auto& line = automation::objectOf(title.item(i));
            lines.push_back(line.get("Item", "FCaption").toString());
            // Title items count from 1 but the index stored in each line from 0, so the first line
            // carries 0.
            EXPECT_EQ(line.get("Item", "FIndex").toLong(), i - 1);
        }
        EXPECT_EQ(lines, c.title) << c.id;
    }
}

// The only sale is at 18:00 on 3 May while the filter ends at 3 May 00:00, so it is found only if
// the report widens the end to the whole day. The filter belongs to the caller, which must find
// its own end date in it afterwards.
TEST(MemberReports, TheConsumptionReportsEndDateComesBackAfterEveryCall) {
    ui::Session s;
    VipReportShop shop(
        ShopRole::StandAlone, false,
        "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '金卡');\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values "
        "('C1', '01', '甲', '0');\n"
        "insert into T_Pos_SaleList (FFlowNo, FComNo, FCardId, FOperDate, FSellWay, FAmount, "
        "FSaleMoney, FDiscountAmount, FBranchNo, FBranchId, FItemID) values ('T1', 1, 'C1', '2024-05-03 18:00', "
        "'A', 10, 9, 1, '01', 11, 1);\n");
    auto filter = dictionary({{"BDate", "2024-05-01 00:00:00"}, {"EDate", "2024-05-03 00:00:00"}, {"GroupBy", 0}});
    auto app = VipReportShop::run(10902, filter);
    ASSERT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
    // The 9 is the sale's FSaleMoney, not its FAmount of 10; without the sale there would be no
    // such row.
    EXPECT_EQ(app->rs()->value("FpayAmount").toDouble(), 9) << "the chosen end day counts whole";
    // Compared as a date serial, so the check does not depend on how the date is written as text.
    EXPECT_EQ(filter->item("EDate").toDate().serial, vb::DateSerial(2024, 5, 3).serial);

    // The same dictionary is used again by the refresh below, so this bad date makes the report
    // fail after a run that succeeded. The end date has to be put back on that path too.
    filter->setItem("BDate", "no date");  // the procedure refuses
    // Two runs, because an end date left changed by a failed call would be the starting point of
    // the next one.
    for (int run = 0; run < 2; ++run) {
        app->refresh();
        EXPECT_FALSE(app->result()->item("OK").toBool());
        EXPECT_EQ(filter->item("EDate").toDate().serial, vb::DateSerial(2024, 5, 3).serial) << run;
    }
}

}  // namespace
