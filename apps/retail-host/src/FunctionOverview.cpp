#include "FunctionOverview.h"

#include <iomanip>
#include <set>
#include <string>

#include "ConsoleFunctions.h"

namespace retailhost {

namespace {

// The identifier a function needs registered, or empty for outside programs.
std::string neededProgId(const ConsoleFunction& f) {
    switch (f.kind) {
        case ActionKind::Bill: return BillServiceProgId;
        case ActionKind::Component: return f.progId;
        case ActionKind::Program: return {};
    }
    return {};
}

}  // namespace

void printFunctionOverview(std::ostream& out, const automation::Registry& registry) {
    out << "Retail host: no account set is open yet.\n\n";
    out << "Console functions (FUNCID, name, what it opens):\n";
    std::set<std::string> missing;
    for (const auto& f : consoleFunctions()) {
        std::string needed = neededProgId(f);
        bool ready = needed.empty() || registry.contains(needed);
        if (!ready) missing.insert(needed);
        out << "  " << f.id << "  " << std::left << std::setw(42) << f.name << describeAction(f);
        if (f.kind == ActionKind::Program) out << "  [outside program]";
        else if (!ready) out << "  [not built yet]";
        out << '\n';
    }
    out << '\n';
    if (missing.empty()) {
        out << "Every component the console calls is built.\n";
        return;
    }
    out << "Not built yet:\n";
    for (const auto& id : missing) out << "  " << id << '\n';
}

}  // namespace retailhost
