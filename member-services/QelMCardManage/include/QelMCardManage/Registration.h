#pragma once
// Registers the classes of the library under their programmatic identifiers
// ("QelMCardManage.MCMaintain") and the account set's database function
// f_decrypt. Calling it again changes nothing.

namespace QelMCardManage {

void registerClasses();

}  // namespace QelMCardManage
