/*
 * Offers the report definitions of one group in a picker and keeps the chosen one as a
 * ReportObject. A caller sets GroupID, calls Show, then reads OK and Report.
 */
#include "hostui/ReportList.h"

#include <vector>

#include "host/ReportDefinitions.h"
#include "ui/Dialogs.h"

namespace hostui {

const automation::ClassInfo& ReportList::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ReportList>("Rpt", [](auto& c) {
        c.property("GroupID", &ReportList::groupID, &ReportList::setGroupID);
        c.property("rptType", &ReportList::rptType, &ReportList::setRptType);
        c.method("Show", &ReportList::show);
        c.property("OK", &ReportList::ok);
        c.property("Report", &ReportList::report);
    });
    return info;
}

void ReportList::show() {
    // Cleared first, so a cancelled showing does not leave the report of an earlier one.
    report_ = nullptr;
    std::vector<const host::ReportDefinition*> offered;
    ui::DialogRequest request;
    request.kind = ui::DialogKind::Picker;
    request.title = "报表列表";
    request.text = "请选择报表";
    for (const auto& d : host::reportDefinitions()) {
        if (d.groupId != groupId_) continue;
        // Grows in step with the choices, so a pick indexes it directly: with reports 3 and 7
        // offered, pick 1 is report 7.
        offered.push_back(&d);
        request.choices.push_back(std::to_string(d.id) + " " + d.name);
    }
    ui::DialogAnswer answer = ui::ShowDialog(request);
    if (answer.cancelled() || answer.picks.empty()) return;
    // A negative pick turns into a huge size_t and fails the range test below.
    size_t pick = static_cast<size_t>(answer.picks.front());
    if (pick < offered.size()) report_ = std::make_shared<host::ReportObject>(*offered[pick]);
}

}  // namespace hostui
