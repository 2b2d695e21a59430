/*
 * Registers the component's class under its main name and a second one, and declares the cashier
 * window's txtPassWord as a password box.
 */
#include "QelLSBaseData/Registration.h"

#include "QelLSBaseData/BaseDataManage.h"
#include "automation/Registry.h"
#include "ui/PasswordBoxes.h"

namespace QelLSBaseData {

void registerClasses() {
    automation::Registry::instance().addClass<BaseDataManage>("QelLSBaseData.BaseDataManage",
                                                              {"ZarLSBaseData.BaseDataManage"});
    ui::declarePasswordBoxes("frmCashierEdit", {"txtPassWord"});
}

}  // namespace QelLSBaseData
