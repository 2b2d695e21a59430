#pragma once
// What both bill-generation forms ask before a run: the business dates in
// the current inventory period whose rows the run takes, the department and
// the customer. Each form keeps its last department and customer under a
// profile section of its own.
//
//   BillRunChoices choices_{"PosToOtherOut", txtPeriod, dtpStart, dtpEnd, cmbDept, customer_};
//   choices_.load();                   // the period, its first day to today, the last choices
//   if (!choices_.accepted()) return;  // the first refusal told, its box focused
//   GiftBillRun run(props, choices_.range(), customer_.customerId(), choices_.departmentId());
//   choices_.store();                  // as the form unloads
#include <cstdint>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "PosSelection.h"
#include "automation/Variant.h"
#include "modPublic.h"

namespace ui {
class ComboBox;
class DateTimePicker;
class TextBox;
}  // namespace ui

namespace QelBusinessExchange {

class CustomerBox;

class BillRunChoices {
public:
    BillRunChoices(const char* section, ui::TextBox& period, ui::DateTimePicker& start, ui::DateTimePicker& end,
                   ui::ComboBox& department, CustomerBox& customer);

    void load();
    // Refuses dates before the period or in the wrong order, and a run
    // without customer or department: the first refusal is told and its box
    // takes the focus.
    bool accepted() const;
    // Asked again once the clerk has confirmed the run: the customer may have
    // been deleted or disabled by another clerk while the question was up.
    // False, told as accepted() tells it, when it is no longer a customer.
    bool customerStillChosen() const;
    // From the start day to the end day, within the period.
    PosRange range() const;
    // -1 when none is chosen.
    int32_t departmentId() const;
    // Stores them, with the form's own choices, in one write.
    void store(const std::vector<UserProfileValue>& formsOwn = {}) const;

private:
    const char* section_;
    ui::TextBox& period_;
    ui::DateTimePicker& start_;
    ui::DateTimePicker& end_;
    ui::ComboBox& department_;
    CustomerBox& customer_;
    std::vector<IdNameEntry> departments_;
    automation::Date periodStart_{};
};

}  // namespace QelBusinessExchange
