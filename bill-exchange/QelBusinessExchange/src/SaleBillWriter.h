#pragma once
// Writes the sales-out bills of the POS run, one transaction per bill: the
// bill's id and number, its entries (taken from the tickets' POS rows of
// the bill's direction, all of them), the record of its tickets in T_Pos_Build_Bill, the
// payment summary in its explanation, the stock change and the invoice with
// its hook group, with the invoice's id and number. A bill whose tickets
// another run converted meanwhile is refused; a failed bill leaves nothing.
#include <memory>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "PosSelection.h"

namespace ado {
class Connection;
}

namespace QelBusinessExchange {

class SaleBillWriter {
public:
    SaleBillWriter(std::string props, bool refuseShortage);

    // Writes the bill of the tickets and sets the head's FInterID and
    // FBillNo. Raises the error that failed the bill (and logs its batch);
    // then nothing of the bill is stored and the head keeps 0 and "".
    void write(SaleBillHead& head, const std::vector<std::string>& flowNos);

    // The batch of one bill, for a bill whose ids and numbers are drawn.
    std::string batchText(const SaleBillHead& head, const std::vector<std::string>& flowNos, int32_t invoiceId,
                          const std::string& invoiceNo) const;

private:
    std::string props_;
    bool refuseShortage_;
    // Kept from bill to bill, so that its parsed texts serve the next bill;
    // a failed bill's connection is dropped with whatever it was left holding.
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace QelBusinessExchange
