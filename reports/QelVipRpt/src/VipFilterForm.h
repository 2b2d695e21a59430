#pragma once
// What the member filter forms share beyond the report-filter control and
// its boxes (QelRetailRpt::FilterControlForm): the control's report id and
// filter mode at load, the row labels lbl(i) and lines Line2(i), moving a
// row up when the branch row above it is hidden, the branch lookup's
// condition by the card-sharing role, and the text of a date picker.
#include <cstdint>
#include <initializer_list>
#include <string>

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
    // The picker's value as "yyyy-mm-dd hh:mm:ss" (`pattern` otherwise).
    static std::string pickerText(const ui::DateTimePicker& picker, const char* pattern = "yyyy-mm-dd hh:mm:ss");
    static void showPickerAs(ui::DateTimePicker& picker, const char* pattern);
    // The item data of the chosen grouping; the first entry's when a loaded
    // scheme left none chosen (a grouping this shop does not offer).
    static int32_t chosenGrouping(const ui::ComboBox& combo);
};

void registerFrmFilter10901();
void registerFrmFilter10902();
void registerFrmFilter10903();
void registerFrmFilter10904();
void registerFrmFilter10905();
void registerFrmFilter10906();

}  // namespace QelVipRpt
