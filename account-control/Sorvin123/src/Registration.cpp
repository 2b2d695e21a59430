#include "Sorvin123/Registration.h"

#include "Sorvin123/AcctMgr.h"
#include "Sorvin123/ClsAct.h"
#include "Sorvin123/ServiceSettings.h"
#include "Sorvin123/SystemInfo.h"
#include "Sorvin123/UserDictMgr.h"
#include "automation/Registry.h"
#include "remoting/RemoteObject.h"

namespace Sorvin123 {

const std::vector<std::string>& hostedProgIds() {
    static const std::vector<std::string> ids = {"Sorvin123.AcctMgr", "Sorvin123.clsAct", "Sorvin123.SystemInfo",
                                                 "Sorvin123.UserDictMgr"};
    return ids;
}

void registerInProcessClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<AcctMgr>("Sorvin123.AcctMgr");
    registry.addClass<ClsAct>("Sorvin123.clsAct");
    registry.addClass<SystemInfo>("Sorvin123.SystemInfo");
    registry.addClass<UserDictMgr>("Sorvin123.UserDictMgr");
}

void registerClasses() {
    std::string socket = serviceSocketSetting();
    if (socket.empty()) {
        registerInProcessClasses();
        return;
    }
    for (const auto& progId : hostedProgIds()) remoting::registerRemoteClass(progId, socket);
}

}  // namespace Sorvin123
