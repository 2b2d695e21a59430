/*
 * Makes the settings store creatable by its prog id, registering the member-card classes first.
 */
#include "QelMRetailConfig/Registration.h"

#include "QelMCardManage/Registration.h"
#include "QelMRetailConfig/RetailConfigMaintain.h"
#include "automation/Registry.h"

namespace QelMRetailConfig {

void registerClasses() {
    QelMCardManage::registerClasses();
    automation::Registry::instance().addClass<RetailConfigMaintain>("QelMRetailConfig.RetailConfigMaintain");
}

}  // namespace QelMRetailConfig
