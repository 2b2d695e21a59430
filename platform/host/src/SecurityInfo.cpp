/*
 * Lets clients ask whether the user of a login string may perform an action on an object, and
 * which bill view mode a user has. Each call opens the account set named by the login string and
 * leaves the decision to a RightsTable on it.
 */
#include "host/SecurityInfo.h"

#include "ado/Connection.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostErrors.h"
#include "host/LoginProperties.h"
#include "host/NoticeGlobal.h"
#include "host/RightsTable.h"

namespace host {

// Object 3/42 with access 4 and source "X" ends in "(权限对象 3/42，权限 4，X)"; an empty source drops the
// last part.
std::string SecurityInfo::refusalText(int32_t objectType, int32_t objectId, int32_t desiredAccess,
                                      const std::string& source) {
    std::string text = "对不起，您没有执行此操作的权限，请与系统管理员联系！";
    text += "\n(权限对象 " + std::to_string(objectType) + "/" + std::to_string(objectId) + "，权限 " +
            std::to_string(desiredAccess);
    if (!source.empty()) text += "，" + source;
    text += ")";
    return text;
}

bool SecurityInfo::accessCheck(const std::string& propsString, int32_t objectType, int32_t objectId,
                               int32_t desiredAccess, std::optional<bool> show, std::optional<std::string> source) {
    int32_t userId = LoginProperties::parse(propsString).userId();
    auto db = AccountSet::open(propsString);
    RightsTable rights(*db);
    auto user = rights.findUser(userId);
    // An unknown user is an error, not a plain refusal, so callers must expect a raise besides
    // false.
    if (!user)
        automation::raise(errors::LoginFailed, "QelBasqBase.SecurityInfo.AccessCheck",
                          "The user " + std::to_string(userId) + " is not a user of this account set.");
    // The forbidden flag is tested here as well because allows is true for a desired access of 0
    // whatever the mask.
    bool allowed = !user->forbidden && rights.allows(userId, objectType, objectId, desiredAccess);
    // The message appears only when the caller passes show as true; left out, the refusal is
    // silent.
    if (!allowed && show.value_or(false)) {
        NoticeGlobal::instance()->showInformation(refusalText(objectType, objectId, desiredAccess, source.value_or("")),
                                                  RefusalTitle);
    }
    return allowed;
}

int32_t SecurityInfo::getUserGroupRight(const std::string& propsString, int32_t userNumber) {
    // The login string only selects the account set; the mode is that of userNumber, who may be
    // another user.
    auto db = AccountSet::open(propsString);
    return RightsTable(*db).billViewMode(userNumber);
}

const automation::ClassInfo& SecurityInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<SecurityInfo>("SecurityInfo", [](auto& c) {
        c.method("AccessCheck", &SecurityInfo::accessCheck);
        c.method("GetUserGroupRight", &SecurityInfo::getUserGroupRight);
    });
    return info;
}

void registerSecurityInfo() { automation::Registry::instance().addClass<SecurityInfo>("QelBasqBase.SecurityInfo"); }

}  // namespace host
