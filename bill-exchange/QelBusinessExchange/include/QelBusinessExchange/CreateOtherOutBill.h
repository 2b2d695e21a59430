#pragma once
// The gift-redemption issue run as the retail console opens it (function
// 20100109):
//
//     automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
//
// Show refuses like CreateSaleBill.Show; otherwise it shows the form
// "礼品兑换生成其他出库单" modally and returns when it is closed.
#include "automation/ClassInfo.h"

namespace QelBusinessExchange {

class CreateOtherOutBill : public automation::Object {
public:
    void Show();
    const automation::ClassInfo& classInfo() const override;
};

}  // namespace QelBusinessExchange
