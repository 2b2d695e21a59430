/*
 * Carries the clerk's choices from the stored profile into the form's controls and from there to a
 * run. Loading sets the dates, department and customer; the checks then read the controls afresh,
 * so what counts is what the form shows at that moment. The start of the period read by load() is
 * kept, because both the date check and the range depend on it; load() must therefore come first.
 */
#include "BillRunChoices.h"

#include "ComboLists.h"
#include "CustomerBox.h"
#include "RunFormSupport.h"
#include "modPublic.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/TextBox.h"
#include "vb/DateTime.h"
#include "vb/Numbers.h"

namespace QelBusinessExchange {

BillRunChoices::BillRunChoices(const char* section, ui::TextBox& period, ui::DateTimePicker& start,
                               ui::DateTimePicker& end, ui::ComboBox& department, CustomerBox& customer)
    : section_(section), period_(period), start_(start), end_(end), department_(department), customer_(customer) {}

void BillRunChoices::load() {
    const CurrentPeriod period = readCurrentPeriod();
    period_.setText(period.caption);
    // Without a period start, periodStart_ keeps its default and the start box is left as it was.
    if (!period.start.isEmptyOrNull()) {
        periodStart_ = dayOf(period.start);
        start_.setValue(automation::Variant(periodStart_));
    }
    if (!period.now.empty()) end_.setValue(automation::Variant(automation::Variant(period.now).toDate()));
    FillCombo(departments_, department_, "Select FItemID,FName From t_Department Where FDeleted=0 Order By FName",
              false);
    std::string dept = LoadUserProfile(0, section_, "Department", "0");
    // A stored department that is no longer in the list selects nothing, so accepted() will ask
    // for one.
    if (!dept.empty()) SelectComboByID(static_cast<int32_t>(vb::Val(dept)), department_, departments_);
    customer_.load(LoadUserProfile(0, section_, "Customer", "0"));
}

bool BillRunChoices::accepted() const {
    if (dayOf(start_.value()).serial < periodStart_.serial)
        return refuse("起始日期必须为期间起始日期(" + day(automation::Variant(periodStart_)) + ")之后的日期！", start_);
    if (dayOf(end_.value()).serial < dayOf(start_.value()).serial) return refuse("截止日期不能小于起始日期！", end_);
    // The customer the box shows, whether picked or typed.
    if (!customerStillChosen()) return false;
    if (department_.listIndex() < 0) return refuse("请选择部门！", department_);
    return true;
}

bool BillRunChoices::customerStillChosen() const {
    // Resolves the text again first, so that the answer rests on the current records and not on an
    // earlier choice.
    customer_.takeTyped();
    if (customer_.chosen()) return true;
    return refuse(customer_.refusal().empty() ? std::string("请选择客户！") : customer_.refusal(), customer_.box());
}

PosRange BillRunChoices::range() const {
    // The second value is the day after the chosen end: an end of 31 March gives 1 April. The
    // third is empty when no period start was loaded.
    return {day(start_.value()), day(automation::Variant(vb::DateAdd("d", 1, dayOf(end_.value())))),
            periodStart_.serial != 0 ? day(automation::Variant(periodStart_)) : std::string()};
}

int32_t BillRunChoices::departmentId() const { return selectedId(department_, departments_); }

void BillRunChoices::store(const std::vector<UserProfileValue>& formsOwn) const {
    std::vector<UserProfileValue> values;
    if (!customer_.tagText().empty()) values.push_back({section_, "Customer", std::to_string(customer_.customerId())});
    // With no department selected the id is -1 and no department value is written.
    if (int32_t id = departmentId(); id >= 0) values.push_back({section_, "Department", std::to_string(id)});
    values.insert(values.end(), formsOwn.begin(), formsOwn.end());
    SaveUserProfiles(0, values);
}

}  // namespace QelBusinessExchange
