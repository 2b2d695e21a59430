/*
 * Runs the gift form once the inventory check has passed, and publishes Show by name to late-bound
 * callers.
 */
#include "QelBusinessExchange/CreateOtherOutBill.h"

#include <memory>

#include "InventoryReady.h"
#include "frmCreateOtherOutBill.h"

namespace QelBusinessExchange {

void CreateOtherOutBill::Show() {
    if (!inventoryReady()) return;
    auto form = std::make_shared<frmCreateOtherOutBill>();
    form->Run();
    // Run may return with the form still loaded; it is then unloaded before the pointer goes.
    if (form->isLoaded()) form->unload();
}

const automation::ClassInfo& CreateOtherOutBill::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<CreateOtherOutBill>(
        "CreateOtherOutBill", [](auto& c) { c.method("Show", &CreateOtherOutBill::Show); });
    return info;
}

}  // namespace QelBusinessExchange
