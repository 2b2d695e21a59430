#pragma once
// A report asked for from the host's menu ("rpt10801"): the console gets
// CallFunc with "OTHERPARAM" set to the text, and opens the report in the
// host main object's report viewer.
#include <ostream>
#include <string>

#include "Prompter.h"

namespace retailhost {

class ReportRequest {
public:
    // "rpt" (any letter case) followed by a report id.
    static bool isReportRequest(const std::string& answer);
    // The installed reports, one per line ("  rpt10801  零售流水").
    static void list(std::ostream& out);
    // In the terminal; false when the input ended while it ran.
    static bool runInTerminal(const std::string& request, Prompter& prompter);
};

}  // namespace retailhost
