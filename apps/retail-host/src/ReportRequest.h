#pragma once
// A report asked for from the host's menu ("rpt10801"): the console gets
// CallFunc with "OTHERPARAM" set to "RPT" and the id, and opens the report
// in the host main object's report viewer. Only the ids of the installed
// reports are passed on: anything else is refused before the console is
// called, so it leaves no trace in the operation log.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"
#include "host/ReportDefinitions.h"

namespace retailhost {

class ReportRequest {
public:
    // "rpt" (any letter case) and more: the user means a report.
    static bool isReportRequest(const std::string& answer);
    // The installed report that an answer names ("rpt" and its id, nothing
    // else), or nullptr with the reason in `why`.
    static const host::ReportDefinition* reportOf(const std::string& answer, std::string& why);
    // The installed reports, two a line ("  rpt10801  零售流水").
    static void list(std::ostream& out);
    // As windows or in the terminal, after the report's right.
    static FormRun::Ran runInTerminal(const host::ReportDefinition& report, Prompter& prompter);
    // Driven by a script (retail-host run rpt10801 --script FILE); the exit code.
    static int runWithScript(const host::ReportDefinition& report, const std::string& script, std::ostream& out);
};

}  // namespace retailhost
