#pragma once
// How long any command of the process waits for another writer before it
// fails as busy (seconds): the setting "LockWaitSeconds" under
// HKCU\Software\Tessary\Retail\Host, a whole number from 1 to 3600, else 30.
// Every connection takes it when it is made, so that no read or save of any
// window waits longer, on a file or on a server.
#include <cstdint>

namespace ado {

int32_t lockWaitSetting();

}  // namespace ado
