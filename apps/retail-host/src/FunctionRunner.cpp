#include "FunctionRunner.h"

#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "lumo/Dictionary.h"
#include "ui/Application.h"
#include "ui/ScriptDriver.h"
#include "ui/Terminal.h"

namespace retailhost {

std::vector<std::string> FunctionRunner::missingComponents(const ConsoleFunction& f) {
    auto& registry = automation::Registry::instance();
    std::vector<std::string> missing;
    if (!registry.contains(ConsoleProgId)) missing.emplace_back(ConsoleProgId);
    std::string needed = neededProgId(f);
    if (!needed.empty() && !registry.contains(needed)) missing.push_back(needed);
    return missing;
}

void FunctionRunner::callConsole(int32_t functionId) {
    auto console = automation::CreateObject(ConsoleProgId);
    auto parameters = lumo::Dictionary::create();
    parameters->setItem("FUNCID", functionId);
    console->call("CallFunc", automation::Variant(parameters), automation::Variant(host::HostSession::mainObject()));
}

bool FunctionRunner::runInTerminal(const ConsoleFunction& f, Prompter& prompter) {
    prompter.out() << "（输入界面命令操作窗体，help 列出命令）\n";
    ui::runTerminal(prompter.in(), prompter.out(), [&] { callConsole(f.id); });
    return !prompter.in().eof();
}

int FunctionRunner::runWithScript(int32_t functionId, const std::string& script, std::ostream& out) {
    ui::ScriptDriver driver;
    driver.append(script);
    ui::Driver* previous = ui::app().driver();
    ui::app().setDriver(&driver);
    int rc = 0;
    try {
        callConsole(functionId);
        while (driver.remaining() > 0) driver.step();
    } catch (const ui::ScriptFailure& e) {
        out << "!! " << e.what() << '\n';
        rc = 1;
    }
    out << driver.transcript();
    ui::app().reset();
    ui::app().setDriver(previous);
    return rc;
}

}  // namespace retailhost
