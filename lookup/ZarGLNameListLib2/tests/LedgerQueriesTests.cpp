// The number lists and name searches of accounts, currencies, item classes,
// auxiliary data, units and class-template records.
#include <gtest/gtest.h>

#include "LookupFixture.h"

using namespace ZarGLNameListLib2;
using lookuptest::NewerLookup;

namespace {

struct Case {
    int32_t type;
    int32_t classId;
    const char* filter;
    const char* text;
    int key;              // 119 F8, 120 F9
    const char* numbers;  // column 1 of the rows shown; "-" when nothing was shown
    const char* names;    // column 2 (when given)
    const char* call;     // "Show" or "ShowLocation"
};

// Every query, one typed text each: the records listed, their names and
// how the list was opened.
const Case kCases[] = {
    {nlAccount, 0, "", "", 119, "1001,1002.01,1002.02,1122.01.01,1122.01.02,1122.02,6001,6601",
     "库存现金,银行存款-工商银行,银行存款-建设银行,应收账款-会员卡应收-储值卡应收,应收账款-会员卡应收-积分卡应收,"
     "应收账款-门店应收,主营业务收入,O'Neil 50%_费用",
     "Show"},
    {nlAccount, 0, "", "10", 119, "1001,1002.01,1002.02", nullptr, "Show"},
    {nlAccount, 0, "", "银行", 120, "1002.01,1002.02", nullptr, "ShowLocation"},
    {nlAccount, 0, "", "jsyh", 120, "1002.02", nullptr, "ShowLocation"},  // by helper code
    {nlCurrency, 0, "", "U", 119, "HKD,RMB,USD", "港币,人民币,美元", "Show"},
    {nlCurrency, 0, "", "币", 120, "RMB,HKD", "人民币,港币", "ShowLocation"},
    {nlItemClass, 0, "", "", 119, "001,002,003,004,005,008", nullptr, "Show"},
    {nlItemClass, 0, "", "1", 119, "-", nullptr, nullptr},  // only for an empty box
    {nlItemClass, 0, "", "料", 120, "004", "物料", "ShowLocation"},
    {nlSubMes, 36, "", "", 119, "01,01.01,02,02.01", "经营费用,房租,人工费用,工资", "Show"},  // FFixed=0
    {nlSubMes, 36, "", "01.", 119, "01.01", nullptr, "Show"},
    {nlSubMes, 36, "", "费", 120, "02,01.02,01", "人工费用,物业费,经营费用", "ShowLocation"},
    {nlUnit, 1, "", "", 119, "01", "个", "Show"},              // the standard unit only
    {nlUnit, 2, "", "kg", 120, "03", "克kg", "ShowLocation"},  // letter case counts
    {nlTavBase, 2000001, "", "B1", 119, "B101,B102", "优选,金牌", "Show"},
    {nlTavBase, 2000001, "", "金", 120, "B102", nullptr, "ShowLocation"},
};

}  // namespace

TEST(LedgerQueries, ListAndSearchEachKindOfRecord) {
    for (const auto& c : kCases) {
        NewerLookup l;
        if (c.type == nlUnit) l.list->setUnitGroupID(c.classId);
        else l.list->setLookUpClassID(c.classId);
        l.list->setFilter(c.filter);
        l.attach(c.type);
        l.typeText(c.text);
        l.press(c.key);
        std::string label = std::to_string(c.type) + " '" + c.text + "' " + std::to_string(c.key);
        if (std::string(c.numbers) == "-") {
            EXPECT_FALSE(l.popup().visible) << label;
            continue;
        }
        ASSERT_TRUE(l.popup().visible) << label;
        EXPECT_EQ(l.column(1), c.numbers) << label;
        if (c.names) {
            EXPECT_EQ(l.column(2), c.names) << label;
        }
        EXPECT_EQ(l.popup().lastCall, c.call) << label;
        EXPECT_EQ(l.data().cols(), 2) << label;
        EXPECT_EQ(l.data().boundCol, 1) << label;
    }
}

// A unit search that finds nothing leaves no earlier row in sight: the list
// has no rows and is not shown.
TEST(LedgerQueries, AUnitSearchFindingNothingShowsNothing) {
    NewerLookup l;
    l.list->setUnitGroupID(2);
    l.attach(nlUnit);
    l.typeText("kg");
    l.f9();
    ASSERT_TRUE(l.popup().visible);
    l.typeText("吨");
    l.f9();
    EXPECT_EQ(l.data().rows(), 0);
    EXPECT_FALSE(l.popup().visible);
}

// Quotes, wildcards and brackets typed into any list or search: nothing
// fails, and whatever is shown holds the typed text itself.
TEST(LedgerQueries, TypedPatternCharactersMatchOnlyThemselves) {
    struct Query {
        int32_t type, classId, key;
    };
    const Query queries[] = {
        {nlAccount, 0, 119},   {nlAccount, 0, 120},       {nlCurrency, 0, 120},
        {nlItemClass, 0, 120}, {nlSubMes, 36, 119},       {nlSubMes, 36, 120},
        {nlUnit, 1, 120},      {nlTavBase, 2000001, 119}, {nlTavBase, 2000001, 120},
    };
    for (const auto& q : queries) {
        NewerLookup l;
        if (q.type == nlUnit) l.list->setUnitGroupID(q.classId);
        else l.list->setLookUpClassID(q.classId);
        l.attach(q.type);
        for (const char* typed : {"'", "%", "_", "[", "]", "'Neil", "50%_", "*"}) {
            l.popup().hide();
            l.typeText(typed);
            l.press(q.key);
            std::string label = std::to_string(q.type) + " " + std::to_string(q.key) + " '" + typed + "'";
            EXPECT_TRUE(lookuptest::LookupShop::logged().empty()) << label;
            if (!l.popup().visible) continue;
            for (int32_t r = 1; r <= l.data().rows(); ++r) {
                std::string row = l.data().text(r, 1) + "|" + l.data().text(r, 2);
                EXPECT_NE(row.find(typed), std::string::npos) << label << ": " << row;
            }
        }
    }
    // The one account whose name holds them all is found by them.
    NewerLookup l;
    l.attach(nlAccount);
    l.typeText("O'Neil 50%_");
    l.press(120);
    EXPECT_EQ(l.column(1), "6601");
}
