#pragma once
// Registers RetailConfigMaintain under "QelMRetailConfig.RetailConfigMaintain"
// and the member-card classes whose module procedures it uses. Calling it
// again changes nothing.

namespace QelMRetailConfig {

void registerClasses();

}  // namespace QelMRetailConfig
