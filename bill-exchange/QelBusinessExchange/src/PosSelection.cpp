#include "PosSelection.h"

#include "ShortageList.h"
#include "modPublic.h"
#include "sqldb/DateTime.h"

namespace QelBusinessExchange::PosSelection {

namespace {

std::string nextDay(const std::string& day) {
    auto d = sqldb::parseDateTime(day);
    if (!d) return day;
    return sqldb::formatDateTime(sqldb::fromDayNumber(sqldb::dayNumber(d->year, d->month, d->day) + 1)).substr(0, 10);
}

std::string rangeOf(const std::string& a, const std::string& from, const std::string& before) {
    return a + ".FOperDate>=" + SqlLiteral(from) + " And " + a + ".FOperDate<" + SqlLiteral(before);
}

// The POS rows summed per warehouse, item and auxiliary property into #PosDetail.
std::string demand(const PosRange& range) {
    return std::string("Set NoCount On\r\n") +
           "If Object_ID('tempdb..#PosDetail') Is Not Null Drop Table #PosDetail\r\n"
           "If Object_ID('tempdb..#StoreDetail') Is Not Null Drop Table #StoreDetail\r\n"
           "Select A.FBranchId As FStockID,A.FItemID,A.FAuxPropID,Sum(Case When A.FSellWay='B' Then 0 Else A.FSaleQty "
           "End) As FQty_Out,Sum(Case When A.FSellWay='B' Then A.FSaleQty Else 0 End) As FQty_Back\r\n"
           "Into #PosDetail\r\n"
           "From T_Pos_SaleList A\r\n"
           "Where " +
           unconverted("A", range) +
           "\r\n"
           "Group By A.FBranchId,A.FItemID,A.FAuxPropID\r\n";
}

const char* const kListColumns =
    "Select C.FName As FStoreName,D.FNumber As FItemNO,D.FName As FItemName,E.FName As FAuxPropName,F.FName As "
    "FUnitName,A.FQty_Out,A.FQty_Back,";

}  // namespace

std::string direction(const std::string& a) { return "(Case " + a + ".FSellWay When 'B' Then -1 Else 1 End)"; }

// The ticket flowNo has a bill of the direction inOut (both SQL expressions).
std::string ticketConverted(const std::string& flowNo, const std::string& inOut) {
    return "Exists(Select 1 From T_Pos_Build_Bill P Inner Join ICStockBill S On S.FBillNo=P.FBillNo And "
           "S.FTranType=21 Where P.FFlowNo=" +
           flowNo + " And S.FROB=" + inOut + ")";
}

// Row a belongs to the range: its ticket's first row of its direction in
// the period lies in the range. A ticket is converted whole, in the one run
// over that row's day, so that its rows past the range's end are neither
// left behind nor taken by a later run as a ticket of their own, and its
// rows before the period go with it.
std::string ofRange(const std::string& a, const PosRange& range) {
    const std::string sameTicket = ".FFlowNo=" + a + ".FFlowNo And " + direction("R") + "=" + direction(a);
    const std::string earlierInPeriod = range.periodStart.empty() ? "R.FOperDate<" + SqlLiteral(range.startDay)
                                                                  : rangeOf("R", range.periodStart, range.startDay);
    return a + ".FFlowNo In(Select R.FFlowNo From T_Pos_SaleList R Where " +
           rangeOf("R", range.startDay, range.endNextDay) + ") And Exists(Select 1 From T_Pos_SaleList R Where R" +
           sameTicket + " And " + rangeOf("R", range.startDay, range.endNextDay) +
           ") And Not Exists(Select 1 From T_Pos_SaleList R Where R" + sameTicket + " And " + earlierInPeriod + ")";
}

std::string unconverted(const std::string& a, const PosRange& range) {
    return ofRange(a, range) + " And Not " + ticketConverted(a + ".FFlowNo", direction(a));
}

std::string collectTickets(const PosRange& range) {
    const std::string first =
        range.periodStart.empty()
            ? std::string("Min(A.FOperDate)")
            : "Min(Case When A.FOperDate>=" + SqlLiteral(range.periodStart) + " Then A.FOperDate End)";
    // ofRange, asked once per ticket and direction instead of once per row:
    // all its conditions are of the ticket and direction, so a group of
    // them either keeps all its rows or none.
    const std::string earlierInPeriod = range.periodStart.empty() ? "A.FOperDate<" + SqlLiteral(range.startDay)
                                                                  : rangeOf("A", range.periodStart, range.startDay);
    const std::string inRange = rangeOf("R", range.startDay, range.endNextDay);
    const std::string tickets = "Select Left(A.FFlowNo,2) As FPosNo,A.FFlowNo," + direction("A") +
                                " As FInOut,Count(*) As FRows," + first +
                                " As FFirst,Max(A.FOperDate) As FLast\r\n"
                                "Into #RunTickets\r\n"
                                "From T_Pos_SaleList A\r\n";
    // A ticket with a row in the range and none earlier in the period. When
    // the range begins in the period, that is a ticket whose first row in the
    // period lies in the range (its rows in the period are all from the
    // range's first day on, and one is before its end): FFirst, worked out
    // anyway, answers it without two more sums over every row.
    const bool rangeInPeriod = range.periodStart.empty() || range.periodStart <= range.startDay;
    const std::string having =
        rangeInPeriod ? "Having " + first + ">=" + SqlLiteral(range.startDay) + " And " + first + "<" +
                            SqlLiteral(range.endNextDay) + "\r\n"
                      : "Having Sum(Case When " + rangeOf("A", range.startDay, range.endNextDay) +
                            " Then 1 Else 0 End)>0 And Sum(Case When " + earlierInPeriod + " Then 1 Else 0 End)=0\r\n";
    // Only a ticket with a row in the range passes the Having, so both forms
    // below find the same tickets. A run over a few days of a long table
    // reads only its tickets' rows, found by their numbers from its rows in
    // the range. A run over most of the table reads all of it once, in the
    // order it is stored (the direction first in the grouping, so that no
    // index of ticket numbers is taken for it): fetching nearly every row
    // again by its ticket number, out of order, cost it more than the rows
    // it left out saved.
    return "If Object_ID('tempdb..#RunTickets') Is Not Null Drop Table #RunTickets\r\n"
           "Declare @RunRows Int,@AllRows Int\r\n"
           "Select @RunRows=Count(*) From T_Pos_SaleList R Where " +
           inRange +
           "\r\n"
           "Select @AllRows=Count(*) From T_Pos_SaleList\r\n"
           "If @RunRows*3>=@AllRows*2\r\n" +
           tickets + "Group By " + direction("A") + ",A.FFlowNo\r\n" + having + "Else\r\n" + tickets +
           "Where A.FFlowNo In(Select R.FFlowNo From T_Pos_SaleList R Where " + inRange + ")\r\nGroup By A.FFlowNo," +
           direction("A") + "\r\n" + having + "Create Index IX_RunTickets_First On #RunTickets(FFirst)";
}

std::string ticketDays() {
    // Every day a ticket begins, converted or not: the day's own question
    // (ticketsOfDay) leaves the converted ones out, so that each ticket is
    // looked up in the records of converted tickets once, and as late as can be.
    return "Select Distinct Convert(varchar(10),T.FFirst,120) As FDate From #RunTickets T Order By 1";
}

std::string ticketsOfDay(const std::string& day) {
    // A ticket counts its rows up to the end of the day after its first row
    // in the period, its rows before the period included (the bills are cut
    // by these counts). The day's tickets share that end, so it is a value
    // of the statement, and only a ticket going on past it is counted again.
    const std::string end = SqlLiteral(nextDay(nextDay(day)));
    return "Select T.FPosNo,T.FFlowNo,T.FInOut,Case When T.FLast>=" + end +
           " Then (Select Count(*) From T_Pos_SaleList A Where A.FFlowNo=T.FFlowNo And " + direction("A") +
           "=T.FInOut And A.FOperDate<" + end +
           ") Else T.FRows End As FRows From #RunTickets T\r\n"
           "Where T.FFirst>=" +
           SqlLiteral(day) + " And T.FFirst<" + SqlLiteral(nextDay(day)) + " And Not " +
           ticketConverted("T.FFlowNo", "T.FInOut") + "\r\nOrder By T.FPosNo,T.FInOut,T.FFlowNo";
}

std::string stockShortage(const PosRange& range) {
    return demand(range) + ShortageList::kStoreDetail +
           "Set NoCount Off\r\n"
           "--获取库存不足的列表\r\n" +
           kListColumns + "IsNull(B.FQty,0) As FStore\r\n" + ShortageList::joins(true) +
           "Where (A.FQty_Out-A.FQty_Back)>IsNull(B.FQty,0)\r\n"
           "Order By A.FStockID,A.FItemID,A.FAuxPropID\r\n" +
           ShortageList::kDropTemps;
}

std::string unstockedItems(const PosRange& range) {
    return demand(range) +
           "Set NoCount Off\r\n"
           "--获取不存在库存记录的物料列表\r\n" +
           kListColumns + "0 As FStore\r\n" + ShortageList::joins(false) +
           "Where (isnull(D.FBatchManager,0)=1 or isnull(D.FISKFPeriod,0)=1) \r\n"
           " and not exists(select 1 from IcInventory where FStockID=A.FStockID And FItemID=A.FItemID And "
           "FAuxPropId=A.FAuxPropID ) \r\n"
           "Order By A.FStockID,A.FItemID,A.FAuxPropID\r\n" +
           ShortageList::kDropTemps;
}

}  // namespace QelBusinessExchange::PosSelection
