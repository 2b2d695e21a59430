/*
 * Enters the maintenance classes in the automation registry and has the card codec add its two
 * functions. Callers create the classes by these exact texts, as ExecMCQuery does with MCMaintain,
 * so a name changed here must change there too.
 */
#include "QelMCardManage/Registration.h"

#include "MemberCardCodec/DecryptFunction.h"
#include "MemberCardCodec/EncryptFunction.h"
#include "QelMCardManage/CheckMaintain.h"
#include "QelMCardManage/ConfigMaintain.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/Registry.h"

namespace QelMCardManage {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<MCMaintain>("QelMCardManage.MCMaintain");
    registry.addClass<ConfigMaintain>("QelMCardManage.ConfigMaintain");
    registry.addClass<CheckMaintain>("QelMCardManage.CheckMaintain");
    MemberCardCodec::registerDecryptFunction();
    MemberCardCodec::registerEncryptFunction();
}

}  // namespace QelMCardManage
