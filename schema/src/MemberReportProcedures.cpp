/*
 * Builds the SQL of six member reports and registers each as a procedure. A call's @ParaString is
 * parsed into a ReportFilter, the report's builder turns that into one batch with bound values,
 * and runReport executes it and hands back the last result set. Filter values reach the server as
 * bound parameters, while flags and GroupBy numbers only pick among fixed SQL fragments, so a
 * builder must keep its values in the order of its question marks. A ReportRefusal thrown while
 * parsing or building ends up as text in @ReturnMsg.
 */
#include "schema/MemberReportProcedures.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ReportFilter.h"
#include "sqldb/BatchResult.h"
#include "sqldb/ColumnType.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"

namespace schema {
namespace {

using sqldb::Value;

constexpr const char* kCrLf = "\r\n";

// A statement of a report and its bound values.
struct ReportQuery {
    // Holds one "?" per entry of values, matched by position. A condition that is placed in the
    // text twice needs its values appended twice as well.
    std::string sql;
    std::vector<Value> values;
};

using ReportBuilder = std::function<ReportQuery(const ReportFilter&)>;

// The same card, item, type or branch ranges for every report: "from" and
// "to" keys against one expression.
void range(BoundConditions& where, const ReportFilter& filter, const char* fromKey, const char* toKey,
           const std::string& expression) {
    where.add(expression, ">=", filter.text(fromKey));
    where.add(expression, "<=", filter.text(toKey));
}

// Both dates are optional, and a missing one leaves that side open. endIncluded decides about a
// row stamped exactly at EDate: "<=" keeps it, "<" leaves it out, so with "<" the caller passes
// the first moment after the wanted period.
void period(BoundConditions& where, const ReportFilter& filter, const std::string& expression, bool endIncluded) {
    if (auto begin = filter.date("BDate")) where.add(expression, ">=", Value(*begin));
    if (auto end = filter.date("EDate")) where.add(expression, endIncluded ? "<=" : "<", Value(*end));
}

// Reads a key that selects one of the numbered variants 0 to last, with 0 when the key is missing
// or blank. Callers index arrays with the result, so last must be the highest valid index: with
// last = 3, both -1 and 4 are refused.
long long choice(const ReportFilter& filter, const char* key, long long last) {
    const long long value = filter.number(key, 0);
    if (value < 0 || value > last) throw ReportRefusal{"过滤条件 " + std::string(key) + " 不正确：" + filter.text(key)};
    return value;
}

// ---- 10901: stored value and points of the cards in a month ----------------------------------

ReportQuery storedValueAndPoints(const ReportFilter& filter) {
    // A missing year or month becomes 0, which the check below refuses, so this report cannot run
    // without a period.
    const long long year = filter.number("Year", 0);
    const long long month = filter.number("Month", 0);
    // A datetime starts at year 1753 and ends with 9999. The upper limit is 9998 because December
    // takes the first day of the following year as its end, and that day must still fit.
    if (year < 1753 || year > 9998 || month < 1 || month > 12)
        throw ReportRefusal{"请选择正确的查询期间（年份和月份）。"};
    const sqldb::DateTime start{static_cast<int>(year), static_cast<int>(month), 1};
    // The month is the half-open range from start up to but not including end, so moves late on
    // the last day count without working out the month's length. Year 2023 with month 12 gives
    // 2023-12-01 and 2024-01-01.
    const sqldb::DateTime end = month == 12 ? sqldb::DateTime{static_cast<int>(year) + 1, 1, 1}
                                            : sqldb::DateTime{static_cast<int>(year), static_cast<int>(month) + 1, 1};
    BoundConditions cards;
    // Both bounds are inclusive, and a blank one adds no condition. The branch tested below is the
    // card's own, joined through c.Fbranchid, not the place where a move was made.
    range(cards, filter, "BVipNum", "EVipNum", "c.FCardId");
    range(cards, filter, "BVipTypeNum", "EVipTypeNum", "c.FCardType");
    range(cards, filter, "BBranchNum", "EBranchNum", "s.FNumber");
    cards.contains("c.FVipName", filter.text("VipName"));
    const bool sumOnly = filter.number("ShowSumOnly", 0) != 0;
    const bool changedOnly = filter.number("ShowVipDo", 0) != 0;

    ReportQuery q;
    // These two fill the only placeholders ahead of the card conditions. Copying them into @Start
    // and @End lets the later statements use the month many times without binding it again.
    q.values = {Value(sqldb::formatDateTime(start)), Value(sqldb::formatDateTime(end))};
    std::string b;
    auto line = [&](const std::string& text) { b += text + kCrLf; };
    line("declare @Start datetime, @End datetime");
    line("select @Start = ?, @End = ?");
    // Temporary tables last as long as the session, so an earlier run on the same connection may
    // have left them behind, and creating them again would then fail.
    line("if object_id('tempdb..#Sums') is not null drop table #Sums");
    line("if object_id('tempdb..#Moves') is not null drop table #Moves");
    // Each card's changes in the month and after it, from the journals: every
    // stored-value journal row (top-ups, negative top-ups, points into stored
    // value, change of card), the card payments (stored value spent, points
    // earned on tickets) and the points journal. The month's closing is the
    // card's balance less what changed after the month, so the current
    // month closes on the balance itself and each month opens on the one
    // before's closing. A move without a date counts as before the month.
    line(
        "create table #Sums (FCardId varchar(20), AmtAfter float, PtsAfter float, AddAmt float, DecAmt float, "
        "AdjPts float, Changes int)");
    // Top-ups after the month go to AmtAfter and those within it to AddAmt, with negative top-ups
    // lowering either sum. Changes counts rows rather than amounts, so two moves that cancel out
    // still mark the card as changed.
    line(
        "insert into #Sums select FCardId, sum(case when FOperDate >= @End then FPlusAmt else 0 end), 0, "
        "sum(case when FOperDate >= @Start and FOperDate < @End then FPlusAmt else 0 end), 0, 0, "
        "sum(case when FOperDate >= @Start and FOperDate < @End then 1 else 0 end) from T_Pos_AddMoneyList "
        "group by FCardId");
    // A payment lowers the balance, so one made after the month enters AmtAfter negated: 20 spent
    // later gives -20, and subtracting that from today's balance puts the 20 back. Within the
    // month the amount stays positive, because DecAmt is a column of its own. The where clause
    // keeps other values of fcardtype out of Changes.
    line(
        "insert into #Sums select FCardId, sum(case when fcardtype = '3' and FOperDate >= @End then 0 - AMOUNT "
        "else 0 end), sum(case when fcardtype = '1' and FOperDate >= @End then vip_acc else 0 end), 0, "
        "sum(case when fcardtype = '3' and FOperDate >= @Start and FOperDate < @End then AMOUNT else 0 end), "
        "sum(case when fcardtype = '1' and FOperDate >= @Start and FOperDate < @End then vip_acc else 0 end), "
        "sum(case when FOperDate >= @Start and FOperDate < @End then 1 else 0 end) from T_Pos_CardPaylist "
        "where fcardtype in ('1', '3') group by FCardId");
    // Only flag '3' adds points; the other flags take them away. The same sign rule is used when
    // #Moves is filled below, so that the single moves add up to the summary's FAdjustVipNum.
    line(
        "insert into #Sums select FCardId, 0, sum(case when FOperDate < @End then 0 when flag = '3' then FVipNum "
        "else 0 - FVipNum end), 0, 0, sum(case when FOperDate < @Start or FOperDate >= @End then 0 when flag = '3' "
        "then FVipNum else 0 - FVipNum end), sum(case when FOperDate >= @Start and FOperDate < @End then 1 else 0 "
        "end) from T_Pos_VipGiftList group by FCardId");

    // Left joins keep a card in the report when its type or branch has no record; the name is then
    // null.
    const std::string cardsOf =
        " from T_Pos_VipRecord c left join T_Pos_VipType t on t.FTypeId = c.FCardType "
        "left join t_Stock s on s.FItemID = c.Fbranchid";
    // One summary row per card ("合计") with its opening and closing values.
    const std::string closingAmt = "isnull(dbo.f_decrypt(c.FResidualAmt), 0) - isnull(x.AmtAfter, 0)";
    // The current points are FAccNum less FDecNum, rolled back in the same way. With 500 and 100,
    // PtsAfter 50 and AdjPts 80, the closing is 350 and the opening 270.
    const std::string closingPts = "isnull(c.FAccNum, 0) - isnull(c.FDecNum, 0) - isnull(x.PtsAfter, 0)";
    // #Sums can hold up to three rows for a card, one from each journal, so they are added up per
    // card before the join; joined directly, they would repeat the summary row. A card without
    // journal rows gets nulls there, which isnull turns into 0, so it opens and closes on its
    // present balance.
    const std::string summary =
        "select null as FDate, s.FName as FBranchName, c.FCardId, t.type_name as FCardType, c.FVipName, "
        "'合计' as DoType, '' as FBillNo, " +
        closingAmt +
        " - isnull(x.AddAmt, 0) + isnull(x.DecAmt, 0) as "
        "FCardAmount, " +
        closingPts +
        " - isnull(x.AdjPts, 0) as FVipNum, isnull(x.AddAmt, 0) as "
        "FAdjustCardAmountAdd, isnull(x.DecAmt, 0) as FAdjustCardAmountDec, isnull(x.AdjPts, 0) as FAdjustVipNum, " +
        closingAmt + " as FResidualCardAmount, " + closingPts +
        " as FResidualVipNum, "
        "'' as FCashierName, 2 as FRowKind" +
        cardsOf +
        " left join (select FCardId, sum(AmtAfter) as AmtAfter, sum(PtsAfter) as PtsAfter, sum(AddAmt) as AddAmt, "
        "sum(DecAmt) as DecAmt, sum(AdjPts) as AdjPts, sum(Changes) as Changes from #Sums group by FCardId) x on "
        "x.FCardId = c.FCardId where 1 = 1" +
        cards.text() + (changedOnly ? " and isnull(x.Changes, 0) > 0" : "");
    // The values for the card conditions inside summary, placed after the two dates because
    // summary comes later in the batch.
    q.values.insert(q.values.end(), cards.values().begin(), cards.values().end());
    // Leaves out FRowKind, which exists only for sorting. In the union further down the column
    // names come from summary, the first select, so the second select must list its columns in
    // exactly the same order.
    const std::string columns =
        "select FDate, FBranchName, FCardId, FCardType, FVipName, DoType, FBillNo, FCardAmount, "
        "FVipNum, FAdjustCardAmountAdd, FAdjustCardAmountDec, FAdjustVipNum, "
        "FResidualCardAmount, FResidualVipNum, FCashierName from (";
    // Totals alone need no single moves, so the batch ends here, before #Moves is created and with
    // the card values bound once.
    if (sumOnly) {
        line(columns + summary + ") r order by FCardId");
        q.sql = b;
        return q;
    }
    // The card's moves of the month come before its summary row.
    line(
        "create table #Moves (FCardId varchar(20), FDate datetime, DoType varchar(100), FBillNo varchar(40), "
        "AddAmt float, DecAmt float, Pts float, FCashierName varchar(80))");
    // The three inserts into #Moves use the same month limits and journals as the counts in #Sums.
    // A new kind of move has to be added in both places, or the rows shown will no longer add up
    // to the summary.
    line(
        "insert into #Moves select m.FCardId, m.FOperDate, isnull(m.other1, ''), '', m.FPlusAmt, 0, 0, u.FName "
        "from T_Pos_AddMoneyList m left join t_User u on u.FUserID = m.fuserid where m.FOperDate >= @Start and "
        "m.FOperDate < @End");
    line(
        "insert into #Moves select FCardId, FOperDate, case fcardtype when '3' then '储值消费' else '消费积分' end, "
        "FFlowNo, 0, case fcardtype when '3' then AMOUNT else 0 end, case fcardtype when '1' then vip_acc else 0 "
        "end, '' from T_Pos_CardPaylist where fcardtype in ('1', '3') and FOperDate >= @Start and FOperDate < @End");
    // A memo on the journal row is shown as it stands; only without one is a description derived
    // from flag.
    line(
        "insert into #Moves select g.FCardId, g.FOperDate, case when isnull(g.memo, '') <> '' then g.memo when "
        "g.flag = '1' then '积分冲减' when g.flag = '2' then '礼品兑换' when g.flag = '3' then '积分奖励' when "
        "g.flag = '4' then '积分转储值' else '积分清零' end, '', 0, 0, case g.flag when '3' then g.FVipNum else 0 - "
        "g.FVipNum end, u.FName from T_Pos_VipGiftList g left join t_User u on u.FUserID = g.fuserid "
        "where g.FOperDate >= @Start and g.FOperDate < @End");
    // The moves get the card conditions again, so a card shows its moves only together with its
    // summary. The ShowVipDo test is not repeated: a card with a row in #Moves has at least one
    // counted change already. FRowKind 1 sorts moves ahead of the summary's 2, since by FDate
    // alone the summary's null would come first.
    line(columns + summary +
         " union all select m.FDate, s.FName, c.FCardId, t.type_name, c.FVipName, m.DoType, m.FBillNo, null, null, "
         "m.AddAmt, m.DecAmt, m.Pts, null, "
         "null, isnull(m.FCashierName, ''), 1 from #Moves m join T_Pos_VipRecord c on c.FCardId = m.FCardId left "
         "join T_Pos_VipType t on t.FTypeId = c.FCardType left join t_Stock s on s.FItemID = c.Fbranchid where 1 = 1" +
         cards.text() + ") r order by FCardId, FRowKind, FDate");
    // Second copy of the same values, for the second half of the union. Without it the
    // placeholders would outnumber the values.
    q.values.insert(q.values.end(), cards.values().begin(), cards.values().end());
    q.sql = b;
    return q;
}

// ---- 10902: member purchases by a grouping ---------------------------------------------------

ReportQuery memberPurchases(const ReportFilter& filter) {
    // Indexed by GroupBy, so the order of the entries is part of the report's interface, and the
    // upper limit given to choice must be raised when an entry is added.
    static const char* const kGroups[] = {"c.FCardId", "isnull(b.FName, s.FBranchNo)", "t.type_name",
                                          "isnull(e.FName, '')"};
    const long long group = choice(filter, "GroupBy", 3);
    const bool sumOnly = filter.number("SumOnly", 0) != 0;
    BoundConditions where;
    // EDate itself is excluded here, unlike in the other reports with a date range.
    period(where, filter, "s.FOperDate", false);
    range(where, filter, "BVipNum", "EVipNum", "s.FCardId");
    range(where, filter, "BBranchNum", "EBranchNum", "s.FBranchNo");
    where.contains("c.FVipName", filter.text("VipName"));
    // One row per sale line, with returns (FSellWay 'B') negated so that plain sums give net
    // figures: a sale of 100 and a return of 30 add up to 70. The inner join drops sales whose
    // card has no record in T_Pos_VipRecord.
    const std::string rows =
        "select " + std::string(kGroups[group]) +
        " as FNo, c.FCardId as FVipNo, c.FVipName, t.type_name as "
        "Ftype_name, isnull(b.FName, s.FBranchNo) as FBranchName, case s.FSellWay when 'B' then 0 - s.FAmount else "
        "s.FAmount end as FAmount, case s.FSellWay when 'B' then 0 - s.FSaleMoney else s.FSaleMoney end as "
        "FpayAmount, case s.FSellWay when 'B' then 0 - s.FDiscountAmount else s.FDiscountAmount end as "
        "FDiscountAmount, s.FFlowNo, c.birthday as vip_birthday, c.mobile as vip_mobile, c.FVipTel, c.FVipAdd, "
        "e.FName as FEmpName from T_Pos_SaleList s join T_Pos_VipRecord c on c.FCardId = s.FCardId left join "
        "T_Pos_VipType t on t.FTypeId = c.FCardType left join t_Emp e on e.FItemID = c.forderid left join t_Stock b "
        "on b.FItemID = s.FBranchId where s.FCardId is not null" +
        where.text();
    // ftimes counts tickets, not lines: three lines sharing one FFlowNo count once. A return under
    // its own FFlowNo raises the count even though it lowers the amounts.
    const std::string sums =
        "sum(FAmount) as FAmount, sum(FpayAmount) as FpayAmount, sum(FDiscountAmount) as "
        "FDiscountAmount, count(distinct FFlowNo) as ftimes";
    ReportQuery q;
    q.values = where.values();
    // Grouping by card already yields one total per card, so SumOnly changes nothing for group 0
    // and the other branch serves it. Both branches return the same columns in the same order,
    // blank where a total has no single value.
    if (sumOnly && group != 0) {
        q.sql = "select FNo, '' as FVipNo, '' as FVipName, '' as Ftype_name, '' as FBranchName, " + sums +
                ", null as vip_birthday, '' as vip_mobile, '' as FVipTel, '' as FVipAdd, '' as FEmpName from (" + rows +
                ") r group by FNo order by FNo";
    } else {
        // The card's details are the same on all of its rows, so max only satisfies the grouping.
        // Groups other than 0 are split further by branch, while group 0 blanks the branch because
        // one card's total may span several.
        q.sql = "select FNo, FVipNo, max(FVipName) as FVipName, max(Ftype_name) as Ftype_name, " +
                std::string(group == 0 ? "'' as FBranchName, " : "FBranchName, ") + sums +
                ", max(vip_birthday) as vip_birthday, max(vip_mobile) as vip_mobile, max(FVipTel) as FVipTel, "
                "max(FVipAdd) as FVipAdd, max(FEmpName) as FEmpName from (" +
                rows + ") r group by FNo, FVipNo" + (group == 0 ? "" : ", FBranchName") + " order by FNo, FVipNo";
    }
    return q;
}

// ---- 10903: member sale lines ----------------------------------------------------------------

ReportQuery memberSaleLines(const ReportFilter& filter) {
    // The customer range goes through the card's FCustID, and the item range through the item
    // record. These tables are left joined, so setting such a range also removes lines whose item
    // or customer is not found.
    BoundConditions where;
    period(where, filter, "s.FOperDate", true);
    range(where, filter, "BVipNum", "EVipNum", "s.FCardId");
    range(where, filter, "BItemNum", "EItemNum", "i.FNumber");
    range(where, filter, "Bcustnum", "Ecustnum", "o.FNumber");
    range(where, filter, "BBranchNum", "EBranchNum", "s.FBranchNo");
    where.add("s.FCashierNo", "=", filter.text("Cashier"));
    where.add("s.FPosNo", "=", filter.text("Pos"));
    where.contains("s.FFlowNo", filter.text("Billnumber"));
    ReportQuery q;
    q.values = where.values();
    // Amounts stay as stored and returns are told apart only by FSaleWay, so adding up this list
    // does not give net figures as report 10902 does. FComNo fixes the order of lines within one
    // ticket.
    q.sql =
        "select s.FCardId as FMemCardID, c.FVipName as FMemName, s.FOperDate, s.FFlowNo as FID, i.FNumber, "
        "i.FName, i.FModel, s.FBarCode as FBrNo, isnull(a.FName, '') as FAuxiName, u.FName as FUnitName, "
        "s.FSaleQty as FQty, s.FSalePrice, s.FSaleMoney as FSaleAmount, s.FPrice, s.FAmount, s.FDiscountAmount, "
        "case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(s.FDiscountType, '') as "
        "FDiscountType, isnull(h.FCashierName, s.FCashierNo) as FCashier, s.FPosNo as FPos "
        "from T_Pos_SaleList s join T_Pos_VipRecord c on c.FCardId = s.FCardId left join t_ICItem i on "
        "i.FItemID = s.FItemID left join t_AuxItem a on a.FItemID = s.FAuxPropID left join t_MeasureUnit u on "
        "u.FMeasureUnitID = s.FUnitID left join T_Pos_cashier h on h.FCashierNo = s.FCashierNo left join "
        "t_Organization o on o.FItemID = c.FCustID where s.FCardId is not null" +
        where.text() + " order by s.FOperDate, s.FFlowNo, s.FComNo";
    return q;
}

// ---- 10904: gift redemptions --------------------------------------------------------------------

ReportQuery giftRedemptions(const ReportFilter& filter) {
    // Same order as kSums below: 0 for item, 1 for card, 2 for branch. Here the key only sorts the
    // detail rows, there it groups them.
    static const char* const kKeys[] = {"FNumber", "FCardID", "FStockNo"};
    const long long group = choice(filter, "GroupBy", 2);
    BoundConditions where;
    period(where, filter, "g.FOperDate", true);
    range(where, filter, "BCardID", "ECardID", "g.FCardId");
    range(where, filter, "BItemNum", "EItemNum", "i.FNumber");
    range(where, filter, "BTypeID", "ETypeID", "c.FCardType");
    range(where, filter, "BStockNo", "EStockNo", "st.FNumber");
    // The journal holds other point moves too; flag '2' limits it to redemptions. The detail form
    // selects every column of this query, so its column order is the report's and has to match the
    // templates in kSums.
    const std::string rows =
        "select i.FNumber, i.FName, i.FModel, isnull(a.FName, '') as FAuxiName, u.FName as FUnitName, g.FItemNum as "
        "FQty, g.FVipNum, g.FOperDate, g.FCardId as FCardID, c.FVipName, t.type_name as FTypeName, st.FNumber as "
        "FStockNo, st.FName as FStockName from T_Pos_VipGiftList g left join T_Pos_VipRecord c on c.FCardId = "
        "g.FCardId left join T_Pos_VipType t on t.FTypeId = c.FCardType left join t_ICItem i on i.FItemID = "
        "g.Fitemid left join t_AuxItem a on a.FItemID = g.FAuxPropID left join t_MeasureUnit u on u.FMeasureUnitID = "
        "i.FUnitID left join t_Stock st on st.FItemID = g.Fbranchid where g.flag = '2'" +
        where.text();
    ReportQuery q;
    q.values = where.values();
    if (filter.number("SumOnly", 0) != 0) {
        // Each template has a single "%" marking where the detail query goes. A template without
        // it would make the replace below throw, as find would return npos.
        static const char* const kSums[] = {
            "select FNumber, max(FName) as FName, max(FModel) as FModel, '' as FAuxiName, max(FUnitName) as FUnitName, "
            "sum(FQty) as FQty, sum(FVipNum) as FVipNum, null as FOperDate, '' as FCardID, '' as FVipName, '' as "
            "FTypeName, '' as FStockNo, '' as FStockName from (%) r group by FNumber order by FNumber",
            "select '' as FNumber, '' as FName, '' as FModel, '' as FAuxiName, '' as FUnitName, sum(FQty) as FQty, "
            "sum(FVipNum) as FVipNum, null as FOperDate, FCardID, max(FVipName) as FVipName, max(FTypeName) as "
            "FTypeName, '' as FStockNo, '' as FStockName from (%) r group by FCardID order by FCardID",
            "select '' as FNumber, '' as FName, '' as FModel, '' as FAuxiName, '' as FUnitName, sum(FQty) as FQty, "
            "sum(FVipNum) as FVipNum, null as FOperDate, '' as FCardID, '' as FVipName, '' as FTypeName, FStockNo, "
            "max(FStockName) as FStockName from (%) r group by FStockNo order by FStockNo"};
        q.sql = kSums[group];
        q.sql.replace(q.sql.find('%'), 1, rows);
    } else {
        q.sql = "select * from (" + rows + ") r order by " + kKeys[group] + ", FOperDate";
    }
    return q;
}

// ---- 10905: the stored-value journal ----------------------------------------------------------

ReportQuery storedValueJournal(const ReportFilter& filter) {
    const long long group = choice(filter, "GroupBy", 1);
    BoundConditions where;
    period(where, filter, "m.FOperDate", true);
    range(where, filter, "BCardID", "ECardID", "m.FCardId");
    range(where, filter, "BTypeID", "ETypeID", "c.FCardType");
    // Falls back to the number kept on the journal row when the branch has no t_Stock record. The
    // query returns the same expression as FStockNo, so filtering, grouping and sorting agree on
    // such rows.
    range(where, filter, "BStockNo", "EStockNo", "isnull(st.FNumber, m.FBranchno)");
    const std::string rows =
        "select m.FCardId as FCardID, c.FVipName, t.type_name as FTypeName, m.FPlusAmt, m.FPlusRealAmt, m.FOperDate, "
        "isnull(u.FName, '') as FOperman, isnull(m.other1, '') as FNote, isnull(st.FNumber, m.FBranchno) as FStockNo, "
        "st.FName as FStockName, m.FFlowID from T_Pos_AddMoneyList m left join T_Pos_VipRecord c on c.FCardId = "
        "m.FCardId left join T_Pos_VipType t on t.FTypeId = c.FCardType left join t_User u on u.FUserID = m.fuserid "
        "left join t_Stock st on st.FItemID = m.Fbranchid where 1 = 1" +
        where.text();
    ReportQuery q;
    q.values = where.values();
    if (filter.number("SumOnly", 0) != 0) {
        q.sql = group == 0
                    ? "select FCardID, max(FVipName) as FVipName, max(FTypeName) as FTypeName, sum(FPlusAmt) as "
                      "FPlusAmt, sum(FPlusRealAmt) as FPlusRealAmt, null as FOperDate, '' as FOperman, '' as FNote, "
                      "'' as FStockNo, '' as FStockName from (" +
                          rows + ") r group by FCardID order by FCardID"
                    : "select '' as FCardID, '' as FVipName, '' as FTypeName, sum(FPlusAmt) as FPlusAmt, "
                      "sum(FPlusRealAmt) as FPlusRealAmt, null as FOperDate, '' as FOperman, '' as FNote, FStockNo, "
                      "max(FStockName) as FStockName from (" +
                          rows + ") r group by FStockNo order by FStockNo";
    } else {
        // FFlowID is read only to break ties between entries with equal times, and is left out of
        // the returned columns.
        q.sql =
            "select FCardID, FVipName, FTypeName, FPlusAmt, FPlusRealAmt, FOperDate, FOperman, FNote, FStockNo, "
            "FStockName from (" +
            rows + ") r order by " + (group == 0 ? "FCardID" : "FStockNo, FCardID") + ", FOperDate, FFlowID";
    }
    return q;
}

// ---- 10906: retail and member prices of the items -------------------------------------------------

ReportQuery itemPrices(const ReportFilter& filter) {
    BoundConditions where;
    range(where, filter, "BItemNumber", "EItemNumber", "i.FNumber");
    where.add("p.FBarCode", "=", filter.text("BarCode"));
    ReportQuery q;
    q.values = where.values();
    // An item gives one row per price record, or a single row when it has none; its own FSalePrice
    // and FUnitID then stand in, and FVipPrice is null. Filtering by bar code drops the items
    // without a price record, because the code is looked up there.
    q.sql =
        "select i.FNumber, p.FBarCode, i.FName, i.FModel, u.FName as FUnitName, isnull(p.FSalePrice, i.FSalePrice) "
        "as FSalePrice, p.FVipPrice, i.FHelpCode, u.FCoefficient from t_ICItem i left join t_ItemPrice p on "
        "p.FItemID = i.FItemID left join t_MeasureUnit u on u.FMeasureUnitID = isnull(p.FUnitID, i.FUnitID) "
        "where isnull(i.FDeleted, 0) = 0" +
        where.text() + " order by i.FNumber, u.FNumber";
    return q;
}

// ---- the procedures ---------------------------------------------------------------------------------

void runReport(sqldb::ProcedureCall& call, const ReportBuilder& build) {
    // A null parameter string is treated as an empty filter. Builders throw before anything is
    // executed, so a refusal leaves no result set, only its message. Database errors are not
    // caught here and pass on to the caller.
    try {
        ReportFilter filter(call.argument("@ParaString").isNull() ? std::string()
                                                                  : call.argument("@ParaString").toText());
        ReportQuery query = build(filter);
        auto result = call.connection.execute(query.sql, query.values);
        // The batch of report 10901 runs several statements before its select, so the last result
        // set is the report.
        if (auto rows = result.takeLastResultSet()) call.resultSets.push_back(std::move(*rows));
        call.argument("@ReturnMsg") = Value(std::string());
    } catch (const ReportRefusal& refusal) {
        call.argument("@ReturnMsg") = Value(refusal.message);
    }
}

}  // namespace

// Enters the six reports into the registry. Repeated or concurrent calls register them only once,
// thanks to the once flag.
void registerMemberReportProcedures() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct Report {
            const char* name;
            ReportBuilder build;
        };
        const Report reports[] = {
            {"pr_GetReportData10901", storedValueAndPoints}, {"pr_GetReportData10902", memberPurchases},
            {"pr_GetReportData10903", memberSaleLines},      {"pr_GetReportData10904", giftRedemptions},
            {"pr_GetReportData10905", storedValueJournal},   {"pr_GetReportData10906", itemPrices}};
        auto& registry = sqldb::ProcedureRegistry::instance();
        for (const auto& report : reports) {
            // The handler outlives the local reports array, so it captures its own copy of the
            // builder; a reference to the array's element would dangle.
            ReportBuilder build = report.build;
            registry.registerProcedure(
                {report.name,
                 {{"@ReturnMsg", sqldb::TypeInfo::text(500), sqldb::ParamDirection::Output, Value(std::string())},
                  {"@ParaString", sqldb::TypeInfo::text(2000), sqldb::ParamDirection::Input, Value(std::string())}},
                 [build](sqldb::ProcedureCall& call) { runReport(call, build); }});
        }
    });
}

}  // namespace schema
