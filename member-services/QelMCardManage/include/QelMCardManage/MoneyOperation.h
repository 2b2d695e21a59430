#pragma once
// A money operation of the card windows (a top-up, a conversion of points,
// points awarded, deducted, redeemed or cleared, a gift offer saved with
// them): the batch and the row of the operation log that records it.
// MCMaintain::saveMoneyOperation writes both in one transaction, so that no
// money moves without its log row.
//
//   QelMCardManage::MoneyOperation save{batch, "储值管理---会员卡充值"};
//   tier->saveMoneyOperation(GetPropsString(), save);
#include <cstdint>
#include <string>

namespace QelMCardManage {

struct MoneyOperation {
    std::string batch;    // the statements (StoredValueBatch, PointBatch, GiftOfferBatch)
    std::string logText;  // the description of its "MCM0001" log row
    int16_t logType = 1;
};

}  // namespace QelMCardManage
