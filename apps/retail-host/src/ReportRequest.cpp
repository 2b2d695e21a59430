/*
 * Turns a typed answer into a report and has the console open it. isReportRequest looks at the
 * prefix, reportOf resolves the id to an installed definition, and the two run methods hand
 * FormRun a call to openReport, so the console is created only when FormRun makes that call.
 */
#include "ReportRequest.h"

#include <algorithm>
#include <charconv>

#include "FormRun.h"
#include "FunctionAvailability.h"
#include "HostText.h"
#include "automation/CaseInsensitive.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "lumo/Dictionary.h"

namespace retailhost {

bool ReportRequest::isReportRequest(const std::string& answer) {
    return answer.size() >= 3 && automation::iequals(answer.substr(0, 3), "rpt");
}

const host::ReportDefinition* ReportRequest::reportOf(const std::string& answer, std::string& why) {
    // The prefix is dropped without being checked, so isReportRequest comes first. The min keeps
    // substr from throwing on an answer shorter than three characters.
    std::string id = answer.substr(std::min<size_t>(3, answer.size()));
    int32_t n = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    // from_chars alone would accept a minus sign, so rpt-5 is refused by this test. An id too
    // large for int32_t passes it, being all digits, and is refused through ec below.
    bool digits = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    const host::ReportDefinition* report =
        digits && ec == std::errc() && end == id.data() + id.size() ? host::findReportDefinition(n) : nullptr;
    if (!report) why = tr("没有这个报表: {}（l 列出报表）", {answer});
    return report;
}

void ReportRequest::list(std::ostream& out) {
    constexpr int ColumnWidth = 40;  // two reports a line in 80 columns
    out << tr("报表（rpt 加报表号，在报表窗口中打开）:") << '\n';
    auto reports = host::reportDefinitions();
    for (size_t i = 0; i < reports.size(); ++i) {
        std::string entry = "  rpt" + std::to_string(reports[i].id) + "  " + tr(reports[i].name);
        // With five reports, indexes 1, 3 and 4 end a line: the last entry does so even when it
        // stands alone.
        bool last = i % 2 == 1 || i + 1 == reports.size();
        out << (last ? entry + "\n" : paddedTo(entry, ColumnWidth));
    }
}

namespace {

// The console opens the report as the menu's "rpt10801" does.
void openReport(const host::ReportDefinition& report) {
    auto console = automation::CreateObject(ConsoleProgId);
    auto parameters = lumo::Dictionary::create();
    parameters->setItem("OTHERPARAM", "RPT" + std::to_string(report.id));
    console->call("CallFunc", automation::Variant(parameters), automation::Variant(host::HostSession::mainObject()));
}

}  // namespace

FormRun::Ran ReportRequest::runInTerminal(const host::ReportDefinition& report, Prompter& prompter) {
    return FormRun::inTerminal(
        prompter, hostEntry(EntryId::Report), [&] { openReport(report); }, std::to_string(report.id));
}

int ReportRequest::runWithScript(const host::ReportDefinition& report, const std::string& script, std::ostream& out) {
    return FormRun::withScript(
        script, out, hostEntry(EntryId::Report),
        [&] {
            openReport(report);
            return 0;
        },
        std::to_string(report.id));
}

}  // namespace retailhost
