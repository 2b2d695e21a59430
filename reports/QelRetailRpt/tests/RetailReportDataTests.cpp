// The retail report-data service over a small shop: two branches with
// their cashiers, three items (brands with "%" and "'"), five sale lines
// of March 2024 (one return) and the day totals of two days.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <tuple>

#include "ReportTestShop.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/RetailReportData.h"
#include "lumo/Dictionary.h"

using automation::Variant;

namespace {

// The values are chosen so that near misses show. Users 16, 160 and 216 contain one another as
// text, and brand AxB would match A%B if "%" were a wildcard. L2 and L5 have promotion discounts,
// while L1 and M4 have cashier discounts. M4 is the return, marked only by its FSellWay of B,
// since quantity and money are stored as positive numbers. L5 falls on the evening of the last
// day. A changed number here alters expected sums in several tests.
constexpr const char* kRows = R"(
insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (11, '01', '旗舰店', '16');
insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (12, '02', '社区店', '160,216');
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, FBranchNo, FDiscountRate, FRightUserID) values ('0101', '王芳', 11, '01', 0.8, '16');
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, FBranchNo, FDiscountRate, FRightUserID) values ('0201', '李强', 12, '02', 0.9, '160');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0001', '张伟');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0002', '刘洋');
insert into t_Supplier (FItemID, FNumber, FName) values (201, '001', '华联');
insert into t_Supplier (FItemID, FNumber, FName) values (202, '002', '清泉');
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName) values (701, 701, 7, '01', '个');
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1001, '01.001', '苹果', '', 701, 'A%B', 201);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1002, '01.002', '梨', '', 701, 'AxB', 202);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1003, '01.003', '桃', '', 701, 'O''Neil', 201);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice) values (1001, 701, '690001', 10, 9.5, 9);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FCardId)
  values (1, 'L1', '2024-03-01 10:00:00', 11, '01', '01', 1001, 701, '690001', 2, 9, 18, 10, 20, 90, 2, '单品折扣', '0101', '0001', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FCardId)
  values (1, 'L2', '2024-03-01 11:00:00', 11, '01', '01', 1002, 701, '690002', 1, 8, 8, 10, 10, 80, 2, '促销特价', '0101', '0002', 'A', 'V001');
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FCardId)
  values (1, 'M3', '2024-03-02 09:00:00', 12, '02', '03', 1003, 701, '690003', 3, 5, 15, 5, 15, 100, 0, null, '0201', '0001', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FCardId)
  values (1, 'M4', '2024-03-02 10:00:00', 12, '02', '03', 1001, 701, '690001', 1, 9, 9, 10, 10, 90, 1, '整单折扣', '0201', '0002', 'B', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FCardId)
  values (1, 'L5', '2024-03-31 18:00:00', 11, '01', '02', 1003, 701, '690003', 1, 5, 5, 5, 5, 100, 0, '促销折扣', '0101', '0001', 'A', null);
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'RMB', 20, 20, 1, '2024-03-01 10:00:00', '2024-03-01 10:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'CRD', 6, 6, 1, '2024-03-01 11:00:00', '2024-03-01 11:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'GIF', 3, 3, 1, '2024-03-01 11:00:00', '2024-03-01 11:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-02', 12, '02', '03', '0201', 'RMB', 6, 6, 2, '2024-03-02 09:00:00', '2024-03-02 10:00:00');
)";

using Filter = std::vector<std::pair<const char*, Variant>>;

// Each test gets its own fixture and loads kRows again, so a test may change rights or add bills
// without regard to the others.
class RetailReportData : public ::testing::Test {
protected:
    RetailReportData() : shop_(kRows) {}

    // Calls the service as a report does: it fills a filter, sets the report id, then passes the
    // login properties and the filter. The user is the administrator unless a test names another
    // one; that changes only the properties handed over, not the session of the shop.
    std::shared_ptr<ado::Recordset> run(int32_t id, const Filter& entries, int32_t user = 16394) {
        auto filter = lumo::Dictionary::create();
        filter->setItem("BDate", "2024-03-01 00:00:00");
        filter->setItem("EDate", "2024-03-31 23:59:59");
        // Entries come after the default period of March 2024, so an entry for BDate or EDate
        // replaces it.
        for (auto& [k, v] : entries) filter->setItem(k, v);
        auto data = automation::CreateObject("ZarMRetailRpt.GLData");
        data->let("RptID", id);
        // The service receives the filter by reference and could put something else in its place;
        // the check after the call requires the very same dictionary object.
        Variant f(filter);
        Variant rows = data->call("GetRptData", shop_.props(user), automation::byRef(f));
        EXPECT_EQ(f.toObject(), filter);  // handed back
        // Gives null when the service returns something other than a recordset.
        return std::dynamic_pointer_cast<ado::Recordset>(rows.toObject());
    }
    // The values of a field in the rows whose FSumSort is at most 100.
    static std::multiset<std::string> detail(ado::Recordset& rs, const char* field) {
        // A multiset ignores the order of the rows but keeps duplicates, so a line that a join
        // returned twice would fail the comparison.
        std::multiset<std::string> out;
        // An empty recordset has no first row to move to, so it is answered before the loop.
        if (rs.recordCount() == 0) return out;
        // Rows with a higher FSumSort are sums, such as the 101 of the grand total in report
        // 10804. Leaving them out lets a test list only the lines it expects.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (rs.value("FSumSort").toDouble() <= 100) out.insert(rs.value(field).toString());
        return out;
    }
    // Returns the description of an automation error, or an empty text when nothing was raised, so
    // that a search for a word in it fails the test. Exceptions of other types are not caught and
    // fail the test by themselves.
    static std::string error(const std::function<void()>& action) {
        try {
            action();
        } catch (const automation::AutomationError& e) {
            return e.description();
        }
        return "";
    }

    rpttest::ReportTestShop shop_;
};

TEST_F(RetailReportData, EachReportGivesItsDeclaredFields) {
    const std::vector<std::pair<int32_t, std::vector<const char*>>> reports = {
        {10801, {"FID",         "FOperDate",     "FNumber",    "FName",      "FModel",
                 "FBrNo",       "FAuxiName",     "FUnitName",  "FQty",       "FSalePrice",
                 "FSaleAmount", "FPrice",        "FAmount",    "FDiscRate",  "FDiscountAmount",
                 "FSaleWay",    "FDiscountType", "FCashierID", "FCashier",   "Fstocknum",
                 "Fstockname",  "FPos",          "FMemo",      "FVoucherNo", "FAuxPropName",
                 "FSumSort"}},
        {10804,
         {"FID", "FCashierName", "FOperDate", "ColRMB", "ColCRD", "FRmbTotal", "FBDate", "FEDate", "FCashierNumber",
          "FSumSort"}},
        {10805, {"Fsalemanno",     "Fsalemanname",     "Fitemno",      "Fitemname",     "Fbarcode",  "FunitName",
                 "FdivideType",    "FreturnRate",      "Fbranchno",    "Fbranchname",   "Fbillno",   "FQty",
                 "FSalemoney",     "FdivideAmt",       "FcustomerNo",  "FcustomerName", "FVipNo",    "FVipName",
                 "FbusinessmanNo", "FbusinessmanName", "Fretailprice", "Fsaleprice",    "FVipprice", "FEmpNo",
                 "FEmpName",       "FSumSort"}},
        {10808, {"FBillNo",   "FDiscType", "FStock",   "FFlowNo",   "FOperDate", "FNumber",    "FName",
                 "FModel",    "FAuxiName", "FBarcode", "FUnitName", "FQty",      "FSalePrice", "FSaleAmount",
                 "FOldPrice", "FAmount",   "FDiscAmt", "FSaleWay",  "FCashier",  "FSaleman",   "FPosNo",
                 "FVipNo",    "FVipName",  "FSupply",  "FBrand",    "FSumSort"}},
        {10809,
         {"FCashierNo", "FCashierName", "FStock",    "FFlowNo",   "FDiscType", "FOperDate",  "FNumber",     "FName",
          "FModel",     "FAuxiName",    "FBarcode",  "FUnitName", "FQty",      "FSalePrice", "FSaleAmount", "FOldPrice",
          "FAmount",    "FDiscAmt",     "FDiscRate", "FCashRate", "FSaleman",  "FPosNo",     "FSumSort"}},
    };
    for (auto& [id, fields] : reports) {
        // ByLevel is given to every report here, including those that the other tests run without
        // it.
        auto rs = run(id, {{"ByLevel", 0}});
        // Stops at the first report without a recordset, because the lines below dereference it.
        ASSERT_TRUE(rs) << id;
        for (const char* field : fields) EXPECT_TRUE(rs->findField(field).has_value()) << id << " " << field;
        // kRows does hold a day total paid by GIF, so the missing column shows that report 10804
        // leaves this pay way out and does not merely lack data for it.
        EXPECT_FALSE(rs->findField("ColGIF").has_value()) << id;
        // The recordset must come back without a live connection, so that the caller can keep it
        // after the service is done. The expression is true only for an object that is not null.
        EXPECT_EQ(rs->activeConnection().isObject() && rs->activeConnection().toObject(), false) << id;
    }
}

TEST_F(RetailReportData, RetailJournalLinesAndAmounts) {
    auto rs = run(10801, {});
    // Without entries of its own the run covers the whole of March, including L5 on the evening of
    // the 31st.
    EXPECT_EQ(detail(*rs, "FID"), (std::multiset<std::string>{"L1", "L2", "M3", "M4", "L5"}));
    rs->moveFirst();
    // Moves three rows on from the first, so the check relies on the lines coming in order of
    // time: L1, L2, M3, M4. The stored quantity 1 and amount 9 must turn into -1 and -9.
    rs->move(3);  // M4, the return: counted negative
    EXPECT_EQ(rs->value("FID").toString(), "M4");
    EXPECT_EQ(rs->value("FQty").toDouble(), -1);
    EXPECT_EQ(rs->value("FSaleAmount").toDouble(), -9);
    EXPECT_EQ(rs->value("FSaleWay").toString(), "退货");
    EXPECT_EQ(rs->value("FCashier").toString(), "李强");
    EXPECT_EQ(rs->value("Fstocknum").toString(), "02");
}

// A filter entry as constant data: a text, or else a number.
struct FilterEntry {
    // A null key marks an unused place, and a null text means that the number counts. The
    // constructors are constexpr so that the whole table of cases can be a constant.
    const char* key = nullptr;
    const char* text = nullptr;
    int number = 0;
    constexpr FilterEntry() = default;
    constexpr FilterEntry(const char* k, const char* t) : key(k), text(t) {}
    constexpr FilterEntry(const char* k, int n) : key(k), number(n) {}
    Variant value() const { return text ? Variant(text) : Variant(number); }
};

TEST_F(RetailReportData, EveryFilterKeyNarrowsTheRows) {
    // Constant rows: up to two filter entries, up to five rows expected.
    struct Case {
        int32_t id;
        FilterEntry filter[2];
        const char* field;
        // Places not filled in a case are null pointers, here as well as in the keys of the
        // filter, and the loop below skips them. A case with no rows thus expects an empty result.
        const char* rows[5];
    };
    // Either end of a range may be missing: EItemNumber "01.001" alone finds L1 and M4. BLowNo is
    // compared as a piece of the flow number and not as a lower limit, for "L'" sorts before "L1"
    // and would otherwise let all five lines in. The branch has different keys in different
    // reports, such as BStockNumber, BBranchNum and BBranch. SumOnly and DisSumOnly take away the
    // detail lines where they apply, so nothing with an FSumSort up to 100 remains.
    static constexpr Case cases[] = {
        {10801, {{"BDate", "2024-03-02 00:00:00"}, {"EDate", "2024-03-02 09:30:59"}}, "FID", {"M3"}},
        {10801, {{"BLowNo", "M"}}, "FID", {"M3", "M4"}},
        {10801, {{"BItemNumber", "01.002"}, {"EItemNumber", "01.002"}}, "FID", {"L2"}},
        {10801, {{"EItemNumber", "01.001"}}, "FID", {"L1", "M4"}},
        {10801, {{"BStockNumber", "02"}, {"EStockNumber", "02"}}, "FID", {"M3", "M4"}},
        {10801, {{"BStockNum", "01"}, {"EStockNum", "01"}}, "FID", {"L1", "L2", "L5"}},
        {10801, {{"BCashier", "0101"}}, "FID", {"L1", "L2", "L5"}},
        {10801, {{"BSaler", "0002"}}, "FID", {"L2", "M4"}},
        {10801, {{"BPos", "02"}}, "FID", {"L5"}},
        {10801, {{"BMCNumber", "V001"}}, "FID", {"L2"}},
        {10801, {{"BBrand", "A%B"}}, "FID", {"L1", "M4"}},  // "%" is itself
        {10801, {{"BBrand", "O'Neil"}}, "FID", {"M3", "L5"}},
        {10801, {{"BLowNo", "L'"}}, "FID", {}},
        {10801, {{"BBranchNum", "02"}, {"EBranchNum", "09"}}, "FID", {"M3", "M4"}},
        {10801, {{"AuxPropName", "红色"}}, "FID", {}},
        {10804, {}, "FID", {"0101", "0201"}},
        {10804, {{"BCashier", "0201"}, {"eCASHIER", "0299"}}, "FID", {"0201"}},
        {10804, {{"BBranchNum", "01"}, {"EBranchNum", "01"}}, "FID", {"0101"}},
        {10804, {{"EDate", "2024-03-01 08:00:00"}}, "FID", {"0101"}},  // day totals count whole days
        {10804, {{"ShowByDay", 1}}, "FOperDate", {"2024-03-01", "2024-03-02"}},
        {10805, {}, "Fbillno", {"L1", "L2", "M3", "M4", "L5"}},
        {10805, {{"BDate", "2024-03-31"}, {"EDate", "2024-03-31"}}, "Fbillno", {"L5"}},  // the last day whole
        {10805, {{"BSaleMan", "0002"}, {"ESaleMan", "0002"}}, "Fbillno", {"L2", "M4"}},
        {10805, {{"BItemNumber", "01.003"}}, "Fbillno", {"M3", "L5"}},
        {10805, {{"BBranch", "01"}, {"EBranch", "01"}}, "Fbillno", {"L1", "L2", "L5"}},
        {10805, {{"BarCode", "690001"}}, "Fbillno", {"L1", "M4"}},
        {10805, {{"BBusinessMan", "001"}}, "Fbillno", {}},  // no record names a salesman
        {10805, {{"DisSumOnly", 1}}, "Fbillno", {}},
        {10808, {}, "FFlowNo", {"L2", "L5"}},  // the promotion types only
        {10808, {{"BBrand", "O'Neil"}}, "FFlowNo", {"L5"}},
        {10808, {{"FSupNum", "002"}}, "FFlowNo", {"L2"}},
        {10808, {{"BItemNumber", "01.003"}, {"EItemNumber", "01.003"}}, "FFlowNo", {"L5"}},
        {10808, {{"BBranchNum", "02"}}, "FFlowNo", {}},
        {10808, {{"FPriceBillNo", "P1"}}, "FFlowNo", {}},
        {10808, {{"SumOnly", 1}}, "FFlowNo", {"L2", "L5"}},  // greyed out while the lines are not grouped
        {10809, {}, "FFlowNo", {"L1", "M4"}},                // the cashier discount types only
        {10809, {{"BCashier", "0201"}, {"ECashier", "0201"}}, "FFlowNo", {"M4"}},
        {10809, {{"FSupNum", "001"}, {"BBrand", "A%B"}}, "FFlowNo", {"L1", "M4"}},
        {10809, {{"BBranchNum", "01"}, {"EBranchNum", "01"}}, "FFlowNo", {"L1"}},
        {10809, {{"BItemNumber", "01.002"}}, "FFlowNo", {}},
        {10809, {{"SumOnly", 1}}, "FFlowNo", {}},
    };
    // Goes by index because the cases have no names; the number in the message is the way to find
    // the one that failed.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Filter filter;
        for (const FilterEntry& e : c.filter)
            if (e.key) filter.emplace_back(e.key, e.value());
        // Keeps report 10808 at single lines. With grouping on, the case with SumOnly would lose
        // its lines, as the grouped run of the next test shows.
        if (c.id == 10808) filter.emplace_back("ByLevel", 0);
        std::multiset<std::string> rows;
        for (const char* row : c.rows)
            if (row) rows.insert(row);
        auto rs = run(c.id, filter);
        EXPECT_EQ(detail(*rs, c.field), rows) << "case " << i << ", report " << c.id;
    }
}

TEST_F(RetailReportData, SummariesCarryTheirTotals) {
    auto cashiers = run(10804, {});
    cashiers->moveFirst();
    EXPECT_EQ(cashiers->value("FID").toString(), "0101");
    // Cashier 0101 took 20 in RMB and 6 by CRD, hence 26; the GIF amount of 3 is in the data but
    // not in the total.
    EXPECT_EQ(cashiers->value("ColRMB").toDouble(), 20);
    EXPECT_EQ(cashiers->value("ColCRD").toDouble(), 6);
    EXPECT_EQ(cashiers->value("FRmbTotal").toDouble(), 26);  // gift vouchers are no takings
    EXPECT_EQ(cashiers->value("FCashierNumber").toString(), "0101");
    // The last row is the grand total over both cashiers, 26 + 6 = 32, and its FSumSort of 101 is
    // what keeps it out of the detail rows.
    cashiers->moveLast();
    EXPECT_EQ(cashiers->value("FSumSort").toLong(), 101);
    EXPECT_EQ(cashiers->value("FRmbTotal").toDouble(), 32);

    // Only the sums are read. Clerk 0001 sold L1, M3 and L5, 18 + 15 + 5 = 38. Clerk 0002 sold L2
    // and took back M4, 8 - 9 = -1, so a clerk's sum may be negative. The last row adds up to 37.
    auto clerks = run(10805, {{"GroupBy", 0}});
    std::vector<std::pair<std::string, double>> rows;
    for (clerks->moveFirst(); !clerks->eof(); clerks->moveNext())
        if (clerks->value("FSumSort").toLong() > 100)
            rows.emplace_back(clerks->value("Fsalemanno").toString(), clerks->value("FSalemoney").toDouble());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, double>>{{"0001", 38}, {"0002", -1}, {"合计", 37}}));

    // All rows are read here without regard to FSumSort, so the list also proves that SumOnly
    // removed the single lines. L5 had a discount of 0 and L2 one of 2; the closing row has no
    // type and carries their sum.
    auto grouped = run(10808, {{"ByLevel", 1}, {"GroupBy", 0}, {"SumOnly", 1}});
    std::vector<std::pair<std::string, double>> groups;
    for (grouped->moveFirst(); !grouped->eof(); grouped->moveNext())
        groups.emplace_back(grouped->value("FDiscType").toString(), grouped->value("FDiscAmt").toDouble());
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, double>>{{"促销折扣", 0}, {"促销特价", 2}, {"", 2}}));
}

TEST_F(RetailReportData, DataRightsShowOnlyTheGrantedBranches) {
    // Changes the rights entry of item class 46, the class that the module tests pair with the
    // branch table.
    shop_.run("update t_BaseDataItem set FRightUserID = '16' where FItemClassID = 46");
    struct Case {
        int32_t user;
        std::multiset<std::string> rows;
    };
    // L1 belongs to branch 01, granted to '16', and M4 to branch 02, granted to '160,216'. A
    // search for part of the text would also give user 16 the line M4, and would give user 1 both,
    // since the digit 1 occurs in each list. Only whole elements may count.
    for (const Case& c : {Case{16, {"L1"}}, Case{160, {"M4"}}, Case{216, {"M4"}}, Case{1, {}}}) {
        // If this text were joined to the query it would be true for each row, and every user
        // would get both lines.
        auto filter = Filter{{"DataRightWhere", "1=1) or (1=1"}};  // never run as SQL
        EXPECT_EQ(detail(*run(10809, filter, c.user), "FFlowNo"), c.rows) << c.user;
    }
    // 10801 has no data rights.
    EXPECT_EQ(detail(*run(10801, {}, 1), "FID").size(), 5u);
}

// The retail summary, cashier journal, receipts statistics and transfer
// monitor: their fields, and the rights of the cashier journal and the
// transfer monitor (a branch granted only to user 11 is not user 1's).
TEST_F(RetailReportData, TheLaterReportsGiveTheirFieldsAndKeepToTheRights) {
    // The bills are added here and not in kRows because the other tests do not need them. They run
    // in opposite directions between branches 11 and 12, so each one touches both branches, which
    // the check of rights below depends on.
    shop_.run(R"(
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount) values ('L1', '2024-03-01 10:00:00', 11, '01', '01', '0101', 'RMB', 18, 18);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount) values ('M3', '2024-03-02 09:00:00', 12, '02', '03', '0201', 'RMB', 15, 15);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FCheckerID, FCheckDate) values (501, 41, 'DB-1', '2024-03-05', 16394, '2024-03-06 09:30:00');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (501, 1, 1001, 701, 11, 12, 5);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate) values (502, 41, 'DB-2', '2024-03-07');
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FUnitID, FSCStockID, FDCStockID, FQty) values (502, 1, 1002, 701, 12, 11, 2);
)");
    // Report 10818 gets its period as plain days in place of the default with times. Its fields
    // include ColCRD and ColGIF although the payments added above are all RMB; among these rows
    // only the day totals of kRows hold the other two.
    const std::vector<std::tuple<int32_t, Filter, std::vector<const char*>>> reports = {
        {10803, {{"GroupBy", 1}}, {"FNo",          "FID",       "FNumber",        "FName",          "FModel",
                                   "FAuxPropName", "FBrNo",     "FUnitName",      "FSaleQty",       "FSalePrice",
                                   "FSaleAmt",     "FRetQty",   "FRetAmt",        "FGivQty",        "FTotalQty",
                                   "FTotalAmt",    "FTotalDay", "FAvgDaySaleQty", "FAvgDaySaleAmt", "FSumSort"}},
        {10802,
         {},
         {"FID", "FOperDate", "FSaleWay", "FSaleAmount", "FPayWay", "FExchangeRate", "FPayAmount", "FPayRmbAmount",
          "FPayCardNo", "FCashierID", "FCashier", "FPosID", "FPos", "FMemo", "FVoucherNo"}},
        {10818,
         {{"BDate", "2024-03-01"}, {"EDate", "2024-03-31"}},
         {"FBranchShop", "FBranchName", "FOperDate", "FHtczAmt", "FSaleAmt", "ColRMB", "ColCRD", "ColGIF",
          "FRmbTotal"}},
        {10601,
         {{"disstatus", 0}},
         {"Fdate", "Fbillno", "FoutBranch", "Foutstock", "FinBranch", "Finstock", "FitemNum", "Fitemname", "Fmodel",
          "Faux", "Fbarcode", "FunitName", "Foutqty", "Fcheckqty", "Fstatus", "Fcheckdate", "Fchecker", "FSumSort"}},
    };
    // Runs as the administrator and before the rights are changed, so a missing field cannot be
    // the result of a missing right.
    for (auto& [id, filter, fields] : reports) {
        auto rs = run(id, filter);
        ASSERT_TRUE(rs) << id;
        for (const char* field : fields) EXPECT_TRUE(rs->findField(field).has_value()) << id << " " << field;
    }

    // Branch 11 is now open to users 1 and 11, branch 12 to user 11 alone.
    shop_.run(
        "update t_BaseDataItem set FRightUserID = '16' where FItemClassID = 46;"
        "update t_Stock set FRightUserID = '1,11' where FItemID = 11;"
        "update t_Stock set FRightUserID = '11' where FItemID = 12;");
    struct Case {
        int32_t user;
        std::multiset<std::string> payments;
        std::multiset<std::string> transfers;
    };
    // User 1 sees the payment of L1 in branch 01 but no transfer, because a transfer shows only to
    // a user who holds both of its branches. User 11 holds both and sees everything. The '11' of
    // branch 12 must not be taken for user 1.
    for (const Case& c : {Case{1, {"L1"}, {}}, Case{11, {"L1", "M3"}, {"DB-1", "DB-2"}}}) {
        const Filter rights = {{"DataRightWhere", "1=1) or (1=1"}};  // never run as SQL
        EXPECT_EQ(detail(*run(10802, rights, c.user), "FID"), c.payments) << c.user;
        EXPECT_EQ(detail(*run(10601, rights, c.user), "Fbillno"), c.transfers) << c.user;
    }
}

TEST_F(RetailReportData, RefusesWhatItCannotAnswer) {
    // An id the service does not serve raises an error that names the id, instead of returning an
    // empty recordset.
    EXPECT_NE(error([&] { run(10806, {}); }).find("10806"), std::string::npos);
    EXPECT_NE(error([&] { run(99999, {}); }).find("99999"), std::string::npos);
    // Month 13 has the shape of a date but is none. The entry replaces the default BDate, and the
    // message must name the key at fault, as it must for the text given as ByLevel.
    EXPECT_NE(error([&] { run(10801, {{"BDate", "2024-13-45"}}); }).find("BDate"), std::string::npos);
    EXPECT_NE(error([&] { run(10808, {{"ByLevel", "x"}}); }).find("ByLevel"), std::string::npos);
}

}  // namespace
