#pragma once
// Which POS rows a sale-bill run converts, as SQL: the rows of the tickets
// that begin in the date range (whole days, the end day included; a ticket
// begins at its first row of a direction), all of them, also those past the
// range's end, where the ticket has not been turned into a bill of the same
// direction. A ticket is recorded in
// T_Pos_Build_Bill once per bill, so a ticket holding sales and returns is
// converted once for each direction.
//
// No bill is dated before the inventory period's first day, and no run
// reaches back past it. A ticket begun before that day and going on into
// the period (begun at 23:59 on the last day of the previous one) therefore
// begins, for the runs, at its first row in the period: it is converted
// whole, its earlier rows included, by the run over that row's day and
// dated that day, instead of being left to a run over a closed day that
// can no longer be made.
#include <string>

namespace QelBusinessExchange {

struct PosRange {
    std::string startDay;     // "yyyy-mm-dd"
    std::string endNextDay;   // the day after the end day
    std::string periodStart;  // the inventory period's first day, "" when it has none
};

namespace PosSelection {

// The direction of a row of alias a: -1 for sell way 'B', else 1.
std::string direction(const std::string& alias);
// Rows of alias a whose ticket begins in the range, not yet converted in their direction.
std::string unconverted(const std::string& alias, const PosRange& range);
// The tickets that begin in the range (one row per ticket and direction) into the
// connection's #RunTickets: FPosNo, FFlowNo, FInOut, FFirst (its first row
// in the period), FLast (its last row) and FRows (all its rows).
// A ticket belongs to the day of its first row in the period. Grouped once per run, so that each
// day's question reads tickets, not POS rows.
std::string collectTickets(const PosRange& range);
// The days on which tickets of #RunTickets begin, converted or not, one
// column FDate, in order.
std::string ticketDays();
// The unconverted tickets of #RunTickets that begin on the day: FPosNo,
// FFlowNo, FInOut, FRows (its rows up to the end of the day after the day),
// ordered by terminal, direction (returns first) and ticket.
std::string ticketsOfDay(const std::string& day);
// Per warehouse, item and auxiliary property the net quantity going out
// (sold minus returned) against the positive stock, where it is short.
std::string stockShortage(const PosRange& range);
// Batch or shelf-life items going out of a warehouse that never had a stock row of them.
std::string unstockedItems(const PosRange& range);

}  // namespace PosSelection
}  // namespace QelBusinessExchange
