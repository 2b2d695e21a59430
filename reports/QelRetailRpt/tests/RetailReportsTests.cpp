// The five retail report classes of the journal, cashier summary,
// commission, promotion and cashier discount reports run through the
// runner over a small shop whose figures are computed by hand
// (RetailReportsShop.h).
#include "RetailReportsFixture.h"

namespace {

using namespace rpttest;

// Pins the journal's 24 columns in order, then its rows, their totals, the title object and one
// drill-down, all from a single run with no filter entries.
TEST_F(RetailReports, JournalListsEveryLineAndNetsTheReturn) {
    auto app = run(10801);
    ASSERT_TRUE(ok(*app)) << error(*app);
    // Each entry joins a caption, a code and a field name with bars. The vectors are compared
    // whole, so moving a column fails the test just as dropping one does.
    EXPECT_EQ(columns(*app->header()), (std::vector<std::string>{"单据编号$|1|FID",
                                                                 "日期$|1|FOperDate",
                                                                 "商品编码$|1|FNumber",
                                                                 "商品名称$|1|FName",
                                                                 "规格型号$|1|FModel",
                                                                 "条形码$|1|FBrNo*",
                                                                 "辅助属性$|1|FAuxiName",
                                                                 "单位$|1|FUnitName",
                                                                 "数量$|2|FQty",
                                                                 "销售价$|4|FSalePrice",
                                                                 "销售金额$|6|FSaleAmount",
                                                                 "原价$|4|FPrice",
                                                                 "原价金额$|6|FAmount",
                                                                 "折扣率%$|2|FDiscRate",
                                                                 "折让金额$|6|FDiscountAmount",
                                                                 "销售方式$|1|FSaleWay",
                                                                 "让利类型$|1|FDiscountType",
                                                                 "收银员编码$|1|FCashierID",
                                                                 "收银员名称$|1|FCashier",
                                                                 "仓库编码$|1|Fstocknum*",
                                                                 "仓库名称$|1|Fstockname",
                                                                 "POS机编码$|1|FPos*",
                                                                 "备注$|1|FMemo",
                                                                 "原单号$|1|FVoucherNo*"}));
    // M4 takes back the 01.001 sold in M3: quantity and the three amounts are negative and
    // FVoucherNo names the receipt it came from. For the other lines FVoucherNo is empty, which
    // leaves the blank at the end of their strings.
    EXPECT_EQ(rows(*app->rs(), {"FID", "FNumber", "FQty", "FSaleAmount", "FAmount", "FDiscountAmount", "FSaleWay",
                                "FCashierID", "Fstocknum", "FVoucherNo"}),
              (std::vector<std::string>{"L1 01.001 2 18 20 2 销售 0101 01 ", "L2 01.002 1 8 10 2 销售 0101 01 ",
                                        "M3 01.003 3 15 15 0 销售 0201 02 ", "M3 01.001 1 9 10 1 销售 0201 02 ",
                                        "M4 01.001 -1 -9 -10 -1 退货 0201 02 M3", "L5 01.003 1 4 5 1 销售 0101 01 "}));
    // Summed from the recordset itself, so the return has to lower each total. Quantity is 2 + 1 +
    // 3 + 1 - 1 + 1 = 7 and sales are 18 + 8 + 15 + 9 - 9 + 4 = 45.
    double qty = 0, sales = 0, amount = 0, discount = 0;
    auto& rs = *app->rs();
    // rows() has just read this same recordset, so the loop goes back to the first row instead of
    // relying on where the cursor was left.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        qty += rs.value("FQty").toDouble();
        sales += rs.value("FSaleAmount").toDouble();
        amount += rs.value("FAmount").toDouble();
        discount += rs.value("FDiscountAmount").toDouble();
    }
    // The operands are whole numbers, which doubles hold exactly, so plain equality is enough. The
    // discount checks itself: 50 - 45 = 5.
    EXPECT_EQ(std::vector<double>({qty, sales, amount, discount}), std::vector<double>({7, 45, 50, 5}));
    auto titleObject = std::dynamic_pointer_cast<lumo::Dictionary>(app->result()->item("RptTitleObject").toObject());
    ASSERT_TRUE(titleObject);
    // The period runs to the last second of its final day; an end at midnight would leave out the
    // sales of 2 March.
    EXPECT_EQ(titleObject->item("ShowDateDiff").toString(), "BDate,2024-03-01 00:00:00|EDate,2024-03-02 23:59:59");
    EXPECT_EQ(app->property()->item("ShowInPreview").toLong(), 1);

    // A line drills into the journal of its item; the returned line is 01.001.
    auto detail = app->getDetailReport(4);
    // Rows count from 0, so 4 is the fifth row, M4. The detail report keeps the whole period but
    // only that row's item, which is why the sale lines L1 and M3 appear beside the return.
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rptID(), 10801);
    EXPECT_EQ(rows(*detail->rs(), {"FID"}), (std::vector<std::string>{"L1", "M3", "M4"}));
    EXPECT_TRUE(session_.dialogs().empty());
}

TEST_F(RetailReports, JournalAddsAnAmountColumnPerPeriodField) {
    useStandInService(
        "select 1 as FSumSort, 2 as FAmount20240301, 3 as FAmount, 4 as FAMOUNT2, 5 as FSaleAmount, "
        "6 as FAmountX");
    auto app = run(10801);
    ASSERT_TRUE(ok(*app)) << error(*app);
    const auto all = columns(*app->header());
    // The 24 fixed columns plus one. Of the six fields only FAmount20240301, FAmount followed by a
    // full date, earns a column; FAmount, FAMOUNT2, FSaleAmount and FAmountX look similar and must
    // not.
    ASSERT_EQ(all.size(), 25u);
    // The added column comes after the fixed ones, and its caption is empty apart from the dollar
    // sign.
    EXPECT_EQ(all[24], "$|6|FAmount20240301");
    // The rows go to the runner alone: the report's own `rs` stays Nothing.
    const auto direct = runDirectly(10801, lumo::Dictionary::create());
    // runDirectly calls the report without the runner, so what the report hands out can be told
    // apart from what it keeps.
    ASSERT_TRUE(direct.result->item("OK").toBool()) << direct.result->item("Error").toString();
    EXPECT_FALSE(direct.rs->eof());
    EXPECT_EQ(direct.report->rs(), nullptr);

    useStandInService("select 2 as FAmount20240301 where 1 = 0");  // no rows: no period columns
    // The query still has the field FAmount20240301, but a field without any row behind it adds
    // nothing, so the count falls back to 24.
    EXPECT_EQ(columns(*run(10801)->header()).size(), 24u);
}

// Checks the three parts of the header separately: leading columns chosen by GroupBy and
// ShowByDay, one column per pay way found in the period, and three closing columns that are the
// same in each case.
TEST_F(RetailReports, CashierSummaryColumnsFollowTheFilterAndThePayWays) {
    auto db = shop_.open();
    // Dated after 1 and 2 March, so only the case that asks for 5 March meets this row. The blank
    // after gif checks that a padded code is still recognised as a gift voucher.
    db->execute(
        "insert into T_Pos_CasherDaysum (FOperDate, FBranchNo, FCashierNo, FPayWay, FAmount, FRmbAmount) "
        "values ('2024-03-05', '01', '0101', 'gif ', 2, 2)");
    // The field name is Col plus the pay way's code. ZZZ has its code as caption, where the other
    // two have a name.
    const std::vector<std::string> payWays = {"人民币$|6|ColRMB", "支票$|6|ColCHQ", "ZZZ$|6|ColZZZ"};
    const std::vector<std::string> closing = {"收款金额(折合人民币)$|6|FRmbTotal", "首笔交易$|1|FBDate",
                                              "末笔交易$|1|FEDate"};
    struct Case {
        RptFilterEntries filter;
        std::vector<std::string> leading;
        bool withPayWays;
    };
    // GroupBy left out behaves like 0 and gives the cashier columns, while 1 drops them. The
    // values are given both as numbers and as text, and both must be understood.
    const std::vector<Case> cases = {
        {{}, {"收银员编码$|1|FID", "收银员名称$|1|FCashierName"}, true},
        {{{"GroupBy", "0"}, {"ShowByDay", 1}},
         {"收银员编码$|1|FID", "收银员名称$|1|FCashierName", "日期$|1|FOperDate"},
         true},
        {{{"GroupBy", "1"}, {"ShowByDay", "0"}}, {}, true},
        // Gift vouchers only ("gif " too), and a period without day totals.
        {{{"BDate", "2024-03-05 00:00:00"}, {"EDate", "2024-03-05 23:59:59"}, {"GroupBy", "1"}}, {}, false},
        {{{"BDate", "2024-04-01 00:00:00"}, {"EDate", "2024-04-30 23:59:59"}, {"GroupBy", "1"}}, {}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto app = run(10804, cases[i].filter);
        ASSERT_TRUE(ok(*app)) << i << " " << error(*app);
        auto all = columns(*app->header());
        const size_t lead = cases[i].leading.size();
        // For the second case this is 3 + 3 + 3 = 9, for the gift voucher case 0 + 0 + 3 = 3. It
        // must be an ASSERT: the iterator arithmetic below would leave the vector if columns were
        // lacking.
        ASSERT_EQ(all.size(), lead + (cases[i].withPayWays ? 3 : 0) + 3) << i;
        EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + lead), cases[i].leading) << i;
        EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()), closing) << i;
        // The database's order of the pay ways is its own.
        std::multiset<std::string> ways(all.begin() + lead, all.end() - 3);
        // A multiset ignores the order but keeps duplicates, so a pay way declared twice still
        // fails.
        EXPECT_EQ(ways, cases[i].withPayWays ? std::multiset<std::string>(payWays.begin(), payWays.end())
                                             : std::multiset<std::string>{})
            << i;
    }
}

// Ties the header to the rows: the pay-way fields are taken from the declared columns, and their
// values must add up to FRmbTotal in each row, the total row included.
TEST_F(RetailReports, CashierSummaryRowsAddUpToTheirTakings) {
    for (const RptFilterEntries& filter :
         {RptFilterEntries{}, RptFilterEntries{{"BCashier", "0201"}, {"eCASHIER", "0201"}}}) {
        auto app = run(10804, filter);
        ASSERT_TRUE(ok(*app)) << error(*app);
        auto& rs = *app->rs();
        std::vector<std::string> payFields;
        // Found by their prefix, not listed by name, so the sum covers whatever the report
        // declares.
        for (const std::string& f : fieldsOf(*app->header()))
            if (f.rfind("Col", 0) == 0) payFields.push_back(f);
        // Three columns also when only cashier 0201 is asked for, although that cashier took no
        // cheques (ColCHQ is 0 below). The cashier range narrows the rows, not the pay-way
        // columns.
        ASSERT_EQ(payFields.size(), 3u);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            double sum = 0;
            for (const std::string& f : payFields) sum += rs.value(f).toDouble();  // every declared field is there
            // For cashier 0101 this is 18 + 9 + 0 = 27, for 0201 it is 11 + 0 + 4 = 15.
            EXPECT_EQ(sum, rs.value("FRmbTotal").toDouble()) << rs.value("FID").toString();
        }
    }
    auto app = run(10804);
    // The total row adds the money columns, 27 + 15 = 42, but takes the earliest FBDate and the
    // latest FEDate of the cashiers. Its FSumSort of 101 sets it apart from the cashier rows,
    // which have 1.
    EXPECT_EQ(rows(*app->rs(),
                   {"FID", "FCashierName", "ColRMB", "ColCHQ", "ColZZZ", "FRmbTotal", "FBDate", "FEDate", "FSumSort"}),
              (std::vector<std::string>{"0101 王芳 18 9 0 27 2024-03-01 10:00:00 2024-03-02 18:00:00 1",
                                        "0201 李强 11 0 4 15 2024-03-02 09:00:00 2024-03-02 10:00:00 1",
                                        "合计  29 9 4 42 2024-03-01 10:00:00 2024-03-02 18:00:00 101"}));
    EXPECT_EQ(app->getDetailReport(2), nullptr);  // the total row

    // Only a date enters the pay-way query.
    auto bad = run(10804, {{"EDate", "2024-03-02' or '1'='1"}});
    // The value starts like a date but more text follows the day, so the run ends not OK and the
    // error names the filter key at fault.
    EXPECT_FALSE(ok(*bad));
    EXPECT_NE(error(*bad).find("EDate"), std::string::npos) << error(*bad);
}

TEST_F(RetailReports, CommissionPutsTheAssemblersFirstOnlyForGroupingTwo) {
    struct Case {
        RptFilterEntries filter;
        bool assemblersFirst;
    };
    // Switches the data rights off before the first run; the loop below then expects an empty
    // DataRightWhere.
    rpttest::ReportTestShop::bag().setItem("NeedAuthrize", false);
    // Absent, 0 and 1 all leave the assemblers at the end. Only 2 moves them, whether it arrives
    // as a number or as text.
    for (const Case& c : {Case{{}, false}, Case{{{"GroupBy", 0}}, false}, Case{{{"GroupBy", 1}}, false},
                          Case{{{"GroupBy", 2}}, true}, Case{{{"GroupBy", "2"}}, true}}) {
        auto app = run(10805, c.filter);
        ASSERT_TRUE(ok(*app)) << error(*app);
        auto all = columns(*app->header());
        ASSERT_EQ(all.size(), 25u);
        // With 25 columns the last index is 24, so a pair at the end starts at 23.
        const size_t at = c.assemblersFirst ? 0 : 23;
        EXPECT_EQ(all[at], "组装人员编码$|1|FEmpNo");
        EXPECT_EQ(all[at + 1], "组装人员名称$|1|FEmpName");
        // The number of starred columns is the same in both layouts: moving the assembler pair,
        // which has no star, must not alter the marking of the others.
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](auto& s) { return s.back() == '*'; }), 9);
        EXPECT_EQ(app->filter()->item("DataRightWhere").toString(), "");  // rights not in force
    }
    auto app = run(10805, {{"GroupBy", 0}, {"DisSumOnly", 1}});
    // The total agrees with the journal: quantity 3 + 0 + 4 = 7 and money 22 - 1 + 24 = 45.
    // Salesman 0002 nets to quantity 0 and still keeps a row, because the money does not cancel.
    EXPECT_EQ(rows(*app->rs(), {"Fsalemanno", "FQty", "FSalemoney"}),
              (std::vector<std::string>{"0001 3 22", "0002 0 -1", "0003 4 24", "合计 7 45"}));
}

// ByLevel 0 gives a list of single lines with 25 columns. Otherwise the report groups, with 12
// columns plus one for the grouping if GroupBy names one.
TEST_F(RetailReports, PromotionLayoutsAndSums) {
    struct Case {
        RptFilterEntries filter;
        size_t count;
        std::string first;
    };
    // The entry spelt Groupby takes effect like GroupBy: it puts the promotion type first.
    const std::vector<Case> cases = {
        {{{"ByLevel", 0}}, 25, "促销单号$|1|FBillNo"},
        {{}, 13, "品牌$|1|FBrand"},  // ByLevel absent: grouped by brand
        {{{"ByLevel", 1}, {"Groupby", 0}}, 13, "促销类型$|1|FDiscType"},
        {{{"ByLevel", 1}, {"GroupBy", 2}}, 13, "供应商$|1|FSupply"},
        {{{"ByLevel", 1}, {"GroupBy", 3}}, 12, "商品编码$|1|FNumber"},  // no grouping column; the report runs
    };
    for (const Case& c : cases) {
        auto app = run(10808, c.filter);
        ASSERT_TRUE(ok(*app)) << error(*app);
        auto all = columns(*app->header());
        ASSERT_EQ(all.size(), c.count);
        EXPECT_EQ(all[0], c.first);
        // The unit column changes its caption with the layout, and 25 columns identify the list of
        // lines. It must occur exactly once, so neither both captions nor none would pass.
        EXPECT_EQ(std::count(all.begin(), all.end(), c.count == 25 ? "单位$|1|FUnitName" : "单位(基本)$|1|FUnitName"),
                  1);
    }
    auto detail = run(10808, {{"ByLevel", 0}});
    // The discount is the original amount less the sale amount: 10 - 8 = 2 for L2 and 5 - 4 = 1
    // for L5. The total row has no receipt and no type, hence its leading blanks, and carries 102.
    EXPECT_EQ(rows(*detail->rs(), {"FFlowNo", "FDiscType", "FQty", "FSaleAmount", "FAmount", "FDiscAmt", "FSumSort"}),
              (std::vector<std::string>{"L2 促销特价 1 8 10 2 1", "L5 促销折扣 1 4 5 1 1", "  2 12 15 3 102"}));
    auto byType = run(10808, {{"ByLevel", 1}, {"GroupBy", 0}, {"SumOnly", 1}});
    // SumOnly drops the single lines (FSumSort 1) and keeps the subtotals (101) and the grand
    // total (102), where 4 + 8 = 12.
    EXPECT_EQ(rows(*byType->rs(), {"FDiscType", "FSaleAmount", "FSumSort"}),
              (std::vector<std::string>{"促销折扣 4 101", "促销特价 8 101", " 12 102"}));
}

TEST_F(RetailReports, CashierDiscountsShowBothRatesAsPercentages) {
    auto app = run(10809);
    ASSERT_TRUE(ok(*app)) << error(*app);
    EXPECT_EQ(columns(*app->header()).size(), 22u);
    // FDiscRate 90 is the sale amount as a share of the price before the discount: 18 of 18 + 2
    // for L1. Subtotals and the total leave both rates blank, since rates cannot be added. The
    // sale M3 and its return M4 cancel out, yet cashier 0201 still gets a subtotal of zeros.
    EXPECT_EQ(rows(*app->rs(), {"FCashierNo", "FFlowNo", "FDiscType", "FQty", "FSaleAmount", "FDiscAmt", "FDiscRate",
                                "FCashRate", "FSumSort"}),
              (std::vector<std::string>{"0101 L1 单品折扣 2 18 2 90 100 1", "0101 小计  2 18 2   101",
                                        "0201 M3 整单折扣 1 9 1 90 85 1", "0201 M4 整单折扣 -1 -9 -1 90 85 1",
                                        "0201 小计  0 0 0   101", "合计   2 18 2   102"}));

    // Branch rights in force: the administrator is granted branch 01 only.
    shop_.open()->execute("update t_BaseDataItem set FRightUserID = '16394' where FItemClassID = 46");
    // Needs a new run after the update. The lines of cashier 0201 vanish together with their
    // subtotal, so sums are formed only over rows the user may see.
    auto limited = run(10809);
    ASSERT_TRUE(ok(*limited)) << error(*limited);
    EXPECT_EQ(rows(*limited->rs(), {"FFlowNo", "FSumSort"}), (std::vector<std::string>{"L1 1", "小计 101", " 102"}));
}

// Creates each report without the runner and without a filter, so its description must not depend
// on either.
TEST_F(RetailReports, EveryReportDescribesItself) {
    // The text follows the order of the dictionary's entries, so the order in which a report sets
    // its properties is pinned too. The drill-down target is the report itself, except for 10804,
    // which opens 10802.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {10801,
         "Name=零售流水;RptProperty=6;FrozenColumn=0;DetailRptID=10801;LongTime=True;"
         "HasDefaultFilterOption=True;EnableSort=True;"},
        {10804,
         "Name=收银汇总表;RptProperty=2;FrozenColumn=0;LongTime=True;DetailRptID=10802;"
         "HasDefaultFilterOption=True;EnableSort=False;"},
        {10805,
         "Name=营业员提成表;RptProperty=6;FrozenColumn=0;LongTime=False;DetailRptID=10805;"
         "HasDefaultFilterOption=True;EnableSort=False;"},
        {10808,
         "Name=促销销售查询表;RptProperty=6;FrozenColumn=0;LongTime=True;DetailRptID=10808;"
         "HasDefaultFilterOption=True;EnableSort=False;"},
        {10809,
         "Name=收银员让利查询表;RptProperty=6;FrozenColumn=1;DetailRptID=10809;LongTime=True;"
         "HasDefaultFilterOption=True;"},
    };
    for (auto& [id, expected] : cases) {
        auto report = QelRetailRpt::createReport(id);
        auto property = lumo::Dictionary::create();
        report->setRptProperty(property);
        std::string text;
        // Dictionary positions run from 1 to count inclusive. Booleans are spelt out here so that
        // the expected text does not hang on how a Variant prints them.
        for (int32_t i = 1; i <= property->count(); ++i)
            text += property->key(i) + "=" +
                    (property->valueAt(i).isBoolean() ? (property->valueAt(i).toBool() ? "True" : "False")
                                                      : property->valueAt(i).toString()) +
                    ";";
        EXPECT_EQ(text, expected);
        EXPECT_EQ(report->rs(), nullptr);
    }
    // The published promotion report.
    EXPECT_TRUE(automation::CreateObject("QelRetailRpt.Rpt10808"));
}

// Covers two kinds of failure: a missing filter, given straight to the report, and a failing data
// service, met through the runner. Both must come back in the result dictionary, not as an
// exception.
TEST_F(RetailReports, FailuresEndTheRunWithoutRaising) {
    // Stands in for the data service so that its calls can be counted.
    useStandInService("select 1 as FSumSort");
    struct Case {
        int32_t id;
        int headerCount;
        bool errorText;
    };
    // Without a filter: the journal, commission and promotion reports refuse
    // at once; the cashier summary fails reading its grouping, the cashier
    // discount query in its data-rights step after its columns.
    for (const Case& c : {Case{10801, 0, false}, Case{10805, 0, false}, Case{10808, 0, false}, Case{10804, 0, true},
                          Case{10809, 22, true}}) {
        auto out = runDirectly(c.id, nullptr);
        EXPECT_FALSE(out.result->item("OK").toBool()) << c.id;
        // Only whether there is a text is compared: a refusal is silent, while a failure in a
        // later step explains itself.
        EXPECT_EQ(!out.result->item("Error").toString().empty(), c.errorText) << c.id;
        EXPECT_EQ(out.header->count(), c.headerCount) << c.id;
    }
    // None of the five may ask for data without a filter, not even 10809, which has already
    // declared its 22 columns by then.
    EXPECT_EQ(RetailDataStandIn::calls, 0);

    // From here on the service itself fails, while the filters are the usual ones.
    RetailDataStandIn::fail = true;
    for (int32_t id : {10801, 10804, 10805, 10808, 10809}) {
        auto app = run(id);
        EXPECT_FALSE(ok(*app)) << id;
        EXPECT_NE(error(*app).find("数据服务出错"), std::string::npos) << id << " " << error(*app);
    }
    EXPECT_EQ(ui::app().activeForm(), nullptr);  // every progress window closed
}

}  // namespace
