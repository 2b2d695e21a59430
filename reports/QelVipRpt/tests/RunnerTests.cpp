// The member runner and its filter dispatcher over the member catalogue,
// and the member helper module.
#include <gtest/gtest.h>

#include "../src/MRpt.h"
#include "VipReportShop.h"
#include "automation/Error.h"
#include "lumo/Vector.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using viptest::dictionary;
using viptest::VipReportShop;

// The fixture builds a fresh shop before each test body and destroys it afterwards, so the host
// session it opens spans the body, and a ui::Session local to the body ends first.
class MemberRunner : public ::testing::Test {
protected:
    VipReportShop shop_;
};

TEST_F(MemberRunner, AnIdOutsideTheMemberReportsShowsNoFormAndRunsNothing) {
    ui::Session s;  // any form or message would find no script line
    auto app = VipReportShop::runner(10803);
    app->showFilter(true);
    EXPECT_FALSE(app->result()->item("OK").toBool());
    EXPECT_EQ(app->result()->item("Error").toString(), "");
    EXPECT_EQ(app->filter(), nullptr);
    // With no filter set, the query just leaves OK false. The error text is checked only after a
    // filter has been given below, where it names the report number.
    app->getReportData();
    EXPECT_FALSE(app->result()->item("OK").toBool());
    app->setFilter(dictionary({{"BDate", "2024-05-01"}}));
    app->getReportData();
    EXPECT_FALSE(app->result()->item("OK").toBool());
    EXPECT_EQ(app->result()->item("Error").toString(), "没有这个编号的报表：10803");
    EXPECT_TRUE(s.dialogs().empty());
}

TEST_F(MemberRunner, AFilterThatCannotBeAskedForIsToldNotTakenForCancel) {
    // 70000 is above 32767, the highest signed 16-bit value, so the failure comes as a message box
    // that the script has to answer. The finished() check below then shows that the box really
    // appeared.
    ui::Session s("expect dialog-contains Overflow\nanswer OK\n");
    auto app = VipReportShop::runner(70000);  // past the dispatcher's 16-bit id
    app->showFilter(true);
    EXPECT_FALSE(app->result()->item("OK").toBool());
    EXPECT_TRUE(s.finished());
}

TEST_F(MemberRunner, ACancelledFormEndsWithoutTextAndNoRowIsEverDrilledInto) {
    ui::Session s("expect form frmFilter10904\nclick VyxRptFilter Cancel\n");
    auto app = VipReportShop::runner(10904);
    EXPECT_EQ(app->getDetailReport(0), nullptr) << "never queried";
    app->showFilter(true);
    EXPECT_FALSE(app->result()->item("OK").toBool());
    // OK false together with an empty Error is how a cancel is told from a failure, which brings a
    // text or a message.
    EXPECT_EQ(app->result()->item("Error").toString(), "");
    EXPECT_TRUE(s.finished());

    // Both range keys are present but empty, and the report must still succeed. No form is
    // involved here, so the session, whose script is used up, must record no dialog.
    auto prices = VipReportShop::run(10906, dictionary({{"BItemNumber", ""}, {"EItemNumber", ""}}));
    ASSERT_TRUE(prices->result()->item("OK").toBool()) << prices->result()->item("Error").toString();
    for (int row : {0, 1, 3}) EXPECT_EQ(prices->getDetailReport(row), nullptr);
    EXPECT_TRUE(s.dialogs().empty());
}

TEST_F(MemberRunner, TheFormsKeysArriveWithoutApostrophesAndEnterMovesOn) {
    // The steps run in order. Typing 1'.01 must arrive as 1.01 and " 69'01 " as 6901, so
    // apostrophes are dropped and outer spaces trimmed. Enter in txtItem(0) moves to cmdItem(0),
    // while Enter in txtItem(2) must leave the form open, so that it takes the OK click to accept
    // it.
    ui::Session s(
        "expect form frmFilter10906\n"
        "focus txtItem(0)\ntype 1'.01\nkey {ENTER}\nexpect focus cmdItem(0)\n"
        "focus txtItem(2)\ntype \" 69'01 \"\nkey {ENTER}\nexpect form frmFilter10906\n"
        "click VyxRptFilter OK\n");
    auto app = VipReportShop::runner(10906);
    app->showFilter(true);
    ASSERT_TRUE(app->result()->item("OK").toBool());
    EXPECT_EQ(app->filter()->item("BItemNumber").toString(), "1.01");
    EXPECT_EQ(app->filter()->item("BarCode").toString(), "6901");
    EXPECT_EQ(app->filter()->item("RptID").type(), automation::VarType::Empty) << "added by GetReportData";
    app->getReportData();
    EXPECT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
    EXPECT_EQ(app->filter()->item("RptID").toLong(), 10906);
    EXPECT_TRUE(s.finished());
}

// The three parts show how different input ends: month 0 is refused with a text, a quote in a name
// is accepted and simply finds no row, and GroupBy 5 fails with no text at all.
TEST_F(MemberRunner, AProceduresRefusalIsTheReportsError) {
    // A month box holding no number sends month 0.
    auto app = VipReportShop::run(10901, dictionary({{"Year", 2024}, {"Month", 0.0}}));
    EXPECT_FALSE(app->result()->item("OK").toBool());
    EXPECT_EQ(app->result()->item("Error").toString(), "请选择正确的查询期间（年份和月份）。");
    // A name with a quote, as a loaded scheme brings it past the keyboard, is a value.
    for (int id : {10901, 10902}) {
        // Pasted into SQL text, the quote in O'Neil would end the literal and break the statement.
        // OK must therefore be true, with an empty recordset because this shop is built without
        // demo rows.
        auto named = VipReportShop::run(id, dictionary({{"Year", 2024},
                                                        {"Month", 5.0},
                                                        {"BDate", "2024-05-01"},
                                                        {"EDate", "2024-05-31"},
                                                        {"GroupBy", 0},
                                                        {"VipName", "O'Neil"}}));
        EXPECT_TRUE(named->result()->item("OK").toBool()) << id << named->result()->item("Error").toString();
        EXPECT_TRUE(named->rs()->eof()) << id;
    }
    // A grouping the report does not know never reaches the service.
    auto gifts = VipReportShop::run(10904, dictionary({{"GroupBy", 5}}));
    EXPECT_FALSE(gifts->result()->item("OK").toBool());
    EXPECT_EQ(gifts->result()->item("Error").toString(), "");
}

TEST(MemberModule, ColumnsCarryWidthAndTimeAndAreNeverHiddenByEdition) {
    VipReportShop shop;
    VipReportShop::bag().setItem("AppType", 1);
    auto header = lumo::Vector::create();
    // AddHeaderColumn takes no vector argument and appends to the one set here, so this call has
    // to come first. Setting null afterwards keeps the module from holding on to this test's
    // vector.
    QelVipRpt::SetHeaderVector(header);
    QelVipRpt::AddHeaderColumn("期初+|", "储值卡金额", "6", "FCardAmount", false, 6, 0, false);
    QelVipRpt::SetHeaderVector(nullptr);
    ASSERT_EQ(header->count(), 1);
    auto& column = dynamic_cast<lumo::Dictionary&>(automation::objectOf(header->item(1)));
    // Joining the keys in position order pins both which keys a column has and the order they were
    // added in.
    std::string keys;
    for (int32_t i = 1; i <= column.count(); ++i) keys += column.key(i) + ",";
    EXPECT_EQ(keys, "FColCaption,FHeadSecond,FColType,FColName,FVisible,FWidth,FShowTime,");
    EXPECT_EQ(column.item("FVisible").toLong(), 0);
    // The width is passed as an integer literal but must be stored as a Double.
    EXPECT_EQ(column.item("FWidth").type(), automation::VarType::Double);
    EXPECT_FALSE(column.item("FShowTime").toBool());
}

TEST(MemberModule, TheTitleHasLinesOnlyForItsRanges) {
    VipReportShop shop;
    struct Case {
        std::shared_ptr<lumo::Dictionary> filter;
        std::vector<std::string> lines;
    };
    // A range with both ends filled gives a from-to line. Both ends blank, a lone space included,
    // give one [全部] line, and one filled end keeps the from-to form with empty brackets for the
    // other. BarCode, the period, the card numbers and the branches add no line.
    const Case cases[] = {
        {dictionary({{"BItemNumber", "100"}, {"EItemNumber", "200"}}), {"商品代码从[100]到[200]"}},
        {dictionary({{"BItemNumber", " "}, {"EItemNumber", ""}, {"BarCode", "69"}}), {"商品代码[全部]"}},
        {dictionary({{"BCustNumber", ""}, {"ECustNumber", "9"}, {"BSupplyNumber", ""}, {"ESupplyNumber", ""}}),
         {"客户代码从[]到[9]", "供应商代码[全部]"}},
        {dictionary({{"Year", 2024},
                     {"Month", 5.0},
                     {"BVipNum", "1"},
                     {"EVipNum", "2"},
                     {"BBranchNum", "01"},
                     {"EBranchNum", "01"}}),
         {}},
        {dictionary({{"BItemNumber", "1"}}), {}},  // a begin key without its end
    };
    for (const Case& c : cases) {
        // Starts out null and is filled by BuildFilterTitle, which must set it even when the title
        // has no lines, since it is read for each case below.
        std::shared_ptr<lumo::Dictionary> property;
        auto title = QelVipRpt::BuildFilterTitle(c.filter, property);
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= title->count(); ++i) {
            auto& line = automation::objectOf(title->item(i));
            lines.push_back(line.get("Item", "FCaption").toString());
            // Positions in the vector count from 1 but FIndex counts from 0, so the first line,
            // item(1), carries FIndex 0.
            EXPECT_EQ(line.get("Item", "FIndex").toLong(), i - 1);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(property->item("ShowInPreview").toLong(), 1);
    }
}

TEST(MemberModule, TheLoginPropertiesAreReadByWholeKeys) {
    VipReportShop shop;
    // A parse of another process's text first: nothing parsed yet fails.
    EXPECT_TRUE(QelVipRpt::ParsePropsString("UserID=40000;XKey=1"));
    // Keys are matched without regard to case: XKey is found as xkey. An unknown key raises here.
    EXPECT_EQ(QelVipRpt::GetParsedValue("xkey"), "1");
    EXPECT_THROW(QelVipRpt::GetParsedValue("Missing"), automation::AutomationError);
    EXPECT_THROW(QelVipRpt::GetLoginUserID(), automation::AutomationError) << "40000 is past 16 bits";
    // Parsing again replaces the earlier value, so UserID is now 16 and fits.
    QelVipRpt::ParsePropsString("UserID=16;UserName=a");
    EXPECT_EQ(QelVipRpt::GetLoginUserID(), 16);

    // GetPropValue reads the host's login, not the text parsed last: UserName below is
    // administrator although that text said a.
    EXPECT_EQ(QelVipRpt::GetPropValue("language"), "chs");
    // The host's login of the administrator.
    EXPECT_EQ(QelVipRpt::GetPropValue("UserName"), "administrator");
    EXPECT_EQ(QelVipRpt::GetPropValue("Name"), "") << "not read out of UserName";
    EXPECT_EQ(QelVipRpt::GetPropValue("ip"), "192.0.2.2");

    // Each call cuts its part off the front of rest, so the order matters. The key comes back
    // trimmed, and the braces keep the semicolon in a=1;b from ending the value. The leftover x up
    // to the next semicolon is dropped, which lets SplitFirst find UserID, and the last value
    // leaves rest empty.
    std::string rest = " ConnectString = {a=1;b} x;UserID=7";
    EXPECT_EQ(QelVipRpt::NextPropKey(rest), "ConnectString");
    EXPECT_EQ(QelVipRpt::NextPropValue(rest), "a=1;b");
    EXPECT_EQ(QelVipRpt::SplitFirst(rest, "="), "UserID");
    EXPECT_EQ(QelVipRpt::NextPropValue(rest), "7");
    EXPECT_EQ(rest, "");
}

}  // namespace
