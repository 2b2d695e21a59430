#pragma once
// The host's record of this program's login to its shop's account set in
// the shop's account-control database (host/OpenLogins.h), so that the
// account-control service can tell that the account set is in use. A login
// that cannot be recorded does not stop the program. The record waits its
// turn behind another writer (it keeps the account set from being restored
// under the clerk); its removal at the end does not.
#include <string>

#include "ShopFolder.h"

namespace retailhost {

class OpenLoginRecord {
public:
    static void begin(const ShopSettings& settings, const std::string& userName);
    static void end();
};

}  // namespace retailhost
