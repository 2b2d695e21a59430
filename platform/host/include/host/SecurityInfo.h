#pragma once
// The host security service ("QelBasqBase.SecurityInfo"), answering from
// the account set's rights table (see RightsTable.h).
//
//   AccessCheck(PropsString, ObjectType, ObjectID, DesiredAccess, [Show], [Source]) -> Boolean
//       True when the logged-in user holds every desired access bit on the
//       object. A refusal with Show True tells the user once, through the
//       dialog host; with Show False it shows nothing. A login that names no
//       user of the account set raises 0x80040E4D.
//   GetUserGroupRight(PropsString, UserNumber) -> Long
//       which bills the user sees in bill lists: 0 all, 1 those of the
//       user's groups, 2 only the user's own.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class SecurityInfo : public automation::Object {
public:
    static constexpr const char* RefusalTitle = "信息提示";

    bool accessCheck(const std::string& propsString, int32_t objectType, int32_t objectId, int32_t desiredAccess,
                     std::optional<bool> show, std::optional<std::string> source);
    int32_t getUserGroupRight(const std::string& propsString, int32_t userNumber);

    // The text shown for a refusal.
    static std::string refusalText(int32_t objectType, int32_t objectId, int32_t desiredAccess,
                                   const std::string& source);

    const automation::ClassInfo& classInfo() const override;
};

void registerSecurityInfo();

}  // namespace host
