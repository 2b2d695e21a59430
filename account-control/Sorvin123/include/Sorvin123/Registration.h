#pragma once
// Registers the account-control service's classes "Sorvin123.AcctMgr",
// "Sorvin123.clsAct", "Sorvin123.SystemInfo" and "Sorvin123.UserDictMgr".
//
// registerClasses(): when the setting "ServiceSocket" (ServiceSettings.h)
// names the local service's socket, the four identifiers make client
// proxies of objects living in that service; otherwise the classes of this
// process. registerInProcessClasses(): always the classes of this process
// (what the service itself hosts). Calling either again re-registers.
#include <string>
#include <vector>

namespace Sorvin123 {

void registerClasses();
void registerInProcessClasses();
// The four programmatic identifiers.
const std::vector<std::string>& hostedProgIds();

}  // namespace Sorvin123
