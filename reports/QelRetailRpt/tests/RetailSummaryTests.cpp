// The retail summary (10803) over the small shop of RetailReportsShop.h
// with a gift line and an item-class tree added; the figures are computed
// by hand:
//
//   item    sold       returned  given  qty total  amount total
//   01.001  3 for 27   1 for 9   0      2          18
//   01.002  1 for  8   0         2      3           8
//   01.003  4 for 19   0         0      4          19
//   total   8 for 54   1 for 9   2      9          45    (2 days)
//
// Classes: 01 水果 (level 1) holds 01.1 仁果 (01.001, 01.002) and 01.2 核果
// (01.003).
#include "RetailReportsFixture.h"

namespace {

using namespace rpttest;

// The gift line G6 has a sale price of 0 but an original amount of 20, so it can only show up in
// the given quantity, never in the money. FParentID links the items (level 3) to their classes
// (level 2), and those to class 01.
constexpr const char* kSummaryExtraRows = R"(
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FCashierNo, FSaleMan, FSellWay)
  values (1, 'G6', '2024-03-02 19:00:00', 11, '01', '02', 1002, 701, '690002', 2, 0, 0, 10, 20, 0, 20, '0101', '0001', 'A');
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1, 4, '01', '水果', 0, 1, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (2, 4, '01.1', '仁果', 1, 2, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (3, 4, '01.2', '核果', 1, 2, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1001, 4, '01.001', '苹果', 2, 3, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1002, 4, '01.002', '梨', 2, 3, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1003, 4, '01.003', '桃', 3, 3, 1);
)";

class RetailSummary : public RetailReports {
protected:
    // The base fixture is constructed first, so the shop already exists when the rows go in.
    // GoogleTest builds a new fixture for each test, so each one starts from this same state.
    RetailSummary() { shop_.open()->execute(kSummaryExtraRows); }

    // Joins the fifteen figures of each row with blanks. A row without a group has empty FNo and
    // FID, which is why its text starts with two blanks.
    static std::vector<std::string> figures(Application& app) {
        return rows(*app.rs(),
                    {"FNo", "FID", "FNumber", "FSaleQty", "FSalePrice", "FSaleAmt", "FRetQty", "FRetAmt", "FGivQty",
                     "FTotalQty", "FTotalAmt", "FTotalDay", "FAvgDaySaleQty", "FAvgDaySaleAmt", "FSumSort"});
    }
};

TEST_F(RetailSummary, SumsSalesReturnsAndGiftsPerItemOverTheDaysOfThePeriod) {
    auto app = run(10803, {{"GroupBy", 0}});
    ASSERT_TRUE(ok(*app)) << error(*app);
    EXPECT_EQ(columns(*app->header()),
              (std::vector<std::string>{"商品编码$|1|FNumber", "商品名称$|1|FName", "规格型号$|1|FModel",
                                        "辅助属性$|1|FAuxPropName", "条形码$|1|FBrNo", "单位(基本)$|1|FUnitName",
                                        "销售数量$|2|FSaleQty", "平均售价$|4|FSalePrice", "销售金额$|6|FSaleAmt",
                                        "退货数量$|2|FRetQty", "退货金额$|6|FRetAmt", "赠送数量$|2|FGivQty",
                                        "数量小计$|6|FTotalQty", "金额小计$|6|FTotalAmt", "天数$|2|FTotalDay",
                                        "日均销售量$|2|FAvgDaySaleQty", "日均销售额$|6|FAvgDaySaleAmt"}));
    // For 01.001 the net quantity is 3 - 1 + 0 = 2 and the net amount 27 - 9 = 18. The daily
    // averages come from the sales before returns: 3 / 2 = 1.5 and 27 / 2 = 13.5. The average
    // price in the total row is computed afresh as 54 / 8 = 6.75, not added up from the items.
    EXPECT_EQ(figures(*app), (std::vector<std::string>{
                                 "  01.001 3 9 27 1 9 0 2 18 2 1.5 13.5 0",
                                 "  01.002 1 8 8 0 0 2 3 8 2 0.5 4 0",
                                 "  01.003 4 4.75 19 0 0 0 4 19 2 2 9.5 0",
                                 "  合计 8 6.75 54 1 9 2 9 45 2 4 27 102",
                             }));
    EXPECT_EQ(rows(*app->rs(), {"FName", "FUnitName", "FBrNo"}).front(), "苹果 个 690001");

    // A detail row opens the journal of its item; the total row nothing.
    auto detail = app->getDetailReport(0);
    // Row 0 is item 01.001, so the journal shows the sale lines and the return of that item.
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rptID(), 10801);
    EXPECT_EQ(rows(*detail->rs(), {"FID"}), (std::vector<std::string>{"L1", "M3", "M4"}));
    EXPECT_EQ(app->getDetailReport(3), nullptr);
    EXPECT_TRUE(session_.dialogs().empty());

    // One day of the period: the averages divide by 1.
    auto oneDay = run(10803, {{"GroupBy", 0}, {"BDate", "2024-03-01 00:00:00"}, {"EDate", "2024-03-01 23:59:59"}});
    // On 1 March alone 3 pieces were sold for 26, and 26 / 3 prints as 8.66667. The gift and the
    // return belong to the next day, so both are 0.
    EXPECT_EQ(figures(*oneDay).back(), "  合计 3 8.66667 26 0 0 0 3 26 1 3 26 102");
}

// Runs several groupings through the same figures. FSumSort tells the kinds of row apart: 0 for an
// item, 101 for a group's subtotal, 102 for the grand total.
TEST_F(RetailSummary, GroupsWithASubtotalPerGroup) {
    struct Case {
        RptFilterEntries filter;
        std::vector<std::string> rows;
    };
    // The subtotal of cashier 0201 is 9 + 15 = 24 sold, less 9 returned, so 15; the price is 24 /
    // 4 = 6 and the daily average 24 / 2 = 12. The day count is that of the period: 01.003 under
    // cashier 0101 was sold once and is still divided by 2.
    const std::vector<Case> cases = {
        {{{"GroupBy", 1}},
         {"0101 王芳 0101 01.001 2 9 18 0 0 0 2 18 2 1 9 0", "0101 王芳 0101 01.002 1 8 8 0 0 2 3 8 2 0.5 4 0",
          "0101 王芳 0101 01.003 1 4 4 0 0 0 1 4 2 0.5 2 0", "0101 王芳  小计 4 7.5 30 0 0 2 6 30 2 2 15 101",
          "0201 李强 0201 01.001 1 9 9 1 9 0 0 0 2 0.5 4.5 0", "0201 李强 0201 01.003 3 5 15 0 0 0 3 15 2 1.5 7.5 0",
          "0201 李强  小计 4 6 24 1 9 0 3 15 2 2 12 101", "  合计 8 6.75 54 1 9 2 9 45 2 4 27 102"}},
        // The class of the second level, only the sums.
        {{{"GroupBy", "2"}, {"ClassLevel", 2}, {"SumOnly", 1}},
         {"01.1 仁果  小计 4 8.75 35 1 9 2 5 26 2 2 17.5 101", "01.2 核果  小计 4 4.75 19 0 0 0 4 19 2 2 9.5 101",
          "  合计 8 6.75 54 1 9 2 9 45 2 4 27 102"}},
        // Level 0 is the top; a level below the items' classes is their class.
        {{{"GroupBy", 2}, {"ClassLevel", 0}, {"SumOnly", 1}},
         {"01 水果  小计 8 6.75 54 1 9 2 9 45 2 4 27 101", "  合计 8 6.75 54 1 9 2 9 45 2 4 27 102"}},
        {{{"GroupBy", 2}, {"ClassLevel", 7}, {"SumOnly", 1}, {"BItemNumber", "01.003"}},
         {"01.2 核果  小计 4 4.75 19 0 0 0 4 19 2 2 9.5 101", "  合计 4 4.75 19 0 0 0 4 19 2 2 9.5 102"}},
        {{{"GroupBy", 6}, {"SumOnly", 1}},
         {"果园  小计 4 4.75 19 0 0 0 4 19 2 2 9.5 101", "鲜果  小计 4 8.75 35 1 9 2 5 26 2 2 17.5 101",
          "  合计 8 6.75 54 1 9 2 9 45 2 4 27 102"}},
        {{{"GroupBy", 0}, {"SumOnly", 1}, {"BBranchNum", "02"}, {"EBranchNum", "02"}},
         {"  合计 4 6 24 1 9 0 3 15 2 2 12 102"}},
    };
    for (const Case& c : cases) {
        auto app = run(10803, c.filter);
        ASSERT_TRUE(ok(*app)) << error(*app);
        // Each case begins with its GroupBy entry, so front() exists and labels a mismatch with
        // the grouping code.
        EXPECT_EQ(figures(*app), c.rows) << c.filter.front().second.toString();
    }

    // A cashier's row drills into that cashier's lines of the item; a subtotal
    // row into nothing.
    auto byCashier = run(10803, {{"GroupBy", 1}});
    // Rows 0 to 2 are the items of cashier 0101 and row 3 is the subtotal, so row 4 is 01.001
    // under cashier 0201.
    auto detail = byCashier->getDetailReport(4);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filter()->item("BCashier").toString(), "0201");
    // L1 holds the same item but was rung up by another cashier, so it must be missing here.
    EXPECT_EQ(rows(*detail->rs(), {"FID", "FCashierID"}), (std::vector<std::string>{"M3 0201", "M4 0201"}));
    EXPECT_EQ(byCashier->getDetailReport(3), nullptr);
}

// The field is FNo for each code from 1 to 7; only the caption changes with the grouping.
TEST_F(RetailSummary, DeclaresTheGroupingColumnOfEachCode) {
    const std::vector<std::pair<Variant, std::string>> cases = {
        {1, "收银员$|1|FNo"}, {"2", "商品类别$|1|FNo"}, {3, "营业员$|1|FNo"},  {4, "会员卡$|1|FNo"},
        {5, "供应商$|1|FNo"}, {6, "品牌$|1|FNo"},       {7, "会员类别$|1|FNo"}};
    for (auto& [code, first] : cases) {
        auto app = run(10803, {{"GroupBy", code}});
        ASSERT_TRUE(ok(*app)) << error(*app);
        auto all = columns(*app->header());
        // The 17 columns of the ungrouped report plus the grouping column in front.
        ASSERT_EQ(all.size(), 18u);
        EXPECT_EQ(all[0], first);
        // A grand total closes the report for each grouping.
        EXPECT_EQ(rows(*app->rs(), {"FSumSort"}).back(), "102");
    }
    // A grouping the report does not list, or none: nothing, without a word.
    useStandInService("select 1 as FSumSort");
    for (const RptFilterEntries& filter :
         {RptFilterEntries{{"GroupBy", 8}}, RptFilterEntries{{"GroupBy", "x"}}, RptFilterEntries{}}) {
        auto app = run(10803, filter);
        EXPECT_FALSE(ok(*app));
        EXPECT_EQ(error(*app), "");
        EXPECT_EQ(app->header()->count(), 0);
    }
    // The grouping is checked before any data is requested, so a refused code costs no call to the
    // service.
    EXPECT_EQ(RetailDataStandIn::calls, 0);
}

TEST_F(RetailSummary, FilterValuesAreOnlyValues) {
    // A typed quote is a character of the name, never SQL; a key the
    // service cannot apply is refused.
    struct Case {
        RptFilterEntries filter;
        std::string outcome;  // the total amount, or the error's key
    };
    // A name that matches nothing still yields a total row, with amount 0. The item name matches
    // on a part: 苹 finds 苹果 with its net 18. Warehouse 02 gives 24 - 9 = 15.
    const std::vector<Case> cases = {
        {{{"ItemName", "' or '1'='1"}}, "0"},
        {{{"ItemName", "苹"}}, "18"},
        {{{"BSupply", "001"}, {"BBrand", "果园"}}, "19"},
        {{{"BStock", "02"}, {"eStock", "02"}}, "15"},
        {{{"BSupply", "001' --"}}, "0"},
        {{{"BCashier", "0101"}}, "BCashier"},
        {{{"GroupBy", 9}}, ""},
        {{{"ClassLevel", "x"}}, "ClassLevel"},
    };
    for (const Case& c : cases) {
        RptFilterEntries filter = c.filter;
        // Without a grouping the report would refuse for that reason alone, so GroupBy 0 is added
        // where the case does not set one. ClassLevel x is therefore refused even though no class
        // grouping is asked for. The std::string makes this a comparison of text, not of pointers.
        if (filter.front().first != std::string("GroupBy")) filter.emplace_back("GroupBy", 0);
        auto app = run(10803, filter);
        // The outcome is read according to how the run ended. A run that succeeds where an error
        // was expected compares its total with a key name and so fails.
        if (ok(*app)) EXPECT_EQ(rows(*app->rs(), {"FTotalAmt"}).back(), c.outcome);
        else EXPECT_NE(error(*app).find(c.outcome), std::string::npos) << error(*app);
    }
}

}  // namespace
