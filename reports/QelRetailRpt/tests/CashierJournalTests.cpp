// The cashier journal (10802) over the payments of RetailReportsShop.h,
// directly and as the detail of a cashier summary row.
#include "RetailReportsFixture.h"

namespace {

using namespace rpttest;

// Gives one string per payment with the fields joined by blanks. An empty field leaves its blank
// behind: the double blank before the cashier is an empty FPayCardNo, the blank at the end an
// empty FVoucherNo.
std::vector<std::string> payments(Application& app) {
    return RetailReports::rows(
        *app.rs(), {"FID", "FSaleWay", "FSaleAmount", "FPayWay", "FExchangeRate", "FPayAmount", "FPayRmbAmount",
                    "FPayCardNo", "FCashierID", "FCashier", "FPosID", "FVoucherNo"});
}

std::vector<std::string> ticketsOf(Application& app) { return RetailReports::rows(*app.rs(), {"FID", "FPayWay"}); }

TEST_F(RetailReports, CashierJournalListsEveryPaymentBesideItsTicket) {
    auto app = run(10802);
    ASSERT_TRUE(ok(*app)) << error(*app);
    EXPECT_EQ(
        columns(*app->header()),
        (std::vector<std::string>{"单据编号$|1|FID", "日期$|1|FOperDate", "销售方式$|1|FSaleWay",
                                  "单据金额$|6|FSaleAmount", "付款方式$|1|FPayWay", "汇率$|8|FExchangeRate",
                                  "付款金额$|6|FPayAmount", "折合人民币$|6|FPayRmbAmount", "付款卡(券)号$|1|FPayCardNo",
                                  "收银员编码$|1|FCashierID*", "收银员$|1|FCashier", "POS机编码$|1|FPosID*",
                                  "POS机名称$|1|FPos", "备注$|1|FMemo", "原单号$|1|FVoucherNo*"}));
    // A ticket paid in two ways gives two rows that both repeat the ticket's amount: L2 shows 8
    // twice, with payments of 5 and 3. M4 is a return, so its amounts are negative and FVoucherNo
    // names the ticket it returns, M3.
    EXPECT_EQ(payments(*app), (std::vector<std::string>{
                                  "L1 销售 18 人民币 1 18 18  0101 王芳 01 ",
                                  "L2 销售 8 支票 1 5 5  0101 王芳 01 ",
                                  "L2 销售 8 礼券 1 3 3  0101 王芳 01 ",
                                  "M3 销售 24 人民币 1 20 20  0201 李强 03 ",
                                  "M3 销售 24 ZZZ 1 4 4  0201 李强 03 ",
                                  "M4 退货 -9 人民币 1 -9 -9  0201 李强 03 M3",
                                  "L5 销售 4 支票 1 4 4 Q-77 0101 王芳 02 ",
                              }));
    EXPECT_EQ(rows(*app->rs(), {"FOperDate"}).front(), "2024-03-01 10:00:00");
    // No drill-down from the journal.
    EXPECT_EQ(app->property()->item("DetailRptID").toLong(), 0);
    // Checks that the key is there after the run, not what its condition says.
    EXPECT_TRUE(app->filter()->lookup("DataRightWhere"));
}

TEST_F(RetailReports, CashierJournalMatchesItsKeysExactly) {
    struct Case {
        RptFilterEntries filter;
        std::vector<std::string> rows;
    };
    // CH and Q-7 are the beginnings of values that do exist, so a match by prefix or by part would
    // return rows here. The one-hour period leaves out L5, which was paid on the same day, so the
    // time of day must count as well as the date.
    const std::vector<Case> cases = {
        {{{"BPos", "01"}}, {"L1 人民币", "L2 支票", "L2 礼券"}},
        {{{"BPayWay", "CHQ"}}, {"L2 支票", "L5 支票"}},
        {{{"BPayWay", "CH"}}, {}},
        {{{"BCardNumber", "Q-77"}}, {"L5 支票"}},
        {{{"BCardNumber", "Q-7"}}, {}},
        {{{"BMCNumber", "V001"}}, {}},
        {{{"BCashier", "0201"}, {"eCASHIER", "0201"}}, {"M3 人民币", "M3 ZZZ", "M4 人民币"}},
        {{{"BBranchNum", "01"}, {"EBranchNum", "01"}, {"BPayWay", "RMB"}}, {"L1 人民币"}},
        {{{"BDate", "2024-03-02 09:00:00"}, {"EDate", "2024-03-02 09:59:59"}}, {"M3 人民币", "M3 ZZZ"}},
        // A quote is a character of the value, never SQL.
        {{{"BPayWay", "' or '1'='1"}}, {}},
        {{{"BPos", "01' --"}}, {}},
    };
    for (const Case& c : cases) {
        auto app = run(10802, c.filter);
        ASSERT_TRUE(ok(*app)) << error(*app);
        // The message shows the first filter value, so a case needs at least one entry.
        EXPECT_EQ(ticketsOf(*app), c.rows) << c.filter.front().second.toString();
    }
    // A key the journal cannot apply is refused.
    auto refused = run(10802, {{"BItemNumber", "01.001"}});
    // Ignoring the key would list payments of other items as if they had been filtered, so the run
    // must fail and name the key.
    EXPECT_FALSE(ok(*refused));
    EXPECT_NE(error(*refused).find("BItemNumber"), std::string::npos) << error(*refused);
}

TEST_F(RetailReports, CashierSummaryRowsDrillIntoTheirPayments) {
    // Per cashier over the period, and per cashier and day.
    auto app = run(10804);
    ASSERT_TRUE(ok(*app)) << error(*app);
    auto detail = app->getDetailReport(0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rptID(), 10802);
    // Row 0 is cashier 0101. Without a day in the row, the detail covers that cashier's payments
    // on both days.
    EXPECT_EQ(ticketsOf(*detail), (std::vector<std::string>{"L1 人民币", "L2 支票", "L2 礼券", "L5 支票"}));

    auto byDay = run(10804, {{"ShowByDay", 1}});
    ASSERT_TRUE(ok(*byDay)) << error(*byDay);
    EXPECT_EQ(rows(*byDay->rs(), {"FID", "FOperDate"}).at(1), "0101 2024-03-02");
    // The same index as the row checked above: the row's day now narrows the detail, and of the
    // four payments only L5 remains.
    auto oneDay = byDay->getDetailReport(1);
    ASSERT_TRUE(oneDay);
    EXPECT_EQ(ticketsOf(*oneDay), (std::vector<std::string>{"L5 支票"}));
    EXPECT_TRUE(session_.dialogs().empty());
}

}  // namespace
