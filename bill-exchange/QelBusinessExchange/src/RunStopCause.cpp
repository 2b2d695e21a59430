#include "RunStopCause.h"

#include "columnrules/ScreenWording.h"
#include "host/FailureCauses.h"

namespace QelBusinessExchange {

namespace {

// The columns of the bills a run writes whose records the run's choices
// give, the same for every bill; each bill's own (items, units, stocks) are
// not among them.
struct RunChoice {
    const char* table;
    const char* column;
};
constexpr RunChoice kRunChoices[] = {
    {"ICStockBill", "FSupplyID"}, {"ICStockBill", "FDeptID"}, {"ICStockBill", "FSaleStyle"},
    {"ICStockBill", "FBillerID"}, {"ICSale", "FCustID"},      {"ICSale", "FDeptID"},
    {"ICSale", "FEmpID"},         {"ICSale", "FBillerID"},
};

}  // namespace

bool stopsTheRun(const automation::ErrorState& failure) {
    if (host::stopsEveryWrite(host::failureFactsOf(failure))) return true;
    const columnrules::Refusal gone{columnrules::Refusal::Kind::RecordGone};
    for (const auto& choice : kRunChoices)
        if (failure.description.find(columnrules::columnRefusalText(gone, choice.table, choice.column)) !=
            std::string::npos)
            return true;
    return false;
}

}  // namespace QelBusinessExchange
