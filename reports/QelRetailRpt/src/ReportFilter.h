#pragma once
// The filter dispatcher: picks the filter form of a report id in its
// catalogue (retail or member), shows it
// modally and hands its outcome back. Result ("OK", and "Error" when the
// form gave nothing usable) is the same dictionary for the dispatcher's
// life; Filter is the accepted form's own Result dictionary.
//
// While the form is open its keys come here first: Enter moves to the next
// field and is not typed; an apostrophe is never typed. Unloading the form
// empties "Error".
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/Dictionary.h"

namespace QelRetailRpt {

class RptFilterForm;
struct ReportCatalogue;

class ReportFilter {
public:
    explicit ReportFilter(const ReportCatalogue& catalogue);
    ~ReportFilter();
    ReportFilter(const ReportFilter&) = delete;
    ReportFilter& operator=(const ReportFilter&) = delete;

    // Shows the form of the id; an id without one returns at once. A
    // failure is shown with XWF.HandleError.
    void init();

    std::shared_ptr<lumo::Dictionary> filter() const { return filter_; }
    std::shared_ptr<lumo::Dictionary> result() const { return result_; }
    int16_t rptID() const { return rptId_; }
    void setRptID(int16_t id) { rptId_ = id; }
    bool showFilter() const { return showFilter_; }
    void setShowFilter(bool v) { showFilter_ = v; }

    // The form being shown (nullptr when none is held).
    std::shared_ptr<RptFilterForm> form() const { return form_; }

private:
    void holdForm(std::shared_ptr<RptFilterForm> form);
    void releaseForm();

    const ReportCatalogue& catalogue_;
    std::shared_ptr<lumo::Dictionary> result_;
    std::shared_ptr<lumo::Dictionary> filter_;
    int16_t rptId_ = 0;
    bool showFilter_ = false;
    std::shared_ptr<RptFilterForm> form_;
    std::vector<int> cookies_;
};

}  // namespace QelRetailRpt
