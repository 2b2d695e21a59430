#pragma once
// The payment summary a sales-out bill of the POS run carries in its
// explanation: per pay way of the bill's tickets, its name and the sum paid,
// "现金:100.00,银行卡:27.00", in the order of the pay ways. Read with one
// set-based query before the bill is written, so that the bill's head is
// written once with its whole explanation.
//
// The summary keeps the rules it always had: each way's part is at most 100
// characters and the whole at most 255; a way without a name in
// T_Pos_PaymentType (or without an amount) leaves the bill without a summary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelBusinessExchange {

class PayNote {
public:
    // The query of the bill's direction (rob) over ticketSlots "?" ticket
    // numbers: the tickets that have POS rows of that direction, their pay
    // rows summed per way, one column FPayNote, in the order of the ways.
    static std::string queryText(int16_t rob, std::size_t ticketSlots);

    // The summary from the query's notes, in order; "" when there is none.
    static std::string compose(const std::vector<sqldb::Value>& notes);

    // The bill's explanation with the summary after it (as the head stores it).
    static std::string explanation(const std::string& head, const std::string& summary);
};

}  // namespace QelBusinessExchange
