#pragma once
// The host's inventory tools (ToolsForm): menu entry "tools" after login,
// or `retail-host run tools --script FILE`.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class ToolsScreen {
public:
    static constexpr const char* RunName = "tools";
    static constexpr const char* MenuKey = "tools";

    static FormRun::Ran runInTerminal(Prompter& prompter);
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
