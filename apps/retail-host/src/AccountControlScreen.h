#pragma once
// The host's account-control screen (AccountControlForm): menu entry "a"
// after login, or `retail-host run acctctl --script FILE`.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class AccountControlScreen {
public:
    static constexpr const char* RunName = "acctctl";
    static constexpr const char* MenuKey = "a";
    static constexpr const char* Title = "账套管理";

    // As windows or in the terminal, after its right.
    static FormRun::Ran runInTerminal(Prompter& prompter);
    // Under a script of ui commands: 0, or 1 when the script failed.
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
