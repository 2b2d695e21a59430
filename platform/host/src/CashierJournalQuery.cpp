// The cashier journal (10802): one row per payment of the tickets of a
// period, beside what the ticket's lines say of it.
#include <string>

#include "RetailQueryParts.h"

namespace host::retailquery {

// Builds one batch in three steps: ticket totals go into #t, the payments are selected beside
// them, and #t is dropped. A ticket paid in two ways gives two rows that both carry the ticket's
// full FSaleAmount, so that column must not be summed over rows; the payment amounts belong to
// their own row.
RetailReportQuery cashierJournal(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    refuseUnknownKeys(f.dictionary(), 10802,
                      {"BDate", "EDate", "BCashier", "ECashier", "BPos", "BPayWay", "BMCNumber", "BCardNumber",
                       "BBranchNum", "EBranchNum"});
    // The tickets of the period from their lines: a ticket with a returned
    // line is a return; its total counts returns negative, as its payments do.
    Conditions lines;
    // Only the period narrows the lines. The other filters act on the payments below, so a total
    // is not cut down by a cashier or branch range. A ticket with a sold line of 100 and a 'B'
    // line of 30 gets FTotal 70 and FIsReturn 1.
    lines.period(f, "s.FOperDate");
    const std::string tickets =
        "select s.FFlowNo, max(case when s.FSellWay = 'B' then 1 else 0 end) as FIsReturn, sum(case when s.FSellWay = "
        "'B' then -s.FSaleMoney else s.FSaleMoney end) as FTotal, max(isnull(s.FCardId, '')) as FCardId, "
        "max(isnull(s.FOldFlowNo, '')) as FOldFlowNo, max(isnull(s.FMemo, '')) as FMemo into #t from "
        "T_Pos_SaleList s where 1 = 1" +
        lines.text() + " group by s.FFlowNo";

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
    // The left joins keep a payment whose ticket, payment type, cashier or till has no match: the
    // payment code stands in for the name, the rate becomes 1 and texts become ''. Without a row
    // in #t the payment reads as '销售' with a NULL FSaleAmount.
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
    // The values must follow the order in which the two condition texts stand in the batch, the
    // lines' first and then the payments', or parameters would bind to the wrong conditions.
    q.values = lines.values();
    q.values.insert(q.values.end(), where.values().begin(), where.values().end());
    return q;
}

}  // namespace host::retailquery
