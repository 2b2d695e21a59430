/*
 * Answers the request to show the retail settings. When StoreProgId is registered it records a
 * form request with HostScreens, otherwise it tells the user that the function is not available.
 */
#include "host/RetailConfigManage.h"

#include "automation/Registry.h"
#include "host/HostScreens.h"
#include "ui/Dialogs.h"

namespace host {

const automation::ClassInfo& RetailConfigManage::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<RetailConfigManage>(
        "RetailConfigManage", [](auto& c) { c.method("ShowRetailConfig", &RetailConfigManage::showRetailConfig); });
    return info;
}

void RetailConfigManage::showRetailConfig() {
    // The registry is asked on each call, so a class registered later is taken into account.
    if (automation::Registry::instance().contains(StoreProgId)) {
        // The configuration window itself is the host's; record the request.
        HostScreens::record({"form", "QelRetailConfig.RetailConfigManage", "零售参数设置"}, true);
        return;
    }
    ui::MsgBox(NotAvailableText, ui::vbOKOnly | ui::vbInformation, "信息提示");
}

void registerRetailConfigManage() {
    automation::Registry::instance().addClass<RetailConfigManage>("QelRetailConfig.RetailConfigManage");
}

}  // namespace host
