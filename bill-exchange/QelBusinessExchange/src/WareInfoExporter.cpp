/*
 * Gives automation callers a Show method that opens the sale info export form and, once ShowMe
 * returns, unloads it if it is still loaded.
 */
#include "QelBusinessExchange/WareInfoExporter.h"

#include <memory>

#include "frmSaleInfoExport.h"

namespace QelBusinessExchange {

void WareInfoExporter::Show() {
    auto form = std::make_shared<frmSaleInfoExport>();
    form->ShowMe();
    if (form->isLoaded()) form->unload();
}

const automation::ClassInfo& WareInfoExporter::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<WareInfoExporter>(
        "WareInfoExporter", [](auto& c) { c.method("Show", &WareInfoExporter::Show); });
    return info;
}

}  // namespace QelBusinessExchange
