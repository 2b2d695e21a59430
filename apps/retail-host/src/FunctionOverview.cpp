/*
 * Prints the console's functions as a numbered list with a note on those that cannot simply run,
 * followed by the item price entry and the reports. The short list and the overview share one
 * printing routine; the overview adds each function's action and ends with the components still
 * missing.
 */
#include "FunctionOverview.h"

#include <algorithm>
#include <set>
#include <string>

#include "FunctionAvailability.h"
#include "HostText.h"
#include "QelRetail/ConsoleFunctions.h"
#include "ReportRequest.h"
#include "ui/Printing.h"

namespace retailhost {
namespace {

constexpr int ScreenWidth = 80;
// "  nn  20080100  ": the list number and the function number.
constexpr int NumbersWidth = 16;

// Pads on the left: 7 in width 2 becomes " 7". A longer number is kept whole, since the padding
// never goes below zero.
std::string number(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(s.size()))), ' ') + s;
}

void printList(std::ostream& out, const automation::Registry& registry, bool withActions) {
    auto functions = QelRetail::consoleFunctions();
    std::vector<std::string> captions, states;
    int captionWidth = 0, stateWidth = 0;
    for (const auto& f : functions) {
        captions.push_back(tr(f.caption));
        states.push_back(availabilityText(functionStatus(f, registry).availability));
        captionWidth = std::max(captionWidth, ui::displayWidth(captions.back()));
        stateWidth = std::max(stateWidth, ui::displayWidth(states.back()));
    }
    // Caps the caption column so that numbers, gap and the widest state fit the screen: with a
    // state 20 wide, 80 - 16 - 2 - 20 leaves 42.
    captionWidth = std::min(captionWidth, ScreenWidth - NumbersWidth - 2 - stateWidth);
    out << tr("零售控制台的功能（序号、功能号、名称；未注明的可以使用）:") << '\n';
    for (size_t i = 0; i < functions.size(); ++i) {
        std::string line = functionNumbers(i) +
                           (states[i].empty() ? captions[i] : paddedTo(captions[i], captionWidth) + "  " + states[i]);
        out << line << '\n';
        if (withActions) out << "                " << QelRetail::describeAction(functions[i]) << '\n';
    }
    out << "   i            " << tr("物料零售资料：条形码和价格（按编号、名称或条形码查找物料）") << '\n';
    ReportRequest::list(out);
}

}  // namespace

// `index` counts from zero and must lie within consoleFunctions(); the number shown is one higher.
std::string functionNumbers(size_t index) {
    return "  " + number(static_cast<int>(index + 1), 2) + "  " +
           std::to_string(QelRetail::consoleFunctions()[index].funcId) + "  ";
}

void printFunctionList(std::ostream& out, const automation::Registry& registry) { printList(out, registry, false); }

void printFunctionOverview(std::ostream& out, const automation::Registry& registry) {
    printList(out, registry, true);
    // Several functions can lack the same component; the set names it once, in sorted order.
    std::set<std::string> missing;
    for (const auto& f : QelRetail::consoleFunctions())
        for (const auto& id : functionStatus(f, registry).missing) missing.insert(id);
    out << '\n';
    if (missing.empty()) {
        out << tr("零售控制台调用的组件都已安装。") << '\n';
        return;
    }
    out << tr("尚未安装:") << '\n';
    for (const auto& id : missing) out << "  " << id << '\n';
}

}  // namespace retailhost
