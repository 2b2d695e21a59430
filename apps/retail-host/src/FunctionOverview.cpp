#include "FunctionOverview.h"

#include <iomanip>
#include <set>
#include <string>

#include "ConsoleFunctions.h"
#include "ReportRequest.h"

namespace retailhost {

void printFunctionOverview(std::ostream& out, const automation::Registry& registry) {
    out << "Console functions (number, FUNCID, name, what it opens):\n";
    std::set<std::string> missing;
    const bool consoleBuilt = registry.contains("QelRetail.Application");
    if (!consoleBuilt) missing.insert("QelRetail.Application");
    int index = 0;
    for (const auto& f : consoleFunctions()) {
        std::string needed = neededProgId(f);
        bool ready = needed.empty() || registry.contains(needed);
        if (!ready) missing.insert(needed);
        out << "  " << std::right << std::setw(2) << ++index << "  " << f.id << "  " << std::left << std::setw(42)
            << f.name << describeAction(f);
        if (f.kind == ActionKind::Program) out << "  [outside program]";
        else if (!ready) out << "  [not built yet]";
        out << '\n';
    }
    out << "   i  item prices                               QelRetailItem.Application.ShowForm (by item number)\n";
    ReportRequest::list(out);
    out << '\n';
    if (missing.empty()) {
        out << "Every component the console calls is built.\n";
        return;
    }
    out << "Not built yet:\n";
    for (const auto& id : missing) out << "  " << id << '\n';
}

}  // namespace retailhost
