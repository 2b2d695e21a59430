// The retail reports driven by "retail-host run rptNNNNN --script FILE" on
// the demo shop, as a clerk runs them: the filter form, the viewer, a
// drill-down, a CSV export whose figures the test checks with its own
// queries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a script that fills in the filter form, works the viewer and exports to CSV,
// runs it, and compares the cells with sums and counts it queries from the shop itself. The
// expected figures come from the data, so they hold for whatever sales the demo shop contains.
class RetailReportRuns : public hosttest::HostProgramTest {
protected:
    RetailReportRuns() : HostProgramTest("retail-host-reports") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
        // The first ten characters are the date without the time, and dates written year first
        // sort as text in time order, so min and max give the first and last day with a sale. This
        // needs the shop to be copied first.
        firstDay = one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
        lastDay = one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    }

    // Runs the report with the script; the exit code.
    int runReport(int32_t id, const std::string& text) {
        const fs::path p = dir.path() / ("rpt" + std::to_string(id) + ".script");
        // The temporary stream is closed at the end of this statement, so the script is completely
        // on disk before the program starts to read it.
        std::ofstream(p) << text;
        return run("run rpt" + std::to_string(id) + " --script '" + p.string() + "' --shop '" + shop.string() +
                       "' --user demo",
                   "Pa55-w0rd!\n");
    }
    // The script lines that export the shown report to `csv`.
    static std::string exportTo(const fs::path& csv) {
        // The export asks for a file name and then confirms in a dialog; both are answered here.
        // The viewer stays open, so the caller adds its own cmdClose.
        return "click cmdExport\nanswer \"" + csv.string() + "\"\nexpect dialog-contains 已引出到\nanswer OK\n";
    }
    // The end time must reach 23:59:59, or the sales of the last day would drop out. Filter forms
    // that take a date alone are given empty strings for both times.
    std::string period(const char* from = " 00:00:00", const char* to = " 23:59:59") const {
        return "set DtpBDate \"" + firstDay + from + "\"\nset DtpEDate \"" + lastDay + to + "\"\n";
    }
    // A column of the CSV by its caption, one cell per data line.
    static std::vector<std::string> column(const std::vector<std::vector<std::string>>& table,
                                           const std::string& caption) {
        std::vector<std::string> out;
        const auto& header = table.at(0);
        // For a caption that is not there, find gives end() and the index equals the header's
        // size: with 5 columns it is 5, past the end of a 5-cell row, so each line yields the
        // placeholder and the comparison fails visibly.
        const size_t at = std::find(header.begin(), header.end(), caption) - header.begin();
        for (size_t i = 1; i < table.size(); ++i) out.push_back(at < table[i].size() ? table[i][at] : "<no column>");
        return out;
    }
    // An empty cell counts as 0. Text that does not start with a number makes std::stod throw, and
    // a thousands separator would cut the value short: "1,234" reads as 1.
    static double number(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

    std::string firstDay, lastDay;
};

TEST_F(RetailReportRuns, SummaryByItemTotalsThePeriodsSalesAndReturns) {
    const fs::path csv = dir.path() / "summary.csv";
    ASSERT_EQ(runReport(10803, "expect form frmFilter10803\n" + period() +
                                   "pick cboGroup 商品\n"
                                   "click VyxRptFilter OK\nexpect form frmReportView\nexpect lblName 零售汇总表\n" +
                                   exportTo(csv) + "click cmdClose\n"),
              0)
        << output;
    const auto table = hosttest::csvTable(csv);
    // The least that makes sense: the header, one item and the total line.
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table.front().front(), "商品编码");  // no grouping column
    const auto& total = table.back();
    EXPECT_EQ(total.front(), "合计");
    // The last cell of a column belongs to the total line, checked just above to be the one
    // labelled as such.
    auto cell = [&](const char* caption) { return column(table, caption).back(); };
    // Returns have the sell way B and a positive amount, so they are subtracted: a sale of 100 and
    // a return of 30 give 70.
    const char* net = "sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end)";
    // Compared as text, so the two decimals of the display are checked along with the amount.
    EXPECT_EQ(cell("销售金额"),
              one("select printf('%.2f', sum(FSaleMoney)) from T_Pos_SaleList where FSellWay <> 'B'"));
    EXPECT_EQ(cell("退货金额"), one("select printf('%.2f', sum(FSaleMoney)) from T_Pos_SaleList where FSellWay = 'B'"));
    EXPECT_EQ(cell("金额小计"), one(std::string("select printf('%.2f', ") + net + ") from T_Pos_SaleList"));
    EXPECT_EQ(
        cell("数量小计"),
        one("select printf('%.2f', sum(case FSellWay when 'B' then -FSaleQty else FSaleQty end)) from T_Pos_SaleList"));
    EXPECT_NEAR(number(cell("销售数量")),
                std::stod(one("select sum(FSaleQty) from T_Pos_SaleList where FSellWay <> 'B'")), 0.01);
    // Both ends count, hence the + 1: from the 1st to the 10th are 10 days, though the difference
    // is 9.
    EXPECT_EQ(cell("天数"),
              one("select cast(julianday('" + lastDay + "') - julianday('" + firstDay + "') + 1 as integer)"));
    // One line per item sold (the demo has no auxiliary properties).
    EXPECT_EQ(std::to_string(table.size() - 2), one("select count(distinct FItemID) from T_Pos_SaleList"));
}

TEST_F(RetailReportRuns, SummaryByCashierDrillsFromADetailRowOnlyIntoTheJournal) {
    // The first cashier's lines come first: one row per item, then the
    // cashier's subtotal. Its first row drills into that cashier's lines of
    // its first item; the subtotal into nothing.
    const std::string cashier = one("select min(FCashierNo) from T_Pos_SaleList");
    const int items =
        std::stoi(one("select count(distinct FItemID) from T_Pos_SaleList where FCashierNo = '" + cashier + "'"));
    // The smallest item number this cashier sold, which is what the first row must show if the
    // rows are sorted by number.
    const std::string item =
        one("select min(i.FNumber) from T_Pos_SaleList s join t_ICItem i on i.FItemID = s.FItemID "
            "where s.FCashierNo = '" +
            cashier + "'");
    // With 45 items the subtotal is row 46: two pages forward, then row 45 % 20 + 1 = 6. With 40
    // items it is row 41: again two pages, then row 1.
    const int pages = items / 20;  // the subtotal is row items + 1; 20 rows a page
    std::string toSubtotal, back;
    // The attempt on the subtotal leaves the viewer on its page, so the same number of steps back
    // is needed before row 1 is the first detail row again.
    for (int i = 0; i < pages; ++i) toSubtotal += "click cmdNext\n", back += "click cmdPrev\n";
    const fs::path csv = dir.path() / "journal.csv";
    // After cmdDetail on the subtotal the title must still be that of the summary; after the first
    // row it is the journal's. Closing the journal returns to the summary, which needs a cmdClose
    // of its own.
    ASSERT_EQ(runReport(10803, "expect form frmFilter10803\n" + period() +
                                   "pick cboGroup 收银员\n"
                                   "click VyxRptFilter OK\nexpect lblName 零售汇总表\n" +
                                   toSubtotal + "pick lvwRows " + std::to_string(items % 20 + 1) +
                                   "\nclick cmdDetail\nexpect lblName 零售汇总表\n" + back +
                                   "pick lvwRows 1\nclick cmdDetail\nexpect lblName 零售流水\n" + exportTo(csv) +
                                   "click cmdClose\nexpect lblName 零售汇总表\nclick cmdClose\n"),
              0)
        << output;
    const auto table = hosttest::csvTable(csv);
    const auto cashiers = column(table, "收银员编码");
    const auto numbers = column(table, "商品编码");
    EXPECT_EQ(
        std::to_string(cashiers.size()),
        one("select count(*) from T_Pos_SaleList s join t_ICItem i on i.FItemID = s.FItemID where s.FCashierNo = '" +
            cashier + "' and i.FNumber = '" + item + "'"));
    // Together with the line count above this pins down the drill-down: as many lines as the query
    // finds, and each with the right cashier and the right item.
    EXPECT_EQ(std::count(cashiers.begin(), cashiers.end(), cashier), static_cast<long>(cashiers.size()));
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), item), static_cast<long>(numbers.size()));
}

TEST_F(RetailReportRuns, CashierSummaryByDayDrillsIntoThePaymentsOfThatDay) {
    // The first row by day is expected to be the lowest cashier number on the first day, so the
    // queries below use this cashier together with firstDay.
    const std::string cashier = one("select min(FCashierNo) from T_Pos_CasherDaysum");
    const fs::path csv = dir.path() / "payments.csv";
    ASSERT_EQ(runReport(10804, "expect form frmFilter10804\n" + period() +
                                   "set chkShowByDay 1\n"
                                   "click VyxRptFilter OK\nexpect lblName 收银汇总表\npick lvwRows 1\nclick cmdDetail\n"
                                   "expect lblName 收银流水\n" +
                                   exportTo(csv) + "click cmdClose\nclick cmdClose\n"),
              0)
        << output;
    const auto table = hosttest::csvTable(csv);
    const auto paid = column(table, "折合人民币");
    double sum = 0;
    for (const std::string& p : paid) sum += number(p);
    // The common end of the three queries below, so that count, sum and returns are taken from the
    // same payments.
    const std::string ofTheDay =
        " from T_Pos_PayList where FCashierNo = '" + cashier + "' and substr(FOperDate, 1, 10) = '" + firstDay + "'";
    EXPECT_EQ(std::to_string(paid.size()), one("select count(*)" + ofTheDay));
    EXPECT_NEAR(sum, std::stod(one("select sum(FRmbAmount)" + ofTheDay)), 0.005);
    const auto ways = column(table, "销售方式");
    // A payment with a negative amount is one paid back, and each of these must be labelled as a
    // return in the export.
    EXPECT_EQ(std::to_string(std::count(ways.begin(), ways.end(), "退货")),
              one("select count(*)" + ofTheDay + " and FPayAmount < 0"));
}

TEST_F(RetailReportRuns, ReceiptsAddUpPerBranchAndDayAndTransfersShowTheirStatus) {
    const fs::path receipts = dir.path() / "receipts.csv";
    ASSERT_EQ(runReport(10818, "expect form frmFilter10818\n" + period("", "") +
                                   "click VyxRptFilter OK\n"
                                   "expect lblName 销售收款统计表\n" +
                                   exportTo(receipts) + "click cmdClose\n"),
              0)
        << output;
    const auto table = hosttest::csvTable(receipts);
    ASSERT_GE(table.size(), 2u);
    // A row per branch and day with a sale, a day total or a top-up.
    const std::string within = " where substr(FOperDate, 1, 10) between '" + firstDay + "' and '" + lastDay + "'";
    // A plain union drops duplicates, so a branch and day found in all three tables count as one
    // row.
    EXPECT_EQ(std::to_string(table.size() - 1),
              one("select count(*) from (select FBranchNo, substr(FOperDate, 1, 10) from T_Pos_SaleList" + within +
                  " union select FBranchNo, substr(FOperDate, 1, 10) from T_Pos_CasherDaysum" + within +
                  " union select FBranchno, substr(FOperDate, 1, 10) from T_Pos_AddMoneyList" + within + ")"));
    const auto& header = table.front();
    // Captions of grouped columns are exported as the group, a slash and the column's own name;
    // the prefix finds the payment columns without listing them.
    const std::string group = "前台收款金额/";
    const std::string total = group + "收款金额(折合人民币)";
    for (size_t r = 1; r < table.size(); ++r) {
        // Adds up the columns of the group except its own total, which would otherwise be counted
        // twice.
        double ways = 0;
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c].rfind(group, 0) == 0 && header[c] != total) ways += number(table[r][c]);
        // The index is r - 1 because column() leaves out the header line while r counts it.
        const double rmb = number(column(table, total)[r - 1]);
        EXPECT_NEAR(ways, rmb, 0.005) << r;
        EXPECT_NEAR(rmb, number(column(table, "前台销售金额")[r - 1]), 0.005) << r;  // every ticket paid in full
    }

    // Transfers: every line, then (a new filter) only the confirmed ones.
    const fs::path all = dir.path() / "transfers.csv", confirmed = dir.path() / "confirmed.csv";
    // Both exports come from one run: cmdFilter brings the filter form back from the open viewer,
    // and the second file gets only what the new choice lets through.
    ASSERT_EQ(
        runReport(10601,
                  "expect form frmFilter10601\n" + period() +
                      "click VyxRptFilter OK\n"
                      "expect lblName 店间调拨监控表\n" +
                      exportTo(all) +
                      "click cmdFilter\nexpect form frmFilter10601\npick cboGroup 已传输\nclick VyxRptFilter OK\n" +
                      exportTo(confirmed) + "click cmdClose\n"),
        0)
        << output;
    const auto lines = hosttest::csvTable(all);
    EXPECT_EQ(std::to_string(lines.size() - 1), one("select count(*) from ICStockBillEntry e join ICStockBill h on "
                                                    "h.FInterID = e.FInterID where h.FTranType = 41"));
    const auto statuses = column(lines, "传输状态");
    const auto checked = hosttest::csvTable(confirmed);
    // The full list's own status column says how many lines the filtered one must have, apart from
    // its header.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "已传输"), static_cast<long>(checked.size() - 1));
    double confirmedQty = 0;
    for (const std::string& q : column(checked, "目的店确认数量")) confirmedQty += number(q);
    // In the database a transfer counts as confirmed when its bill has a checker other than 0,
    // which ties the displayed status to the stored data.
    EXPECT_NEAR(confirmedQty,
                std::stod(one("select sum(e.FQty) from ICStockBillEntry e join ICStockBill h on h.FInterID "
                              "= e.FInterID where h.FTranType = 41 and h.FCheckerID <> 0")),
                0.001);
}

TEST_F(RetailReportRuns, JournalAndCommissionShowThePeriodsSales) {
    const fs::path journal = dir.path() / "day.csv", commission = dir.path() / "commission.csv";
    // Begin and end are the same day, so period() is not used: the report must keep to one day out
    // of the whole range.
    ASSERT_EQ(
        runReport(10801, "expect form frmFilter10801\nset DtpBDate \"" + lastDay + " 00:00:00\"\nset DtpEDate \"" +
                             lastDay + " 23:59:59\"\nclick VyxRptFilter OK\nexpect lblName 零售流水\n" +
                             exportTo(journal) + "click cmdClose\n"),
        0)
        << output;
    double sum = 0;
    for (const std::string& s : column(hosttest::csvTable(journal), "销售金额")) sum += number(s);
    // The exported amounts are simply added, so returns must already be negative in the journal to
    // match the signed sum.
    EXPECT_NEAR(sum,
                std::stod(one("select sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end) from "
                              "T_Pos_SaleList where substr(FOperDate, 1, 10) = '" +
                              lastDay + "'")),
                0.005);

    // The OK button of this form belongs to a control named QelRptFilter, unlike the VyxRptFilter
    // of the other reports here.
    ASSERT_EQ(runReport(10805, "expect form frmFilter10805\n" + period("", "") +
                                   "click QelRptFilter OK\n"
                                   "expect lblName 营业员提成表\n" +
                                   exportTo(commission) + "click cmdClose\n"),
              0)
        << output;
    const auto table = hosttest::csvTable(commission);
    // Confirms that the last line is the total before its amount is compared with the net sales of
    // the whole table.
    EXPECT_EQ(column(table, "营业员编码").back(), "合计");
    EXPECT_EQ(column(table, "销售金额").back(),
              one("select printf('%.2f', sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end)) from "
                  "T_Pos_SaleList"));
}

}  // namespace
