#pragma once
// Runs one of the console's functions the way the host's menu does: the
// console ("QelRetail.Application") gets CallFunc with a dictionary holding
// "FUNCID" and the host main object. Its forms run in the terminal front end
// (a person types the ui commands) or under a script.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"
#include "QelRetail/ConsoleFunctions.h"

namespace retailhost {

class FunctionRunner {
public:
    // As windows or in the terminal (the console checks the function's right).
    static FormRun::Ran runInTerminal(const QelRetail::ConsoleFunction& f, Prompter& prompter);
    // Under a script of ui commands; answers 0, or 1 when the script failed
    // (the failure is printed).
    static int runWithScript(int32_t functionId, const std::string& script, std::ostream& out);
    // Says why a function that is not installed cannot run: what is missing.
    static void sayNotInstalled(const QelRetail::ConsoleFunction& f, const std::vector<std::string>& missing,
                                std::ostream& out);

private:
    static void callConsole(int32_t functionId);
};

}  // namespace retailhost
