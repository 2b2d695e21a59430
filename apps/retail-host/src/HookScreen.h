#pragma once
// The host's invoice hooking screen (HookForm): menu entry "hook" after
// login, or `retail-host run hook --script FILE`.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class HookScreen {
public:
    static constexpr const char* RunName = "hook";
    static constexpr const char* MenuKey = "hook";
    static constexpr const char* Title = "发票钩稽";

    static FormRun::Ran runInTerminal(Prompter& prompter);
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
