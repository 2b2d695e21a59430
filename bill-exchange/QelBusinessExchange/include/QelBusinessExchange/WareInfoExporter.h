#pragma once
// The item price workbook window as the retail console opens it (function
// 20080210):
//
//     automation::CreateObject("QelBusinessExchange.WareInfoExporter")->call("Show");
//
// Show opens the window "零售资料导入" modally, whatever the inventory
// settings, and returns when it is closed: template, export of items with
// their units, barcodes and prices, and import of a filled workbook.
#include "automation/ClassInfo.h"

namespace QelBusinessExchange {

class WareInfoExporter : public automation::Object {
public:
    void Show();
    const automation::ClassInfo& classInfo() const override;
};

}  // namespace QelBusinessExchange
