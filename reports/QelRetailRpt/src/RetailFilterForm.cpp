/*
 * Sets up the two period pickers of the retail filter forms and turns a picker's value into text.
 */
#include "RetailFilterForm.h"

#include "RptModule.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace QelRetailRpt {

RetailFilterForm::RetailFilterForm(std::string name, const char* controlName)
    : FilterControlForm(std::move(name), controlName) {
    // The period is typed to the second; a new form shows today.
    setPickerFormat("yyyy-MM-dd HH:mm:ss");
    const automation::Date today = vb::Today();
    DtpBDate.setValue(automation::Variant(today));
    // A date serial counts days, so 86399/86400 adds 23:59:59 and the default period ends in
    // today's last second.
    DtpEDate.setValue(automation::Variant(automation::Date{today.serial + (86399.0 / 86400.0)}));
}

void RetailFilterForm::setPickerFormat(const char* pattern) {
    for (ui::DateTimePicker* picker : {&DtpBDate, &DtpEDate}) {
        picker->setFormat(3);
        picker->setCustomFormat(pattern);
    }
}

std::string RetailFilterForm::dateText(const ui::DateTimePicker& picker) {
    // In this pattern "mm" after "hh" means minutes, unlike the pickers' own pattern, where months
    // are "MM".
    return vb::Format(picker.value(), "yyyy-mm-dd hh:mm:ss");
}

}  // namespace QelRetailRpt
