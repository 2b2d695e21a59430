// Every file the program writes for a person to open, written from a shop
// whose members and items carry texts a spreadsheet would run (formula
// starts, a tab or a carriage return before one, quotes, line breaks, a
// figure with a minus sign as a name), and read back by the rules a
// spreadsheet applies (SpreadsheetOpening.h): every such text comes back a
// text, as stored (on one line where the file's rows are lines), no cell is
// a formula, and each figure column's cells are numbers, a negative one too.
// The price export goes back through the program's own import unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "InProcessRun.h"
#include "SpreadsheetOpening.h"
#include "sqldb/Database.h"
#include "workbook/DelimitedRows.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Taken;
using hosttest::TakenRows;

// Texts a spreadsheet would run, or read as other than they are; each card
// and each item gets one of them in turn as its name.
const std::vector<std::string> kHostile = {
    "=SUM(1+2)", "+1+2", "-1+2", "@SUM(1)", "\t=1+2", "\r=1+2", "\"=HYPERLINK(1)\"", "王\n=1+2", "-12.50",
};

enum class Layout { Delimited, Columns, Workbook };

// One export: how a clerk writes it, and the file it writes.
struct Export {
    const char* name;
    const char* run;     // `retail-host run ...`
    std::string script;  // "{file}" stands for the file's path
    std::string file;    // in the test's folder; "" for the newest workbook handed over
    Layout layout;
    bool oneLine;                      // tabs and line breaks inside a cell become blanks
    std::vector<std::string> figures;  // the captions of its figure columns: every cell a number
};

std::string takenText(const Taken& t) {
    const char* kind = t.kind == Taken::Text ? "text" : t.kind == Taken::Number ? "number" : "formula";
    std::string value = t.value;
    for (auto [from, to] : {std::pair{"\t", "\\t"}, {"\r", "\\r"}, {"\n", "\\n"}})
        value = hosttest::replaced(value, from, to);
    return std::string(kind) + " " + value;
}

class HostileExports : public hosttest::InProcessHostTest {
protected:
    HostileExports() : InProcessHostTest("retail-host-exports") {}

    void SetUp() override {
        InProcessHostTest::SetUp();
        std::ofstream(settingsFile(), std::ios::app)
            << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ExportFolder\"=\"" << books.string() << "\"\n";
        {
            // Each card and each item in turn takes the next text as its name.
            sqldb::Database db((shop / "data" / "retail.db").string());
            const auto count = static_cast<int64_t>(kHostile.size());
            for (int64_t i = 0; i < count; ++i) {
                const std::vector<sqldb::Value> values{kHostile[static_cast<size_t>(i)], count, i};
                db.query("update T_Pos_VipRecord set FVipName = ? where rowid % ? = ?", values);
                db.query("update t_ICItem set FName = ? where FItemID % ? = ?", values);
            }
        }
        // A figure below zero in a number column of each list: a fee, a card's points over its payments, a price.
        exec("update T_Pos_VipRecord set FVipTax = -12.5 where FCardId = (select min(FCardId) from T_Pos_VipRecord)");
        exec(
            "update T_Pos_CardPaylist set vip_acc = -12.5 where FCardId = (select FCardId from T_Pos_CardPaylist "
            "where fcardtype in ('1', '3') order by rowid limit 1)");
        exec("update t_ItemPrice set FSalePrice = -12.5 where rowid = (select min(rowid) from t_ItemPrice)");
        // Every item sold is short of stock: their list goes to a workbook.
        exec("update ICInventory set FQty = 0");
    }

    // The workbook handed over last, that `before` did not hold.
    fs::path newestBook(const std::set<fs::path>& before) {
        fs::path newest;
        for (const auto& e : fs::directory_iterator(books))
            if (!before.count(e.path()) && e.path().extension() == ".xlsx") newest = e.path();
        return newest;
    }
    std::set<fs::path> booksNow() {
        std::set<fs::path> now;
        if (fs::exists(books))
            for (const auto& e : fs::directory_iterator(books)) now.insert(e.path());
        return now;
    }

    TakenRows opened(const Export& e, const fs::path& file) {
        if (e.layout == Layout::Columns) return hosttest::openedAsColumns(hosttest::fileText(file));
        return hosttest::openedAsSpreadsheet(file);
    }

    // What a spreadsheet made of the file, against what the shop holds.
    void expectTakenAsMeant(const Export& e, const TakenRows& rows) {
        std::vector<std::string> formulas;
        for (const auto& row : rows)
            for (const Taken& cell : row)
                if (cell.kind == Taken::Formula) formulas.push_back(takenText(cell));
        EXPECT_EQ(formulas, std::vector<std::string>{}) << e.name << ": cells a spreadsheet would run";
        for (const std::string& hostile : kHostile) {
            const Taken meant{Taken::Text, e.oneLine ? workbook::onOneLine(hostile) : hostile};
            const bool found = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return std::find(row.begin(), row.end(), meant) != row.end();
            });
            EXPECT_TRUE(found) << e.name << ": no " << takenText(meant);
        }
        if (e.figures.empty()) return;
        ASSERT_FALSE(rows.empty()) << e.name;
        bool negative = false;
        for (const std::string& caption : e.figures) {
            const auto at =
                std::find_if(rows[0].begin(), rows[0].end(), [&](const Taken& t) { return t.value == caption; });
            ASSERT_NE(at, rows[0].end()) << e.name << ": no column " << caption;
            const size_t column = static_cast<size_t>(at - rows[0].begin());
            for (size_t r = 1; r < rows.size(); ++r) {
                if (column >= rows[r].size() || rows[r][column].value.empty()) continue;
                EXPECT_EQ(rows[r][column].kind, Taken::Number)
                    << e.name << " " << caption << ": " << takenText(rows[r][column]);
                negative = negative || rows[r][column].value.starts_with('-');
            }
        }
        EXPECT_TRUE(negative) << e.name << ": no figure below zero";
    }

    const fs::path books = dir.path() / "books";
};

TEST_F(HostileExports, EveryExportWritesHostileTextsAsTextsAndFiguresAsNumbers) {
    const std::string report =
        "expect form frmFilter10901\nclick VyxRptFilter OK\nexpect form frmReportView\nclick cmdExport\n"
        "answer \"{file}\"\nexpect dialog-contains 已引出到\nanswer OK\nclick cmdClose\n";
    const std::vector<std::string> reportFigures{"期初/储值卡金额", "期初/积分数额",   "本期/储值充值", "本期/储值消费",
                                                 "本期/积分调整额", "期末/储值卡余额", "期末/积分余额"};
    const Export exports[] = {
        {"rpt10901 CSV", "run rpt10901", report, "10901.csv", Layout::Delimited, false, reportFigures},
        {"rpt10901 text", "run rpt10901", report, "10901.txt", Layout::Columns, true, {}},
        {"card list",
         "run 20100102",
         // The first cards (each row of the list is drawn whole for each of its cells).
         "expect form frmMemberCard\nset chkFuzzy 1\nset txtQuery 88000000\nfocus txtQuery\nkey {ENTER}\nclick "
         "tblViewItem iExport\nanswer \"{file}\"\nclick tblViewItem iExit\n",
         "cards.txt",
         Layout::Delimited,
         true,
         {"当前积分", "当前金额", "会费", "消费总额", "累计积分", "已用积分"}},
        {"cards to upgrade",
         "run 20110726",
         "expect form frmCardTypeUp\nset itAmount 0\nset itIntegral -1000\nclick cmdSearch\nclick tblViewItem "
         "iExport\nanswer "
         "\"{file}\"\nclick tblViewItem iExit\n",
         "upgrade.txt",
         Layout::Delimited,
         true,
         {"累计积分", "消费次数", "消费总额", "单次最大消费金额"}},
        {"item prices",
         "run 20080210",
         "expect form frmSaleInfoExport\nclick cmdExportOut\nanswer 已设置零售资料商品(B)\nexpect dialog-contains "
         "零售资料.xlsx\nanswer OK\nclick cmdExit\n",
         "",
         Layout::Workbook,
         false,
         {"*零售价", "*会员价"}},
        // The list's sheet is text throughout, as the window formats it: its figures are left as they show.
        {"items short of stock",
         "run 20080202",
         "expect form frmCreateSaleBill\npick cmbDept 门店销售部\npick cmbUser 0\nclick cmdRun\nanswer Yes\nexpect "
         "form frmList\nclick cmdExcel\nexpect dialog-contains 工作簿已保存到\nanswer OK\nclick cmdOK\nclick cmdExit\n",
         "",
         Layout::Workbook,
         false,
         {}},
    };
    fs::path priceBook;
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        const auto before = booksNow();
        const fs::path file = e.file.empty() ? fs::path() : dir.path() / e.file;
        ASSERT_EQ(runHere(e.run, hosttest::replaced(e.script, "{file}", file.string())), 0) << output;
        const fs::path written = e.file.empty() ? newestBook(before) : file;
        ASSERT_TRUE(fs::exists(written)) << output;
        expectTakenAsMeant(e, opened(e, written));

        if (std::string(e.name) == "item prices") priceBook = written;
    }

    // The prices go back in as they came out; the one below zero is refused
    // and listed, its texts and figures as the import read them.
    const std::string prices =
        "select FItemID, FUnitID, FBarcode, FSalePrice, FVipPrice from t_ItemPrice where "
        "FSalePrice >= 0 order by 1, 2, 3";
    const auto stored = rows(prices);
    const auto before = booksNow();
    ASSERT_EQ(runHere("run 20080210",
                      "expect form frmSaleInfoExport\nset txtFileName \"" + priceBook.string() +
                          "\"\nclick cmdOK\nexpect dialog-contains 1行没有通过检查\nanswer OK\nclick cmdExit\n"),
              0)
        << output;
    EXPECT_EQ(rows(prices), stored);
    const TakenRows refused = hosttest::openedAsSpreadsheet(newestBook(before));
    ASSERT_EQ(refused.size(), 2u) << "the header and the price below zero";
    for (const Taken& cell : refused[1]) EXPECT_NE(cell.kind, Taken::Formula) << takenText(cell);
    EXPECT_NE(std::find(refused[1].begin(), refused[1].end(), Taken{Taken::Number, "-12.5"}), refused[1].end());
}

}  // namespace
