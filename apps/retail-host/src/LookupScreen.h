#pragma once
// The host's lookup form (LookupForm): menu entry "k" after login, or
// `retail-host run lookup --script FILE`. Looking up writes nothing.
#include <ostream>
#include <string>

#include "Prompter.h"

namespace retailhost {

class LookupScreen {
public:
    static constexpr const char* RunName = "lookup";

    // In the terminal; false when the input ended while it ran.
    static bool runInTerminal(Prompter& prompter);
    // Under a script of ui commands: 0, or 1 when the script failed.
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
