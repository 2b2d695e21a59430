#pragma once
// The host's lookup form (LookupForm): menu entry "k" after login, or
// `retail-host run lookup --script FILE`. Looking up writes nothing.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class LookupScreen {
public:
    static constexpr const char* RunName = "lookup";

    // As windows or in the terminal, after its right.
    static FormRun::Ran runInTerminal(Prompter& prompter);
    // Under a script of ui commands: 0, or 1 when the script failed.
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
