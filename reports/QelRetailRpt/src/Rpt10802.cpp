// The cashier journal: one row per payment of the POS tickets of a period.
// Also the detail of a cashier summary row.
#include "RetailReports.h"

#include <string>

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10802, cashier journal, one row per payment.
//   Keys: BDate, EDate, BCashier/ECashier, BPos, BPayWay, BMCNumber,
//   BCardNumber (exact), BBranchNum/EBranchNum; the login's rights.
RetailReportQuery cashierJournal(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    // Checked before any SQL is built. Every key read below must be listed here as well.
    refuseUnknownKeys(f.dictionary(), 10802,
                      {"BDate", "EDate", "BCashier", "ECashier", "BPos", "BPayWay", "BMCNumber", "BCardNumber",
                       "BBranchNum", "EBranchNum"});
    // The tickets of the period from their lines: a ticket with a returned
    // line is a return; its total counts returns negative, as its payments do.
    Conditions lines;
    // The lines have a condition set of their own because their text lands in the first statement
    // and the payment conditions in the second. Only the period narrows them; cashier, POS and the
    // other filters act on the payments.
    lines.period(f, "s.FOperDate");
    // Grouping by ticket number gives #t one row per ticket, so joining it cannot multiply
    // payments. A ticket with a returned line of 100 and a sold line of 30 gets FIsReturn 1 and
    // FTotal -70. The "1 = 1" lets the condition text follow with its own "and".
    const std::string tickets =
        "select s.FFlowNo, max(case when s.FSellWay = 'B' then 1 else 0 end) as FIsReturn, sum(case when s.FSellWay = "
        "'B' then -s.FSaleMoney else s.FSaleMoney end) as FTotal, max(isnull(s.FCardId, '')) as FCardId, "
        "max(isnull(s.FOldFlowNo, '')) as FOldFlowNo, max(isnull(s.FMemo, '')) as FMemo into #t from "
        "T_Pos_SaleList s where 1 = 1" +
        lines.text() + " group by s.FFlowNo";

    // These conditions use the aliases of the second statement: p the payment, t the ticket, b the
    // branch, h the cashier. A member card filter reads t.FCardId, so it also drops payments that
    // found no ticket in #t.
    Conditions where;
    where.period(f, "p.FOperDate");
    where.range("p.FCashierNo", f.text("BCashier"), f.text("ECashier"));
    where.equal("p.FPosNo", f.text("BPos"));
    where.equal("p.FPayWay", f.text("BPayWay"));
    where.equal("t.FCardId", f.text("BMCNumber"));
    where.equal("p.FCardId", f.text("BCardNumber"));
    where.range("p.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.rights(login, kBranchClass, "b");
    where.rights(login, kCashierClass, "h");

    RetailReportQuery q;
    // The ticket total repeats on each of its payments: a ticket of 100 paid as 60 and 40 gives
    // two rows, both with FSaleAmount 100, so adding up that column counts it twice. A payment
    // without a ticket row stays in through the left join, shown as a sale with a null total. An
    // unknown payment type falls back to its code and a rate of 1. #t is dropped at the end
    // because a later run on the same connection could not create it again.
    q.sql = tickets +
            "\r\nselect p.FFlowNo as FID, convert(varchar(19), p.FOperDate, 120) as FOperDate, case when t.FIsReturn "
            "= 1 then '退货' else '销售' end as FSaleWay, t.FTotal as FSaleAmount, isnull(pt.FPayName, p.FPayWay) as "
            "FPayWay, isnull(pt.Rate, 1) as FExchangeRate, p.FPayAmount, p.FRmbAmount as FPayRmbAmount, "
            "isnull(p.FCardId, '') as FPayCardNo, p.FCashierNo as FCashierID, isnull(h.FCashierName, '') as FCashier, "
            "p.FPosNo as FPosID, isnull(r.POSDesc, '') as FPos, isnull(t.FMemo, '') as FMemo, case when t.FIsReturn = "
            "1 then t.FOldFlowNo else '' end as FVoucherNo, 0 as FSumSort from T_Pos_PayList p left join #t t on "
            "t.FFlowNo = p.FFlowNo left join T_Pos_PaymentType pt on pt.FPayWay = p.FPayWay left join T_Pos_cashier "
            "h on h.FCashierNo = p.FCashierNo left join T_Pos_RegPos r on r.PosID = p.FPosNo left join t_Stock b on "
            "b.FItemID = p.FBranchId where 1 = 1" +
            where.text() + " order by p.FOperDate, p.FFlowNo, p.FID\r\ndrop table #t";
    // Bound values follow the order of the text: first those of the #t statement, then those of
    // the payments. The period is therefore bound twice, and swapping the two sets would put
    // values against the wrong conditions.
    q.values = lines.values();
    q.values.insert(q.values.end(), where.values().begin(), where.values().end());
    return q;
}

}  // namespace retailquery

namespace {

// The third texts are the aliases of the second select in cashierJournal and must change with
// them. FOperDate is listed as text ("1") because the query already converts it to a string.
constexpr RptColumn kCashierJournalColumns[] = {
    {"单据编号$", "1", "FID"},
    {"日期$", "1", "FOperDate"},
    {"销售方式$", "1", "FSaleWay"},
    {"单据金额$", "6", "FSaleAmount"},
    {"付款方式$", "1", "FPayWay"},
    {"汇率$", "8", "FExchangeRate"},
    {"付款金额$", "6", "FPayAmount"},
    {"折合人民币$", "6", "FPayRmbAmount"},
    {"付款卡(券)号$", "1", "FPayCardNo"},
    {"收银员编码$", "1", "FCashierID", false},
    {"收银员$", "1", "FCashier"},
    {"POS机编码$", "1", "FPosID", false},
    {"POS机名称$", "1", "FPos"},
    {"备注$", "1", "FMemo"},
    {"原单号$", "1", "FVoucherNo", false},
};

// The payments are the cashiers' and the branches' data: the journal shows
// the login only what its data rights allow.
constexpr RptRightsTable kCashierJournalRights[] = {{"t_stock", "stock", "5"},
                                                    {"t_ls_branchshop", "bs", "46"},
                                                    {"t_ls_branchshop", "t1", "46"},
                                                    {"t_ls_branchshop", "t2", "46"},
                                                    {"t_ls_cashier", "cashier", "49"}};

// The detail number is 0 here, where the transfer monitor gives a report number. The int16_t casts
// keep these values 16-bit instead of plain int.
const RptPropertyRow kCashierJournalProperties[] = {
    {"Name", "收银流水"}, {"RptProperty", int16_t{6}},      {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{0}},
    {"LongTime", true},   {"HasDefaultFilterOption", true}, {"EnableSort", true},
};

const QueryReportDefinition kCashierJournalReport{.rptId = 10802,
                                                  .dataService = "QelMRetailRpt.GLData",
                                                  .module = retailModule(),
                                                  .properties = kCashierJournalProperties,
                                                  .columns = kCashierJournalColumns,
                                                  .rightsTables = kCashierJournalRights};

class Rpt10802 : public QueryReport {
public:
    Rpt10802() : QueryReport(kCashierJournalReport) {}

protected:
    // The base class prepares first, then the authorized item classes are put into the filter.
    // They are asked for at each fetch, not once at construction, so a reused report object takes
    // the current list.
    void beforeFetch() override {
        QueryReport::beforeFetch();
        filter()->setItem("ItemClassList", GetAuthrizeItemClassList());
    }
};

}  // namespace

// The number must match rptId in the definition above, and the class name goes in separately with
// a factory that creates a new report per call.
void registerRpt10802() {
    retailquery::registerQuery(10802, retailquery::cashierJournal);
    registerReportClass("Rpt10802", [] { return std::make_shared<Rpt10802>(); });
}

}  // namespace QelRetailRpt
