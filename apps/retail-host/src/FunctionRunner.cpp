#include "FunctionRunner.h"

#include "FormRun.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "lumo/Dictionary.h"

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
    return FormRun::inTerminal(prompter, [&] { callConsole(f.id); });
}

int FunctionRunner::runWithScript(int32_t functionId, const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [&] {
        callConsole(functionId);
        return 0;
    });
}

}  // namespace retailhost
