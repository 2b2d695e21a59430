#pragma once
// The date-range pair of a filter form: two date pickers that are kept at
// or above a minimum date, the end never before the begin. The minimum is
// the account set's start date for the reports whose dates may not precede
// it (GetRptDateRule), else 2000-01-01 when asked for, else the begin
// picker's own MinDate. A picker left with a date outside the rules is
// corrected and the user told.
#include <memory>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace ui {
class DateTimePicker;
}

namespace QelRetailRpt {

class ClsDtpickerRange {
public:
    ClsDtpickerRange() = default;
    ~ClsDtpickerRange();
    ClsDtpickerRange(const ClsDtpickerRange&) = delete;
    ClsDtpickerRange& operator=(const ClsDtpickerRange&) = delete;

    void attach(ui::DateTimePicker& dtpB, ui::DateTimePicker& dtpE, std::string_view sRid,
                bool bCheckSysMinDate = false);
    // True when both dates were already valid; corrects them otherwise,
    // with a message when `blnShowMsg`.
    bool DTPickerValidateAfterLostFocus(bool blnShowMsg = false);

    automation::Date minimumDate() const { return minDate_; }
    const std::string& minimumName() const { return minName_; }

private:
    void detach();
    void focusBack();

    std::weak_ptr<ui::DateTimePicker> begin_, end_, remembered_;
    int cookies_[4] = {};
    int32_t dateRule_ = 0;
    bool checkSysMin_ = false;
    automation::Date accountStart_{};
    automation::Date minDate_{};
    std::string minName_;
    bool active_ = false;
};

}  // namespace QelRetailRpt
