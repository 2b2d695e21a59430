#pragma once
// The settings of the account-control service (in the settings store that
// stands in for the registry, key kServiceKey):
//
//   "CompanyPasswordKey"  the text put in front of every company password
//                         before it is coded into t_ad_Company.FPassWord;
//                         `retail-host init` writes it. Without it company
//                         passwords are refused.
//   "ServiceSocket"       the path of the local service's socket
//                         (`retail-host acctctl-service`). When it is set,
//                         Sorvin123::registerClasses() makes the four
//                         programmatic identifiers reach that service
//                         instead of classes in this process.
#include <string>

namespace Sorvin123 {

inline constexpr const char* kServiceKey = "HKLM\\SOFTWARE\\Tessary\\Sorvin123";
inline constexpr const char* kCompanyPasswordKeyValue = "CompanyPasswordKey";
inline constexpr const char* kServiceSocketValue = "ServiceSocket";

// The value the catalogue's stored passwords are coded with.
inline constexpr const char* kCompanyPasswordKey = "%Qz#71!pwmK*rt@u&9x";

// Writes the company password key unless one is set (retail-host init).
void ensureCompanyPasswordKey();
// The socket named by "ServiceSocket", empty when none is.
std::string serviceSocketSetting();
// Where the service listens when no setting names a socket:
// $XDG_RUNTIME_DIR/retail-member/acctctl.sock, else
// /tmp/retail-member-<uid>/acctctl.sock.
std::string defaultServiceSocket();

}  // namespace Sorvin123
