#pragma once
// The conversion of a gift-redemption run, without its form: the
// unconverted redemptions of the range (FFlag 0) merged per warehouse, item
// and auxiliary property (and day), cut into bills of at most 500 rows and
// written one transaction per bill.
#include <functional>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "PosSelection.h"
#include "SaleBillRun.h"

namespace QelBusinessExchange {

class GiftBillRun {
public:
    using FailureReport = std::function<void(const OtherOutBillHead& head, const std::string& description)>;

    GiftBillRun(std::string props, PosRange range, int32_t customerId, int32_t departmentId);

    // The shortage list's query: demand per warehouse, item and auxiliary
    // property above its positive stock.
    std::string shortageSql() const;

    // Raises when the redemptions cannot be read, and when a bill fails for
    // a cause every later bill would meet (count.stopped; the error's
    // description is then the whole message for the clerk: how many bills
    // were made and why the rest were not). firstBillNo is the number of the
    // first bill written.
    void run(bool byDay, RunCount& count, std::string& firstBillNo, const FailureReport& onFailure);

private:
    std::string dateFilter(const std::string& alias) const;
    std::string props_;
    PosRange range_;
    int32_t customerId_;
    int32_t departmentId_;
};

}  // namespace QelBusinessExchange
