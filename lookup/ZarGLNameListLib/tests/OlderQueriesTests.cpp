// The older list's number lists and name searches of every type.
#include <gtest/gtest.h>

#include "OlderFixture.h"
#include "ui/Types.h"

using namespace ZarGLNameListLib;
using lookuptest::OlderLookup;

namespace {

// Drives the number lists and name searches through one table of cases, each with its own fixture.
// A case sets the class or unit group, attaches the box, types the text and presses F8 or F9; the
// dialogs, the popup's visibility, its columns and its last call are then compared with the
// expected values. A separate test runs two searches on one fixture to check that the second
// leaves no rows of the first.
struct Case {
    int32_t type;
    // Goes to unitGroupID for nlUnit and to itemClassID for every other type; 0 where the type
    // needs neither.
    int32_t classOrGroup;
    const char* text;
    int key;           // 119 F8, 120 F9
    const char* col0;  // "-" when nothing was shown
    // A null column is not compared, here and in col2.
    const char* col1;
    const char* col2;
    // In these cases F8 leads to "Show" and F9 to "ShowLocation".
    const char* call;
    const char* message;  // the message of an empty search, or ""
};

// Column texts are joined with commas, so empty cells still show the number of rows: ",," is three
// rows and ",,,,," six. An empty col0 is one row with an empty first cell, unlike "-", where no
// popup is expected.
const Case kCases[] = {
    {nlAccount, 0, "", 119, "1001,1002.01,1002.02,1122.01.01,1122.01.02,1122.02,6001,6601",
     "1001,1002.01,1002.02,1122.01.01,1122.01.02,1122.02,6001,6601", nullptr, "Show", ""},
    {nlAccount, 0, "1122.", 119, "01.01,01.02,02", "1122.01.01,1122.01.02,1122.02",
     "应收账款-会员卡应收-储值卡应收,应收账款-会员卡应收-积分卡应收,应收账款-门店应收", "Show", ""},
    {nlAccount, 0, "1122", 119, "-", nullptr, nullptr, nullptr, ""},   // no point: nothing
    {nlAccount, 0, "1001.", 119, "-", nullptr, nullptr, nullptr, ""},  // a detail account has no children
    {nlAccount, 0, "9999.", 119, "-", nullptr, nullptr, nullptr, ""},
    {nlAccount, 0, "建设", 120, "1002.02", "1002.02", "银行存款-建设银行", "ShowLocation", ""},
    {nlAccount, 0, "mdys", 120, "1122.02", "1122.02", nullptr, "ShowLocation", ""},  // by helper code
    {nlAccount, 0, "没有", 120, "-", nullptr, nullptr, nullptr, "没有查询到名称包含''没有''的明细科目数据"},
    {nlCurrency, 0, "", 119, ",,", "HKD,RMB,USD", "港币,人民币,美元", "Show", ""},
    {nlCurrency, 0, "U", 119, "-", nullptr, nullptr, nullptr, ""},
    {nlCurrency, 0, "元", 120, "", "USD", "美元", "ShowLocation", ""},
    {nlCurrency, 0, "欧", 120, "-", nullptr, nullptr, nullptr, "没有查询到名称包含\"欧\"的币别数据"},
    {nlItemClass, 0, "", 119, ",,,,,", "001,002,003,004,005,008", nullptr, "Show", ""},
    {nlItemClass, 0, "无", 120, "-", nullptr, nullptr, nullptr, "没有查询到名称包含\"无\"的数据"},
    {nlItem, 4, "", 119, "01.001,01.002,02.001,02.002", "01.001,01.002,02.001,02.002", nullptr, "Show", ""},
    {nlItem, 4, "01.", 119, "001,002", "01.001,01.002", "苹果,香蕉", "Show", ""},
    {nlItem, 4, "01.001", 119, "-", nullptr, nullptr, nullptr, ""},   // no final point
    {nlItem, 4, "01.001.", 119, "-", nullptr, nullptr, nullptr, ""},  // an item without children
    {nlItem, 4, "可", 120, "02.001", "02.001", "可乐", "ShowLocation", ""},
    {nlItem, 4, "梨", 120, "-", nullptr, nullptr, nullptr, "没有查询到名称包含\"梨\"的数据"},
    {nlSubMes, 36, "", 119, "01,01.01,01.02,02,02.01", "01 +,01.01,01.02,02 +,02.01", nullptr, "Show", ""},
    {nlSubMes, 36, "02.", 119, "02.01", "02.01", "工资", "Show", ""},
    {nlSubMes, 36, "物业", 120, "01.02", "01.02", "物业费", "ShowLocation", ""},
    {nlUnitGroup, 0, "", 119, ",", "计件,重量", nullptr, "Show", ""},
    {nlUnitGroup, 0, "重", 120, "", "重量", nullptr, "ShowLocation", ""},
    {nlUnit, 1, "", 119, ",", "01,02", "个,箱", "Show", ""},
    {nlUnit, 1, "1", 119, "-", nullptr, nullptr, nullptr, ""},
    {nlUnit, 2, "kg", 120, "", "03", "克kg", "ShowLocation", ""},  // letter case counts: KG is not found
    {nlVchExp, 0, "", 119, ",", "01,02", "提取现金,收到货款", "Show", ""},
    {nlVchExp, 0, "货款", 120, "", "02", "收到货款", "ShowLocation", ""},
    {nlVchExp, 0, "退款", 120, "-", nullptr, nullptr, nullptr, "没有查询到名称包含\"退款\"的摘要数据"},
    {nlSettleType, 0, "", 119, "1,2", "01,02", "现金,银行转账", "Show", ""},
    {nlSettleType, 0, "现", 120, "-", nullptr, nullptr, nullptr, ""},
    {nlAsset, 0, "", 119, "-", nullptr, nullptr, nullptr, ""},
};

}  // namespace

TEST(OlderQueries, ListAndSearchEachType) {
    for (const auto& c : kCases) {
        // The label names the case in a failure, for example the type, then '1122.' and 119. The
        // EXPECT checks let the loop go on; a failed ASSERT ends the whole test, and the cases
        // after it do not run.
        std::string label = std::to_string(c.type) + " '" + c.text + "' " + std::to_string(c.key);
        // The answer is scripted only for cases that expect a message; for the others the dialog
        // list must stay empty.
        OlderLookup l(*c.message ? "answer OK" : "");
        // Set before attach and the key press, because the queries read these members when the
        // list is opened.
        if (c.type == nlUnit) l.list->unitGroupID = c.classOrGroup;
        else l.list->itemClassID = c.classOrGroup;
        l.attach(c.type);
        // Leaves the caret after the text, which matters for F8: number lists read the word before
        // the caret, name searches the whole text.
        l.typeText(c.text);
        if (c.key == 119) l.f8();
        else l.f9();
        if (*c.message) {
            ASSERT_EQ(l.session.dialogs().size(), 1u) << label;
            const auto& box = l.session.dialogs()[0].request;
            EXPECT_EQ(box.text, c.message) << label;
            EXPECT_EQ(box.title, "沃朗提示") << label;
            EXPECT_EQ(box.style, ui::vbInformation + ui::vbOKOnly) << label;
        } else {
            EXPECT_TRUE(l.session.dialogs().empty()) << label;
        }
        // Made a std::string so that the characters are compared and not the pointers. The case
        // ends here, as there are no columns to read.
        if (std::string(c.col0) == "-") {
            EXPECT_FALSE(l.popup().visible) << label;
            continue;
        }
        ASSERT_TRUE(l.popup().visible) << label;
        EXPECT_EQ(l.column(0), c.col0) << label;
        if (c.col1) {
            EXPECT_EQ(l.column(1), c.col1) << label;
        }
        if (c.col2) {
            EXPECT_EQ(l.column(2), c.col2) << label;
        }
        EXPECT_EQ(l.popup().lastCall, c.call) << label;
    }
}

// A unit search that finds nothing leaves no earlier row in sight.
TEST(OlderQueries, AUnitSearchFindingNothingShowsNothing) {
    OlderLookup l;
    l.list->unitGroupID = 2;
    l.attach(nlUnit);
    l.typeText("kg");
    l.f9();
    // Makes sure that the first search really opened a list; otherwise the checks at the end would
    // pass without proving anything.
    ASSERT_TRUE(l.popup().visible);
    l.typeText("吨");
    l.f9();
    // The row count is checked besides the visibility, since a hidden popup could still hold the
    // row found for "kg".
    EXPECT_EQ(l.data().rows(), 0);
    EXPECT_FALSE(l.popup().visible);
}
