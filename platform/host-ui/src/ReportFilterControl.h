#pragma once
// The report-filter control ("Qel_GRFC.ReportFilter") that a report's
// filter form places on itself: the dialog's OK, Cancel and Reset, the
// lookup lists of the form's boxes, and the filter values this user last
// accepted for the report (kept in the host's user profile).
//
// The form adopts the control and handles its events (the names in
// brackets are raised as well, for forms that use them):
//   ResetControls         [FilterReset]        Reset: the form's own defaults
//   LoadControls(d)       [LoadFilterValues]   first activation, when values are stored
//   CollectControls(d)    [SaveFilterValues(k)] OK: the form writes its values into
//                                              d; k, a copy of d, is what the next
//                                              opening loads, where the form may
//                                              add what only that opening needs
//                                              (LoadFilterValues reads it back)
//   RequestLookup(box, ListNo&, Condition&, Extra)  [LookupRequest]
//                         a box's lookup: the form names the list (4 items,
//                         5 warehouses and branch shops, 8 suppliers, 47 POS
//                         terminals, 49 cashiers, 50 member cards, 51 card
//                         types); a list without a picker (713 brands) leaves
//                         the box as typed
//   CheckFilter(Cancel&)                       OK, first: the form refuses values
//                                              that go together wrongly (a
//                                              period that ends before it
//                                              begins), told; nothing is
//                                              collected or kept then
//   AcceptFilter(Cancel&) [FilterClosed(0)]    OK, after collecting
// After OK or Cancel the control hides the form, which ends its modal
// showing. Members: ReportID, FilterMode, GetFilterText(0), GetFilterDictionary.
// Script: "click VyxRptFilter OK|Cancel|Reset", "lookup VyxRptFilter <box>";
// a click of the form's cmdItem(i) looks up txtItem(i), and the form's
// buttons cmdFilterOK, cmdFilterCancel and cmdFilterReset, where it has
// them, are the dialog's OK, Cancel and Reset. The control is a container:
// the form places its frames of filter fields on it.
#include <cstdint>
#include <memory>
#include <string>

#include "lumo/Dictionary.h"
#include "ui/Control.h"

namespace hostui {

class ReportFilterControl : public ui::Control {
public:
    ReportFilterControl();
    const automation::ClassInfo& classInfo() const override;
    const ui::ScriptVerbs& scriptVerbs() const override;

    int32_t reportID() const { return reportId_; }
    void setReportID(int32_t id) { reportId_ = id; }
    int32_t filterMode() const { return filterMode_; }
    void setFilterMode(int32_t v) { filterMode_ = v; }
    std::string getFilterText(int32_t kind) const;
    std::shared_ptr<lumo::Dictionary> getFilterDictionary() const { return filter_; }

    // What the dialog's buttons and the lookup buttons do.
    void accept();
    void cancel();
    void reset();
    void lookup(int boxIndex);

    void formLoaded() override;
    bool isContainer() const override { return true; }

private:
    void loadStored();
    void store(const lumo::Dictionary& values);
    void closeForm();
    std::string profileFile() const { return "RptFilter" + std::to_string(reportId_); }

    int32_t reportId_ = 0;
    int32_t filterMode_ = 0;
    std::shared_ptr<lumo::Dictionary> filter_ = lumo::Dictionary::create();
    bool loadedStored_ = false;
    int activateCookie_ = 0;
    int lookupCookie_ = 0;
    bool buttonsBound_ = false;
};

void registerReportFilterControl();

}  // namespace hostui
