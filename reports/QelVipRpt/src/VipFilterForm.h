#pragma once
// What the member filter forms share beyond the report-filter control and
// its boxes (QelRetailRpt::FilterControlForm): the control's report id and
// filter mode at load, the row labels lbl(i) and lines Line2(i), moving a
// row up when the branch row above it is hidden, the branch lookup's
// condition by the card-sharing role, and the text of a date picker.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "QelRetailRpt/FilterControlForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Line.h"

namespace QelVipRpt {

using QelRetailRpt::RptLookupRow;

class VipFilterForm : public QelRetailRpt::FilterControlForm {
public:
    VipFilterForm(std::string name, const char* caption);

protected:
    // The control learns the report id and shows the form's own filter page.
    void attachVipControl();
    // Moves the controls (both ends of a line) up by `twips`.
    static void moveUp(std::initializer_list<ui::Control*> controls, int twips);
    // The branch list: only head-office branches; without card sharing no
    // branch of trade type 1.
    static const char* branchCondition();
    // The lookups of the branch boxes 0 and 1 and the card boxes 2 and 3,
    // followed by the form's others.
    static std::vector<RptLookupRow> branchAndCardLookups(std::initializer_list<RptLookupRow> others);
    // At a branch the branch row is hidden and its boxes 0 and 1 hold the
    // branch's own number.
    void showOwnBranchAtABranch(const std::vector<ui::Control*>& branchRow);
    // The picker's value as "yyyy-mm-dd hh:mm:ss" (`pattern` otherwise).
    static std::string pickerText(const ui::DateTimePicker& picker, const char* pattern = "yyyy-mm-dd hh:mm:ss");
    static void showPickerAs(ui::DateTimePicker& picker, const char* pattern);
    // The item data of the chosen grouping; the first entry's when a loaded
    // scheme left none chosen (a grouping this shop does not offer).
    static int32_t chosenGrouping(const ui::ComboBox& combo);
};

// A member form over a period to the second (the sale lines, the gift
// redemptions, the top-ups): the period frame with its pickers above the
// frame of rows, and whatever the form adds below them.
class PeriodFilterForm : public VipFilterForm {
public:
    using VipFilterForm::VipFilterForm;

    ui::Frame& fraPeriod = add<ui::Frame>("fraPeriod");
    ui::DateTimePicker& DtpBDate = add<ui::DateTimePicker>("DtpBDate");
    ui::DateTimePicker& DtpEDate = add<ui::DateTimePicker>("DtpEDate");
    ui::Frame& fraItem = add<ui::Frame>("fraItem");

protected:
    // The pickers show the date and time; their caption "日期范围".
    void addPeriod();
    // Lays the form out, `rows` in the frame of rows and `below` (where
    // given) after it, and wires the control's events to the form's steps.
    void layOutPeriodForm(const automation::Callback<void(ui::FormLayout&)>& rows,
                          const automation::Callback<void(ui::FormLayout&)>& below = {});
};

void registerFrmFilter10901();
void registerFrmFilter10902();
void registerFrmFilter10903();
void registerFrmFilter10904();
void registerFrmFilter10905();
void registerFrmFilter10906();

}  // namespace QelVipRpt
