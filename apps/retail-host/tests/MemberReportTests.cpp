// The member reports from "retail-host run rptNNNNN" on the demo shop: each
// filter form filled and accepted, the rows exported from the viewer and
// checked against the shop's journals; a top-up and a gift redemption made
// at the card desk show in the same month's reports.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "MemberCardCodec/AmountScrambler.h"

namespace {

namespace fs = std::filesystem;

using CsvTable = std::vector<std::vector<std::string>>;

// The lines of a CSV export (RFC-style quoting, UTF-8 with BOM), header first.
CsvTable memberCsv(const fs::path& csv) {
    std::string text = hosttest::fileText(csv);
    // Left in place, the mark would become part of the first caption, and a comparison with that
    // caption would fail.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    CsvTable table;
    // Lines are cut at CRLF before quotes are looked at, so a cell is expected to hold no line
    // break of its own.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // Starting with one cell means that an empty line still gives a row with one empty cell,
        // so row[0] exists in every row.
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // The doubled quote has to be tested before the single one, or it would close and
            // reopen the cell and be lost. For "a""b" the first quote opens the cell, the pair
            // adds one quote, and the last closes it, giving a"b.
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
            else if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) cells.emplace_back();
            else cells.back() += c;
        }
        table.push_back(cells);
        // After a final CRLF this equals the length of the text and the loop ends, so no empty row
        // is added for it.
        at = end + 2;
    }
    return table;
}

// Matches the caption exactly against the header row. An unknown caption or an empty table records
// a failure and gives column 0, so the test carries on but can no longer pass.
size_t columnOf(const CsvTable& t, const std::string& caption) {
    for (size_t i = 0; !t.empty() && i < t[0].size(); ++i)
        if (t[0][i] == caption) return i;
    ADD_FAILURE() << "no column " << caption;
    return 0;
}

// Adds from row 1 on, leaving out the header. Empty cells and rows too short for the column count
// as nothing, while a cell with text that is no number makes stod throw.
double columnSum(const CsvTable& t, size_t column) {
    double sum = 0;
    for (size_t r = 1; r < t.size(); ++r)
        if (column < t[r].size() && !t[r][column].empty()) sum += std::stod(t[r][column]);
    return sum;
}

// Tests here compare two views of one shop copy: the rows a report exports to CSV, and the same
// figures taken from the tables with SQL. The script helpers only build text; the program runs
// when runScript is called, and csv can read a file only after the run that exported it.
class MemberReportsInTheHost : public hosttest::HostProgramTest {
protected:
    MemberReportsInTheHost() : HostProgramTest("retail-host-memberreports") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
        // The first ten characters are the date, year first, so the smallest and largest text are
        // also the earliest and latest day. Together they span every sale in the shop.
        first = one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
        last = one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    }

    int runScript(const std::string& what, const std::string& text) {
        auto p = dir.path() / "report.script";
        std::ofstream(p) << text;
        return run("run " + what + " --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    // Exports the viewer's rows to `name` and gives the file.
    std::string exportTo(const std::string& name) {
        // The text belongs at a point in the script where the viewer is open. The message after
        // the export must be answered, or it would stand in the way of the next step.
        return "click cmdExport\nanswer \"" + (dir.path() / name).string() +
               "\"\nexpect dialog-contains 已引出到\n"
               "answer OK\n";
    }
    CsvTable csv(const std::string& name) { return memberCsv(dir.path() / name); }
    double number(const std::string& sql) { return std::stod(one(sql)); }
    // Callers pass plain dates or dates with a time, as the filter form in question takes them.
    std::string period(const std::string& from, const std::string& to) {
        return "set DtpBDate \"" + from + "\"\nset DtpEDate \"" + to + "\"\n";
    }
    // The stored-value balance of every card, as the card desk reads it.
    double balances() {
        // The amounts are stored scrambled, so SQL cannot add them up; each is decoded first and
        // summed here.
        double sum = 0;
        for (const auto& text : rows("select FResidualAmt from T_Pos_VipRecord where FResidualAmt is not null"))
            sum += std::stod(MemberCardCodec::DecryptAmount(text));
        return sum;
    }

    std::string first, last;
};

TEST_F(MemberReportsInTheHost, EveryMemberReportRunsFromItsFilterForm) {
    // The end is open at the day after the last one, so a sale late on the last day is still
    // counted whatever its time.
    const std::string inPeriod = "FOperDate >= '" + first + "' and FOperDate < date('" + last + "', '+1 day')";
    // 10901: this month, one row per card; the closing column holds the balances.
    ASSERT_EQ(runScript("rpt10901",
                        "expect form frmFilter10901\nclick chkShowSumOnly\nclick VyxRptFilter OK\n"
                        "expect form frmReportView\nexpect lblName 储值积分变动表\n" +
                            exportTo("10901.csv") + "click cmdClose\n"),
              0)
        << output;
    auto statement = csv("10901.csv");
    // One line is taken off for the header. The exact match also shows that the export has no
    // totals row, which would double the column sums below.
    EXPECT_EQ(statement.size() - 1, static_cast<size_t>(number("select count(*) from T_Pos_VipRecord")));
    EXPECT_NEAR(columnSum(statement, 11), balances(), 0.01) << "the closing column (期末 储值卡余额)";

    // 10902 by each grouping offered, through the viewer's filter button.
    const double memberSales = number(
        "select sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end) from "
        "T_Pos_SaleList where FCardId is not null and " +
        inPeriod);
    // The first pass takes the grouping the form opens with and is the only one to set the period.
    // The later passes rely on the form keeping it when the filter button brings it back.
    std::string consumption = "expect form frmFilter10902\n" + period(first, last) +
                              "click VyxRptFilter OK\n"
                              "expect form frmReportView\nexpect lblName 会员消费表\n" +
                              exportTo("10902-0.csv");
    for (const char* grouping : {"卡类别", "业务员"})
        consumption += "click cmdFilter\nexpect form frmFilter10902\npick cboGroup " + std::string(grouping) +
                       "\nclick VyxRptFilter OK\nexpect form frmReportView\n" +
                       exportTo(std::string("10902-") + grouping + ".csv");
    ASSERT_EQ(runScript("rpt10902", consumption + "click cmdClose\n"), 0) << output;
    // Grouping only divides the sales differently, so each file must add up to the same amount,
    // with no line lost or counted twice.
    for (const std::string file : {"10902-0.csv", "10902-卡类别.csv", "10902-业务员.csv"}) {
        auto t = csv(file);
        EXPECT_NEAR(columnSum(t, columnOf(t, "销售金额")), memberSales, 0.01) << file;
    }
    EXPECT_EQ(csv("10902-卡类别.csv")[0][0], "卡类别");

    // 10903: one row per member sale line of the period.
    ASSERT_EQ(runScript("rpt10903", "expect form frmFilter10903\n" + period(first + " 00:00:00", last + " 23:59:00") +
                                        "click VyxRptFilter OK\nexpect form frmReportView\n" + exportTo("10903.csv") +
                                        "click cmdClose\n"),
              0)
        << output;
    EXPECT_EQ(
        csv("10903.csv").size() - 1,
        static_cast<size_t>(number("select count(*) from T_Pos_SaleList where FCardId is not null and " + inPeriod)));

    // 10904 item first, then member first.
    const double pieces = number("select sum(FItemNum) from T_Pos_VipGiftList where flag = '2' and " + inPeriod);
    // With no redemptions in the period, two empty reports would agree with a sum of zero and
    // prove nothing.
    ASSERT_GT(pieces, 0);
    ASSERT_EQ(runScript("rpt10904", "expect form frmFilter10904\n" + period(first + " 00:00:00", last + " 23:59:59") +
                                        "click VyxRptFilter OK\nexpect form frmReportView\n" + exportTo("10904-0.csv") +
                                        "click cmdFilter\nexpect form frmFilter10904\npick cboGroup 会员\n"
                                        "click VyxRptFilter OK\nexpect form frmReportView\n" +
                                        exportTo("10904-1.csv") + "click cmdClose\n"),
              0)
        << output;
    auto byItem = csv("10904-0.csv"), byMember = csv("10904-1.csv");
    EXPECT_EQ(byItem[0][0], "商品编码");
    EXPECT_EQ(byMember[0][0], "会员卡号");
    // The first column changes with the grouping, so the quantity is found by its caption and not
    // by a fixed position.
    EXPECT_NEAR(columnSum(byItem, columnOf(byItem, "兑换数量")), pieces, 0.001);
    EXPECT_NEAR(columnSum(byMember, columnOf(byMember, "兑换数量")), pieces, 0.001);

    // 10905: the journal of the period.
    ASSERT_EQ(runScript("rpt10905", "expect form frmFilter10905\n" + period(first + " 00:00:00", last + " 23:59:59") +
                                        "click VyxRptFilter OK\nexpect form frmReportView\n" + exportTo("10905.csv") +
                                        "click cmdClose\n"),
              0)
        << output;
    auto journal = csv("10905.csv");
    EXPECT_NEAR(columnSum(journal, columnOf(journal, "充值金额")),
                number("select sum(FPlusAmt) from T_Pos_AddMoneyList where " + inPeriod), 0.01);

    // 10906: one barcode, named in the title.
    const std::string barcode = one("select min(FBarCode) from t_ItemPrice where FBarCode <> ''");
    // The barcode is typed with a space on either side but expected in the title without them, so
    // the filter has to trim it. The item filter left empty shows there as 全部.
    ASSERT_EQ(runScript("rpt10906", "expect form frmFilter10906\nfocus txtItem(2)\ntype \" " + barcode +
                                        " \"\n"
                                        "click VyxRptFilter OK\nexpect form frmReportView\n"
                                        "expect lblTitle \"商品代码[全部]  条形码[" +
                                        barcode + "]\"\n" + exportTo("10906.csv") + "click cmdClose\n"),
              0)
        << output;
    auto prices = csv("10906.csv");
    // A header and at least one price row are needed before row 1 is read.
    ASSERT_GE(prices.size(), 2u);
    EXPECT_EQ(prices[1][columnOf(prices, "条形码")], barcode);
    EXPECT_EQ(output.find("!!"), std::string::npos) << output;
}

// Every member's balance, exported where the viewer proposes, into an
// export folder other users may read already, by a program started under
// the usual umask: the file is its user's alone.
TEST_F(MemberReportsInTheHost, AnExportOfTheMembersIsReadableByItsUserAlone) {
    const fs::path exports = dir.path() / "exports";
    fs::create_directory(exports);
    // Set explicitly, since the mode of a new folder depends on the umask. Others may enter and
    // read this folder, so only the file's own mode can keep them out.
    fs::permissions(exports, fs::perms(0755));
    // The folder must be in the settings before the program starts. The leading line break puts
    // the section name on a line of its own.
    std::ofstream(settingsFile(), std::ios::app)
        << "\n[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ExportFolder\"=\"" << exports.string() << "\"\n";
    // The umask is inherited by the programs this process starts. Under 022 a file created in the
    // ordinary way with 0666 would end up as 0644, readable by all, so the stricter mode has to
    // come from the export itself.
    const mode_t umaskBefore = ::umask(022);
    // The result is kept and checked only after the umask is restored, because a failing ASSERT
    // returns at once and would leave the changed umask to later tests. Answering OK without a
    // path accepts the proposed file name.
    const int rc = runScript("rpt10901",
                             "expect form frmFilter10901\nclick chkShowSumOnly\nclick VyxRptFilter OK\n"
                             "expect form frmReportView\nclick cmdExport\nanswer OK\n"
                             "expect dialog-contains 已引出到\nanswer OK\nclick cmdClose\n");
    ::umask(umaskBefore);
    ASSERT_EQ(rc, 0) << output;
    const fs::path csv = exports / "储值积分变动表.csv";
    ASSERT_TRUE(fs::exists(csv)) << output;
    EXPECT_GT(memberCsv(csv).size(), 1u);
    // The comparison is exact, so any extra bit for the group or for others fails it.
    EXPECT_EQ(fs::status(csv).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(MemberReportsInTheHost, ATopUpAndARedemptionAtTheDeskShowInTheMonthsReports) {
    // The card must be in normal use, of a type that stores value, and valid beyond tomorrow, so
    // it does not expire around the time of the run.
    const std::string storedValueCard =
        one("select min(r.FCardId) from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
            "r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > date('now', '+1 day')");
    // A different card is chosen so that the top-up and the redemption fall on separate rows. Its
    // points left, FAccNum less FDecNum, must cover a gift that is on offer today for its type or
    // for all types.
    const std::string pointsCard =
        one("select min(r.FCardId) from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
            "t.FAccFlag = '1' and r.FCardStatus = '0' and r.FDeleted = 0 and r.FVipEndDate > date('now', '+1 day') and "
            "r.FCardId <> '" +
            storedValueCard +
            "' and exists (select 1 from T_Pos_VipGift g where (g.FCardType = 'All' or "
            "g.FCardType = r.FCardType) and g.FVipNum <= r.FAccNum - r.FDecNum and g.FBeginDate <= date('now') and "
            "g.FEndDate >= date('now'))");
    ASSERT_NE(pointsCard, "<none>");
    ASSERT_EQ(runScript("20100108", "expect form frmStoreCardManage\nset itNo(1) " + storedValueCard +
                                        "\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\ncell vsDetail(1) 8 1\n"
                                        "click cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK\nclick cmdCancel\n"),
              0)
        << output;
    // The script ticks the first gift listed without knowing which one it is, so its price in
    // points is read back from the journal afterwards.
    ASSERT_EQ(runScript("20100107", "expect form frmPointManage\ntab sstbPoint 2\nset itNo(2) " + pointsCard +
                                        "\nclick cmdSearch(2)\ncheck vsDetail(2) 1 1\nclick cmdOk\n"
                                        "expect dialog 确定对会员[" +
                                        pointsCard +
                                        "]的积分进行礼品兑换？\nanswer Yes\nexpect dialog 已保存\nanswer OK\nclose\n"),
              0)
        << output;
    // The card may have older redemptions, so the highest FFlowID comes first and its points are
    // the ones taken.
    const std::string redeemed = one("select FVipNum from T_Pos_VipGiftList where flag = '2' and FCardId = '" +
                                     pointsCard + "' order by FFlowID desc");
    ASSERT_NE(redeemed, "<none>");
    // The day is read from the top-up just written, so the report period matches what the program
    // recorded even if the test's own clock would say otherwise.
    const std::string today = one("select substr(FOperDate, 1, 10) from T_Pos_AddMoneyList where FCardId = '" +
                                  storedValueCard + "' order by FFlowID desc");

    // This month's statement: the top-up in the card's top-ups, both cards closing on their balances.
    ASSERT_EQ(runScript("rpt10901",
                        "expect form frmFilter10901\nclick chkShowSumOnly\nclick VyxRptFilter OK\n"
                        "expect form frmReportView\n" +
                            exportTo("10901.csv") + "click cmdClose\n"),
              0)
        << output;
    bool sawTopUp = false, sawRedemption = false;
    for (const auto& row : csv("10901.csv")) {
        // Column 12 is the highest one read below, so a row needs 13 cells. The header has no card
        // number in column 1 and is never converted to numbers.
        if (row.size() < 13) continue;
        if (row[1] == storedValueCard) {
            // The card may have other top-ups this month, so the column is only required to reach
            // 100.
            sawTopUp = std::stod(row[8]) >= 100;
            EXPECT_NEAR(std::stod(row[11]),
                        std::stod(MemberCardCodec::DecryptAmount(
                            one("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + storedValueCard + "'"))),
                        0.005);
        }
        if (row[1] == pointsCard) {
            sawRedemption = true;
            EXPECT_NEAR(std::stod(row[12]),
                        number("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + pointsCard + "'"),
                        0.005);
        }
    }
    // The balance checks sit inside the loop and would not run at all for a card that is not
    // listed; the two flags catch that.
    EXPECT_TRUE(sawTopUp && sawRedemption) << hosttest::fileText(dir.path() / "10901.csv");

    // Today's journal and redemptions.
    const std::string todayPeriod = period(today + " 00:00:00", today + " 23:59:59");
    ASSERT_EQ(runScript("rpt10905", "expect form frmFilter10905\n" + todayPeriod +
                                        "click VyxRptFilter OK\n"
                                        "expect form frmReportView\n" +
                                        exportTo("10905.csv") + "click cmdClose\n"),
              0)
        << output;
    auto journal = csv("10905.csv");
    bool journalHasIt = false;
    for (const auto& row : journal)
        journalHasIt = journalHasIt || (row[0] == storedValueCard && row[columnOf(journal, "充值金额")] == "100.00");
    EXPECT_TRUE(journalHasIt) << hosttest::fileText(dir.path() / "10905.csv");
    ASSERT_EQ(runScript("rpt10904", "expect form frmFilter10904\n" + todayPeriod +
                                        "pick cboGroup 会员\n"
                                        "click VyxRptFilter OK\nexpect form frmReportView\n" +
                                        exportTo("10904.csv") + "click cmdClose\n"),
              0)
        << output;
    auto gifts = csv("10904.csv");
    bool giftsHaveIt = false;
    // The card number is compared first, so the header's caption never reaches stod. The leading 0
    // turns an empty cell into 0 instead of an exception and leaves a number as it is: 0150 reads
    // as 150.
    for (const auto& row : gifts)
        giftsHaveIt = giftsHaveIt || (row[0] == pointsCard &&
                                      std::stod("0" + row[columnOf(gifts, "使用积分")]) == std::stod(redeemed));
    EXPECT_TRUE(giftsHaveIt) << hosttest::fileText(dir.path() / "10904.csv");
}

// A script's wait lets time pass for the window's timers only: a top-up made
// after three long waits is dated by the computer's clock, today, and this
// month's statement counts it.
TEST_F(MemberReportsInTheHost, AWaitTypedBeforeATopUpDatesItToday) {
    const std::string card = "8800000004";
    // Read before the run, since the top-up changes the stored balance that the report is later
    // measured against.
    const std::string was =
        MemberCardCodec::DecryptAmount(one("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"));
    // The waits come before the top-up, so a clock moved on by them would show in the date it is
    // given.
    ASSERT_EQ(runScript("20100108",
                        "expect form frmStoreCardManage\nwait 999999999\nwait 999999999\nwait 999999999\n"
                        "set itNo(1) " +
                            card +
                            "\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\ncell vsDetail(1) 8 1\n"
                            "click cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK\nclick cmdCancel\n"),
              0)
        << output;
    // Both sides are dates in local time; SQLite's plain now is UTC and could name a different
    // day.
    EXPECT_EQ(one("select substr(FOperDate, 1, 10) from T_Pos_AddMoneyList where FCardId = '" + card +
                  "' order by FFlowID desc"),
              one("select date('now', 'localtime')"));
    // No log line may lie in the future either. The hour leaves room for small differences between
    // clocks.
    EXPECT_EQ(one("select count(*) from t_HostLog where FDate > datetime('now', 'localtime', '+1 hour')"), "0");

    ASSERT_EQ(runScript("rpt10901",
                        "expect form frmFilter10901\nclick chkShowSumOnly\nclick VyxRptFilter OK\n"
                        "expect form frmReportView\n" +
                            exportTo("10901.csv") + "click cmdClose\n"),
              0)
        << output;
    bool listed = false;
    for (const auto& row : csv("10901.csv")) {
        if (row.size() < 13 || row[1] != card) continue;
        listed = true;
        EXPECT_GE(std::stod(row[8]), 99.995) << "储值充值";
        // The closing balance must have risen by exactly the 100 paid in, within half a cent,
        // whereas the top-up column above may include earlier payments of the month.
        EXPECT_NEAR(std::stod(row[11]), std::stod(was) + 100, 0.005) << "期末 储值卡余额";
    }
    // Without this, a statement that leaves the card out would pass, as the loop would have
    // checked nothing.
    EXPECT_TRUE(listed) << hosttest::fileText(dir.path() / "10901.csv");
}

}  // namespace
