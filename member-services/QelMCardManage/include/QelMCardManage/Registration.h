#pragma once
// Registers the classes of the library under their programmatic identifiers
// ("QelMCardManage.MCMaintain", "QelMCardManage.ConfigMaintain",
// "QelMCardManage.CheckMaintain") and the account set's database functions
// f_decrypt and f_encrypt. Calling it again changes nothing.

namespace QelMCardManage {

void registerClasses();

}  // namespace QelMCardManage
