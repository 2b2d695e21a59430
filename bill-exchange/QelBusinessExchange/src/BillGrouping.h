#pragma once
// How the two runs cut their rows into bills.
#include <string>
#include <vector>

#include "BillRecords.h"

namespace QelBusinessExchange {

// Sale bills: the tickets in order of date, terminal, direction and ticket.
// A bill holds one date, one terminal and one direction; a ticket is never
// divided, and a ticket that would take a bill beyond 500 rows opens the
// next one (a ticket longer than that is a bill of its own). Sets each
// ticket's FBillIndex (from 1) and answers the heads in order.
std::vector<SaleBillHead> BuildSaleBillHeads(std::vector<PosTicket>& tickets, const SaleBillChoices& choices);

// Gift rows: merges the redemptions per warehouse, item and auxiliary
// property (and day, byDay), in order of their first redemption; without
// byDay the merged rows are dated today.
std::vector<GiftDetailRow> MergeGiftRows(const std::vector<GiftDetailRow>& raw, bool byDay, const std::string& today);

// Gift bills: a new bill per day (byDay) and after every 500 rows. Sets each
// row's FBillIndex (from 1).
std::vector<OtherOutBillHead> BuildGiftBillHeads(std::vector<GiftDetailRow>& rows, bool byDay, int32_t customerId,
                                                 int32_t departmentId);

}  // namespace QelBusinessExchange
