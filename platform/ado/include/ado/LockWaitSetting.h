#pragma once
// How long any command of the process waits for another writer before it
// fails as busy (seconds): the setting "LockWaitSeconds" under
// HKCU\Software\Tessary\Retail\Host, a whole number from 1 to 3600, else 30.
// Every connection takes it when it is made, so that no read or save of any
// window waits longer, on a file or on a server.
//
//     const ado::LockWait wait = ado::lockWaitSetting();
//     if (wait.refused) tell(*wait.refused);   // what was written, not used
//
// A value that is no such number (0, text, 2.5) is refused and 30 used: a
// wait of 0 would leave a command without a limit of its own waiting ten
// minutes. Nothing here throws: a damaged settings file is told where
// settings are read for their own sake, and the wait is 30 meanwhile.
#include <cstdint>
#include <optional>
#include <string>

namespace ado {

struct LockWait {
    int32_t seconds = 30;
    // The value written (a number in decimal digits) when it was refused.
    std::optional<std::string> refused;
};

LockWait lockWaitSetting();

}  // namespace ado
