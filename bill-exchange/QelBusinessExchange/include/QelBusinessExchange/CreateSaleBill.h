#pragma once
// The POS sale-bill run as the retail console opens it (function 20080202):
//
//     automation::CreateObject("QelBusinessExchange.CreateSaleBill")->call("Show");
//
// Show refuses with a message when the inventory start period is not set or
// the inventory system is not initialised; otherwise it shows the form
// "零售流水生成销售出库单" modally and returns when it is closed.
#include "automation/ClassInfo.h"

namespace QelBusinessExchange {

class CreateSaleBill : public automation::Object {
public:
    void Show();
    const automation::ClassInfo& classInfo() const override;
};

}  // namespace QelBusinessExchange
