/*
 * Opens the sale-bill form only when the inventory check passes, and describes the class so that
 * Show can be called by name.
 */
#include "QelBusinessExchange/CreateSaleBill.h"

#include <memory>

#include "InventoryReady.h"
#include "frmCreateSaleBill.h"

namespace QelBusinessExchange {

void CreateSaleBill::Show() {
    if (!inventoryReady()) return;
    auto form = std::make_shared<frmCreateSaleBill>();
    form->Run();
    if (form->isLoaded()) form->unload();
}

const automation::ClassInfo& CreateSaleBill::classInfo() const {
    // Built on the first call and shared by all objects of the class.
    static const automation::ClassInfo info = automation::ClassInfo::build<CreateSaleBill>(
        "CreateSaleBill", [](auto& c) { c.method("Show", &CreateSaleBill::Show); });
    return info;
}

}  // namespace QelBusinessExchange
