#pragma once
// Registers the account-control service's classes "Sorvin123.AcctMgr",
// "Sorvin123.clsAct", "Sorvin123.SystemInfo" and "Sorvin123.UserDictMgr".
//
// registerClasses(): each creation reads the setting "ServiceSocket"
// (ServiceSettings.h): when it names the local service's socket, the object
// is a client proxy of one living in that service; otherwise one of this
// process. A settings file that cannot be read fails the creation.
// registerInProcessClasses(): always the classes of this process (what the
// service itself hosts). Calling either again re-registers.
#include <string>
#include <vector>

namespace Sorvin123 {

void registerClasses();
void registerInProcessClasses();
// The four programmatic identifiers.
const std::vector<std::string>& hostedProgIds();

}  // namespace Sorvin123
