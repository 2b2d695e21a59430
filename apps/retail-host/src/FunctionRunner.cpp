/*
 * Starts a console function through a single call, CallFunc on the console object, and leaves the
 * front end to FormRun. Both public runs wrap callConsole in a closure, so the console is created
 * only when FormRun invokes it, and they hand FormRun the function number again as text.
 */
#include "FunctionRunner.h"

#include "FormRun.h"
#include "FunctionAvailability.h"
#include "HostText.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "lumo/Dictionary.h"

namespace retailhost {

void FunctionRunner::callConsole(int32_t functionId) {
    auto console = automation::CreateObject(ConsoleProgId);
    auto parameters = lumo::Dictionary::create();
    parameters->setItem("FUNCID", functionId);
    console->call("CallFunc", automation::Variant(parameters), automation::Variant(host::HostSession::mainObject()));
}

FormRun::Ran FunctionRunner::runInTerminal(const QelRetail::ConsoleFunction& f, Prompter& prompter) {
    return FormRun::inTerminal(
        prompter, hostEntry(EntryId::Function), [&] { callConsole(f.funcId); }, std::to_string(f.funcId));
}

int FunctionRunner::runWithScript(int32_t functionId, const std::string& script, std::ostream& out) {
    return FormRun::withScript(
        script, out, hostEntry(EntryId::Function),
        [&] {
            // callConsole answers nothing, so the closure gives 0 once the call returns; an
            // exception from the console leaves the closure and is withScript's to handle.
            callConsole(functionId);
            return 0;
        },
        std::to_string(functionId));
}

void FunctionRunner::sayNotInstalled(const QelRetail::ConsoleFunction& f, const std::vector<std::string>& missing,
                                     std::ostream& out) {
    out << tr("{} {}: 以下组件尚未安装，暂时不能打开:", {std::to_string(f.funcId), tr(f.caption)}) << '\n';
    for (const auto& id : missing) out << "  " << id << '\n';
}

}  // namespace retailhost
