#include "ReportRequest.h"

#include "FunctionRunner.h"
#include "automation/CaseInsensitive.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "host/ReportDefinitions.h"
#include "lumo/Dictionary.h"
#include "ui/Terminal.h"

namespace retailhost {

bool ReportRequest::isReportRequest(const std::string& answer) {
    return answer.size() > 3 && automation::iequals(answer.substr(0, 3), "rpt") &&
           std::isdigit(static_cast<unsigned char>(answer[3]));
}

void ReportRequest::list(std::ostream& out) {
    out << "Reports (rpt and the report id):\n";
    for (const auto& r : host::reportDefinitions()) out << "  rpt" << r.id << "  " << r.name << '\n';
}

bool ReportRequest::runInTerminal(const std::string& request, Prompter& prompter) {
    ui::runTerminal(prompter.in(), prompter.out(), [&] {
        auto console = automation::CreateObject(FunctionRunner::ConsoleProgId);
        auto parameters = lumo::Dictionary::create();
        parameters->setItem("OTHERPARAM", request);
        console->call("CallFunc", automation::Variant(parameters), automation::Variant(host::HostSession::mainObject()));
    });
    return !prompter.in().eof();
}

}  // namespace retailhost
