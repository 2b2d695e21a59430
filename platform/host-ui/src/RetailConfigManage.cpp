/*
 * Gives callers one method, ShowRetailConfig, which opens the settings window modally over a newly
 * created configuration store, or shows a notice when no class is registered under the store's
 * ProgID.
 */
#include "hostui/RetailConfigManage.h"

#include "automation/Registry.h"
#include "frmRetailConfig.h"
#include "ui/Dialogs.h"

namespace hostui {

const automation::ClassInfo& RetailConfigManage::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<RetailConfigManage>(
        "RetailConfigManage", [](auto& c) { c.method("ShowRetailConfig", &RetailConfigManage::showRetailConfig); });
    return info;
}

void RetailConfigManage::showRetailConfig() {
    if (!automation::Registry::instance().contains(StoreProgId)) {
        ui::MsgBox(NotAvailableText, ui::vbOKOnly | ui::vbInformation, "信息提示");
        return;
    }
    auto form = std::make_shared<frmRetailConfig>(automation::CreateObject(StoreProgId));
    form->show(ui::vbModal);
    // The window's own OK and Cancel unload it; this covers a modal show that ends with the form
    // still loaded.
    if (form->isLoaded()) form->unload();
}

void registerRetailConfigManage() {
    automation::Registry::instance().addClass<RetailConfigManage>("QelRetailConfig.RetailConfigManage");
}

}  // namespace hostui
