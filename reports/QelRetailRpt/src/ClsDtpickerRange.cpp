/*
 * Keeps a pair of date pickers in order: neither date below a lowest date, and the begin not after
 * the end. attach connects both pickers, chooses the lowest date and corrects the pair once
 * without messages; after that each loss of focus checks it again, with messages.
 */
#include "ClsDtpickerRange.h"

#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "modRptFunctions.h"
#include "ui/DateTimePicker.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"
#include "vb/DateTime.h"

namespace QelRetailRpt {

namespace {
automation::Date systemMinimum() { return vb::DateSerial(2000, 1, 1); }
}  // namespace

ClsDtpickerRange::~ClsDtpickerRange() { detach(); }

// The handlers hold a bare this, so they must be cut before the object dies or takes another pair.
// Pickers are held weakly, and one already gone is skipped.
void ClsDtpickerRange::detach() {
    auto b = begin_.lock();
    auto e = end_.lock();
    if (b) b->events().disconnect(cookies_[0]), b->events().disconnect(cookies_[1]);
    if (e) e->events().disconnect(cookies_[2]), e->events().disconnect(cookies_[3]);
    for (int& c : cookies_) c = 0;
}

void ClsDtpickerRange::attach(ui::DateTimePicker& dtpB, ui::DateTimePicker& dtpE, std::string_view sRid,
                              bool bCheckSysMinDate) {
    detach();
    begin_ = dtpB.self<ui::DateTimePicker>();
    end_ = dtpE.self<ui::DateTimePicker>();
    // Validation only notes which picker was used last, so that focusBack can return to it; the
    // dates are checked when focus is lost.
    auto remember = [this](std::weak_ptr<ui::DateTimePicker> p) { return [this, p](bool&) { remembered_ = p; }; };
    cookies_[0] = dtpB.onValidate(remember(begin_));
    cookies_[1] = dtpB.onLostFocus([this] { DTPickerValidateAfterLostFocus(true); });
    cookies_[2] = dtpE.onValidate(remember(end_));
    cookies_[3] = dtpE.onLostFocus([this] { DTPickerValidateAfterLostFocus(true); });
    dateRule_ = GetRptDateRule(sRid);
    checkSysMin_ = bCheckSysMinDate;
    accountStart_ = systemMinimum();
    try {
        std::string first, last;
        GetStartPeriodDates(first, last);
        accountStart_ = automation::Variant(first).toDate();
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);  // the system's earliest date stands
    }
    remembered_.reset();
    // Date rule 1 goes before bCheckSysMinDate: the account's start date is then the limit
    // whatever the flag says.
    if (dateRule_ == 1) {
        minDate_ = accountStart_;
        minName_ = "账套启用日期";
    } else if (checkSysMin_) {
        minDate_ = systemMinimum();
        minName_ = "系统最小时间";
    } else {
        minDate_ = dtpB.minDate().toDate();
        minName_ = "控件最小时间";
    }
    active_ = true;
    // This needs minDate_ and active_ set. remembered_ was reset above, so the first check leaves
    // the focus alone.
    DTPickerValidateAfterLostFocus(false);
}

void ClsDtpickerRange::focusBack() {
    try {
        if (auto p = remembered_.lock()) p->setFocus();
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

bool ClsDtpickerRange::DTPickerValidateAfterLostFocus(bool blnShowMsg) {
    if (!active_) return true;
    bool valid = true;
    auto tell = [&](const std::string& text) {
        if (blnShowMsg) ui::MsgBox(GetLangText(text), ui::vbInformation);
    };
    try {
        auto b = begin_.lock();
        auto e = end_.lock();
        if (!b || !e) return true;
        const double lowest = minDate_.serial;
        const double begin = b->value().toDate().serial;
        const double end = e->value().toDate().serial;
        // With a lowest day of 100, begin 90 and end 95 both become 100, under one message instead
        // of two.
        if (begin < lowest && end < lowest) {
            tell(begin == end ? "[截至日期]不能小于" + minName_ + "。"
                              : "[起始日期]和[截至日期]都不能小于" + minName_ + "。");
            e->setValue(automation::Variant(minDate_));
            b->setValue(automation::Variant(minDate_));
            focusBack();
            return false;
        }
        if (begin < lowest) {
            tell("[起始日期]不能小于" + minName_ + "。");
            b->setValue(automation::Variant(minDate_));
            focusBack();
            valid = false;
        }
        // Also catches an end below the lowest date when the begin is valid: lowest 100, begin
        // 110, end 95 gives an end of 110. The values are read again because the begin may just
        // have been moved.
        if (e->value().toDate().serial < b->value().toDate().serial) {
            tell("[起始日期]不能大于[截至日期]。");
            e->setValue(b->value());
            focusBack();
            valid = false;
        }
    } catch (...) {
        // A picker without a date is not checked here: the report refuses its filter.
        automation::DropError(automation::Dropped::Probe);
    }
    return valid;
}

}  // namespace QelRetailRpt
