#include "QelMCardManage/Registration.h"

#include "MemberCardCodec/DecryptFunction.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/Registry.h"

namespace QelMCardManage {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<MCMaintain>("QelMCardManage.MCMaintain");
    MemberCardCodec::registerDecryptFunction();
}

}  // namespace QelMCardManage
