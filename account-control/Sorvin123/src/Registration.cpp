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

namespace {

// The setting is read when an object is made, so that it takes effect
// without a restart and a settings file that cannot be read fails the
// creation that needs it, not the program's start.
template <class T>
void registerEither(const char* progId) {
    automation::Registry::instance().add(progId, [progId]() -> automation::ObjectPtr {
        std::string socket = serviceSocketSetting();
        if (!socket.empty()) return remoting::RemoteObject::create(socket, progId);
        return std::make_shared<T>();
    });
}

}  // namespace

void registerClasses() {
    registerEither<AcctMgr>("Sorvin123.AcctMgr");
    registerEither<ClsAct>("Sorvin123.clsAct");
    registerEither<SystemInfo>("Sorvin123.SystemInfo");
    registerEither<UserDictMgr>("Sorvin123.UserDictMgr");
}

}  // namespace Sorvin123
