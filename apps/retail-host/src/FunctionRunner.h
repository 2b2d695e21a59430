#pragma once
// Runs one of the console's functions the way the host's menu does: the
// console ("QelRetail.Application") gets CallFunc with a dictionary holding
// "FUNCID" and the host main object. Its forms run in the terminal front end
// (a person types the ui commands) or under a script.
#include <ostream>
#include <string>
#include <vector>

#include "ConsoleFunctions.h"
#include "Prompter.h"

namespace retailhost {

class FunctionRunner {
public:
    static constexpr const char* ConsoleProgId = "QelRetail.Application";

    // The programmatic identifiers a function needs that are not registered
    // (the console first); empty when it can run.
    static std::vector<std::string> missingComponents(const ConsoleFunction& f);

    // In the terminal; false when the input ended while the function ran.
    static bool runInTerminal(const ConsoleFunction& f, Prompter& prompter);
    // Under a script of ui commands; answers 0, or 1 when the script failed
    // (the failure is printed).
    static int runWithScript(int32_t functionId, const std::string& script, std::ostream& out);

private:
    static void callConsole(int32_t functionId);
};

}  // namespace retailhost
