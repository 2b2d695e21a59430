// The sales receipts statistics (10818) and the inter-shop transfer
// monitor (10601) over the small shop of RetailReportsShop.h, with a top-up
// and transfer bills added.
#include "RetailReportsFixture.h"

#include "lumo/Vector.h"

namespace {

using namespace rpttest;

// Warehouses 01.01 and 02.01 under the two branches and a central one (9)
// that is no branch. Transfers: DB-1 (audited) 01.01 -> 02.01, DB-2 02 -> 01;
// not between two shops: DB-3 from the central warehouse, DB-4 within 01,
// DB-5 cancelled.
constexpr const char* kTransferRows = R"(
insert into T_Pos_AddMoneyList (FCardId, Fbranchid, FBranchno, FPlusAmt, FPlusRealAmt, FOperDate) values ('V9', 12, '02', 60, 50, '2024-03-02 15:00:00');
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (1011, '01.01', '旗舰店仓库', 11);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (1012, '02.01', '社区店仓库', 12);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (900, '9', '总仓', 0);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FCheckerID, FCheckDate) values (601, 41, 'DB-1', '2024-03-01', 16394, '2024-03-02 09:30:00');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (601, 1, 1001, 701, 1011, 1012, 5);
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (601, 2, 1002, 701, 1011, 1012, 3);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate) values (602, 41, 'DB-2', '2024-03-02');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (602, 1, 1003, 701, 12, 11, 2);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate) values (603, 41, 'DB-3', '2024-03-02');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (603, 1, 1003, 701, 900, 1011, 9);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate) values (604, 41, 'DB-4', '2024-03-02');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (604, 1, 1003, 701, 1011, 11, 9);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FCancellation) values (605, 41, 'DB-5', '2024-03-02', 1);
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (605, 1, 1003, 701, 11, 12, 9);
)";

class ReceiptsAndTransfers : public RetailReports {
protected:
    // The base class is constructed first, so shop_ is open and holds the small shop by the time
    // these rows are added. They refer to its branches 11 and 12 and its items, and would have no
    // meaning without them.
    ReceiptsAndTransfers() { shop_.open()->execute(kTransferRows); }

    // 10818 over whole days; 10601 over date values.
    static std::shared_ptr<Application> runDays(int32_t id, RptFilterEntries entries) {
        // The application is created by its registered name, as a host would do it. The cast
        // yields null if that name stands for another class.
        auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
        auto filter = lumo::Dictionary::create();
        // The two reports take their period in different forms. 45352 is the date serial of
        // 2024-03-01, and the fraction 0.9 is 21.6 hours, so the end is a moment within the second
        // day and not its midnight.
        if (id == 10601) {
            filter->setItem("BDate", Variant(automation::Date{45352.0}));        // 2024-03-01 00:00
            filter->setItem("EDate", Variant(automation::Date{45353.0 + 0.9}));  // 2024-03-02 21:36
        } else {
            filter->setItem("BDate", "2024-03-01");
            filter->setItem("EDate", "2024-03-02");
        }
        // Applied after the default period, so a case can replace BDate or EDate simply by naming
        // it again.
        for (auto& [k, v] : entries) filter->setItem(k, v);
        // The report id and the filter have to be in place before getReportData, which is the call
        // that runs the report. Errors are kept in the application, and the tests read them with
        // ok and error.
        app->setRptID(id);
        app->setFilter(filter);
        app->getReportData();
        return app;
    }
    // Column 6 on: caption and second caption of each.
    static std::vector<std::string> payWayColumns(const lumo::Vector& header) {
        // Skips the five columns that precede the pay ways and joins caption, second caption and
        // field name with slashes. A pay way without a name therefore reads "//ColZZZ". The result
        // is empty when the report found no pay way.
        std::vector<std::string> out;
        for (int32_t i = 6; i <= header.count(); ++i) {
            auto& c = automation::objectOf(header.item(i));
            out.push_back(c.get("Item", "FColCaption").toString() + "/" + c.get("Item", "FHeadSecond").toString() +
                          "/" + c.get("Item", "FColName").toString());
        }
        return out;
    }
};

// The amounts can be checked by hand: on 2024-03-01 branch 01 took 18 + 5 + 3 = 26, which equals
// its sales. The top-up has amounts of 60 and 50; FHtczAmt shows the 50, and it is not part of the
// 15 that branch 02 took in sales.
TEST_F(ReceiptsAndTransfers, ReceiptsPerBranchAndDayAddUpToTheSales) {
    auto app = runDays(10818, {});
    ASSERT_TRUE(ok(*app)) << error(*app);
    auto ways = payWayColumns(*app->header());
    // Four pay ways and one total. The test stops on any other number, because the code below
    // indexes the list and reads its last element.
    ASSERT_EQ(ways.size(), 5u);
    // One shared caption over the four ways found (the database's order),
    // then the renminbi total; ZZZ has no payment type.
    std::multiset<std::string> found;
    // Leaves out the last column, the total. The part before the first slash is the shared
    // caption, which only the first column carries, with one "+|" for each pay way. The rest is
    // collected in a multiset because the order of the pay ways is not fixed.
    for (size_t i = 0; i + 1 < ways.size(); ++i) {
        const size_t cut = ways[i].find('/');
        EXPECT_EQ(ways[i].substr(0, cut), i == 0 ? "前台收款金额+|+|+|+|" : "");
        found.insert(ways[i].substr(cut));
    }
    EXPECT_EQ(found, (std::multiset<std::string>{"/支票/ColCHQ", "/礼券/ColGIF", "/人民币/ColRMB", "//ColZZZ"}));
    EXPECT_EQ(ways.back(), "/收款金额(折合人民币)/FRmbTotal");
    // The last day's totals count; every ticket is paid in full.
    EXPECT_EQ(rows(*app->rs(), {"FBranchShop", "FBranchName", "FOperDate", "FHtczAmt", "FSaleAmt", "ColRMB", "ColCHQ",
                                "ColGIF", "ColZZZ", "FRmbTotal"}),
              (std::vector<std::string>{"01 旗舰店 2024-03-01 0 26 18 5 3 0 26", "01 旗舰店 2024-03-02 0 4 0 4 0 0 4",
                                        "02 社区店 2024-03-02 50 15 11 0 0 4 15"}));
    EXPECT_EQ(app->getDetailReport(0), nullptr);  // no drill-down

    struct Case {
        RptFilterEntries filter;
        size_t marks;  // pay ways found
        size_t rows;
    };
    // The columns depend on the rows found, not on a fixed list. Branch 01 used RMB, CHQ and GIF
    // on two days, giving 3 ways and 2 rows. Branch 02 used RMB and ZZZ on one day. From
    // 2024-03-02 on, CHQ of branch 01 joins RMB and ZZZ of branch 02, giving 3 ways and 2 rows.
    const std::vector<Case> cases = {
        {{{"EBranchNum", "01"}}, 3, 2},
        {{{"BBranchNum", "02"}, {"EBranchNum", "02"}}, 2, 1},
        {{{"BDate", "2024-03-02"}}, 3, 2},
        {{{"BDate", "2024-04-01"}, {"EDate", "2024-04-30"}}, 0, 0},
        // A quote is a character of the branch number: no way, no row.
        {{{"EBranchNum", "02' or '1'='1"}, {"BBranchNum", "03"}}, 0, 0},
    };
    for (const Case& c : cases) {
        auto one = runDays(10818, c.filter);
        ASSERT_TRUE(ok(*one)) << error(*one);
        const auto all = payWayColumns(*one->header());
        // The total column comes only together with pay ways: three ways make four columns, but no
        // way makes none, not a lone total.
        EXPECT_EQ(all.size(), c.marks ? c.marks + 1 : 0) << c.filter.front().second.toString();
        if (c.marks) {
            std::string marks;
            for (size_t i = 0; i < c.marks; ++i) marks += "+|";
            EXPECT_EQ(all[0].substr(0, all[0].find('/')), "前台收款金额" + marks);
        }
        EXPECT_EQ(rows(*one->rs(), {"FOperDate"}).size(), c.rows) << c.filter.front().second.toString();
    }
    // A quote in a date is an error, unlike one in a branch number, because the text must first be
    // read as a date. The message has to name the key so that the user knows which entry to
    // correct.
    auto bad = runDays(10818, {{"BDate", "2024-03-01' or '1'='1"}});
    EXPECT_FALSE(ok(*bad));
    EXPECT_NE(error(*bad).find("BDate"), std::string::npos) << error(*bad);
}

TEST_F(ReceiptsAndTransfers, TransfersBetweenTwoShopsWithTheirStatus) {
    // Status 0 asks for transfers of both kinds.
    auto app = runDays(10601, {{"disstatus", 0}});
    ASSERT_TRUE(ok(*app)) << error(*app);
    auto all = columns(*app->header());
    // The count is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all.front(), "日期$|0|Fdate");
    EXPECT_EQ(all.back(), "目的店确认人员$|1|Fchecker*");
    // DB-1 names warehouses 1011 and 1012, so its branches come from their parents 11 and 12. DB-2
    // names the branches themselves, so branch and warehouse read the same. The audited DB-1 shows
    // its full quantities 5 and 3 as checked; DB-2 is not audited and shows 0. DB-3, DB-4 and DB-5
    // must be missing altogether.
    EXPECT_EQ(rows(*app->rs(), {"Fbillno", "FoutBranch", "Foutstock", "FinBranch", "Finstock", "FitemNum", "Foutqty",
                                "Fcheckqty", "Fstatus", "FunitName"}),
              (std::vector<std::string>{"DB-1 旗舰店 旗舰店仓库 社区店 社区店仓库 01.001 5 5 已传输 个",
                                        "DB-1 旗舰店 旗舰店仓库 社区店 社区店仓库 01.002 3 3 已传输 个",
                                        "DB-2 社区店 社区店 旗舰店 旗舰店 01.003 2 0 未传输 个"}));
    EXPECT_EQ(rows(*app->rs(), {"Fchecker"}), (std::vector<std::string>{"administrator", "administrator", ""}));
    // Looks only for the year, so the test does not depend on how the date is written. The
    // unaudited bill must give an empty text.
    EXPECT_NE(rows(*app->rs(), {"Fcheckdate"}).front().find("2024"), std::string::npos);
    EXPECT_EQ(rows(*app->rs(), {"Fcheckdate"}).back(), "");

    struct Case {
        RptFilterEntries filter;
        std::vector<std::string> rows;
    };
    // Status 1 keeps the bills not yet transferred and 2 the transferred ones. The keys with "out"
    // limit the sending shop, while BBranchNum limits the receiving one, so "02" there finds DB-1,
    // which goes into 02. An end of 45352.5 is noon of 2024-03-01 and leaves out DB-2 of the next
    // day. The text with quotes is merely an upper limit below all item numbers.
    const std::vector<Case> cases = {
        {{{"disstatus", 1}}, {"DB-2 01.003"}},
        {{{"disstatus", 2}}, {"DB-1 01.001", "DB-1 01.002"}},
        {{{"BoutBranchNum", "02"}, {"EoutBranchNum", "02"}}, {"DB-2 01.003"}},
        {{{"BBranchNum", "02"}}, {"DB-1 01.001", "DB-1 01.002"}},
        {{{"BItemNumber", "01.002"}, {"EItemNumber", "01.003"}}, {"DB-1 01.002", "DB-2 01.003"}},
        {{{"EDate", Variant(automation::Date{45352.5})}}, {"DB-1 01.001", "DB-1 01.002"}},
        {{{"EItemNumber", "' or '1'='1"}}, {}},
    };
    for (const Case& c : cases) {
        auto one = runDays(10601, c.filter);
        ASSERT_TRUE(ok(*one)) << error(*one);
        EXPECT_EQ(rows(*one->rs(), {"Fbillno", "FitemNum"}), c.rows) << c.filter.front().first;
    }

    // A row drills into the same report over the same period, without the
    // other limits.
    auto limited = runDays(10601, {{"disstatus", 2}});
    auto detail = limited->getDetailReport(0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rptID(), 10601);
    EXPECT_EQ(rows(*detail->rs(), {"Fbillno"}).size(), 3u);

    // A status the report does not know is refused by the service.
    auto unknown = runDays(10601, {{"disstatus", 5}});
    // An unknown status must fail instead of giving an empty table, which would look like a period
    // without transfers.
    EXPECT_FALSE(ok(*unknown));
    EXPECT_NE(error(*unknown).find("disstatus"), std::string::npos) << error(*unknown);
}

TEST_F(ReceiptsAndTransfers, TheLaterReportsDescribeThemselvesAndArePublished) {
    // DetailRptID agrees with the drill-down tested above: 10818 has 0 and returns no detail
    // report, while 10601 names itself.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {10803,
         "Name=零售汇总表;RptProperty=2;FrozenColumn=0;DetailRptID=10801;LongTime=True;"
         "HasDefaultFilterOption=True;EnableSort=False;"},
        {10802,
         "Name=收银流水;RptProperty=6;FrozenColumn=0;DetailRptID=0;LongTime=True;"
         "HasDefaultFilterOption=True;EnableSort=True;"},
        {10818,
         "Name=销售收款统计表;RptProperty=6;FrozenColumn=0;DetailRptID=0;LongTime=False;"
         "HasDefaultFilterOption=True;EnableSort=True;"},
        {10601,
         "Name=店间调拨监控表;RptProperty=1;FrozenColumn=0;DetailRptID=10601;LongTime=True;"
         "HasDefaultFilterOption=True;EnableSort=True;"},
    };
    for (auto& [id, expected] : cases) {
        // The report object is made directly, without the application, and only describes itself;
        // no filter or data is needed for that.
        auto report = QelRetailRpt::createReport(id);
        auto property = lumo::Dictionary::create();
        report->setRptProperty(property);
        std::string text;
        // The entries are joined in the dictionary's own order, so the test fixes the order of the
        // properties as well as their values. Booleans are spelled out here, which keeps the
        // expected text independent of how a Variant prints them.
        for (int32_t i = 1; i <= property->count(); ++i)
            text += property->key(i) + "=" +
                    (property->valueAt(i).isBoolean() ? (property->valueAt(i).toBool() ? "True" : "False")
                                                      : property->valueAt(i).toString()) +
                    ";";
        EXPECT_EQ(text, expected);
    }
    // Both classes must also be creatable by their registered names, not only through
    // createReport.
    EXPECT_TRUE(automation::CreateObject("QelRetailRpt.Rpt10818"));
    EXPECT_TRUE(automation::CreateObject("QelRetailRpt.Rpt10601"));

    // Without a filter: nothing runs, no error text.
    useStandInService("select 1 as FSumSort");
    // A missing filter ends quietly: OK is false, but the error text stays empty and no column is
    // added.
    for (int32_t id : {10803, 10802, 10818, 10601}) {
        auto out = runDirectly(id, nullptr);
        EXPECT_FALSE(out.result->item("OK").toBool()) << id;
        EXPECT_EQ(out.result->item("Error").toString(), "") << id;
        EXPECT_EQ(out.header->count(), 0) << id;
    }
    EXPECT_EQ(RetailDataStandIn::calls, 0);
    // Nor may a report have opened a window to ask for the missing filter.
    EXPECT_EQ(ui::app().activeForm(), nullptr);
}

}  // namespace
