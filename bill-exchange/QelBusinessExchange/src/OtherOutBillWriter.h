#pragma once
// Writes the other stock-issue bills of the gift-redemption run, one
// transaction per bill: the bill's id and number, its entries, the issue
// flag of the redemptions merged into them and the stock change. A bill
// whose redemptions another run flagged meanwhile, or whose stock does not
// cover it, is refused; a failed bill leaves nothing.
#include <vector>

#include "BillRecords.h"

namespace QelBusinessExchange {

class OtherOutBillWriter {
public:
    explicit OtherOutBillWriter(std::string props);

    // Writes the head with the rows whose FBillIndex is billIndex and sets
    // its FInterID and FBillNo; raises the error that failed the bill (and
    // logs its batch), leaving the head with 0 and "".
    void write(OtherOutBillHead& head, int32_t billIndex, const std::vector<GiftDetailRow>& rows);

    std::string batchText(const OtherOutBillHead& head, int32_t billIndex,
                          const std::vector<GiftDetailRow>& rows) const;

private:
    std::string props_;
};

}  // namespace QelBusinessExchange
