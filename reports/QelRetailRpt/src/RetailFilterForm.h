#pragma once
// What the retail filter forms share: the report-filter control and the
// boxes of FilterControlForm, and the period pickers DtpBDate and DtpEDate.
// A form adds its own boxes and handles the control's events
// (ResetControls, LoadControls, CollectControls, RequestLookup,
// AcceptFilter).
#include <string>

#include "QelRetailRpt/FilterControlForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "ui/TextBox.h"

namespace QelRetailRpt {

class RetailFilterForm : public FilterControlForm {
public:
    // `controlName`: the name the report-filter control has on the form.
    explicit RetailFilterForm(std::string name, const char* controlName = "VyxRptFilter");

    ui::DateTimePicker& DtpBDate = add<ui::DateTimePicker>("DtpBDate");
    ui::DateTimePicker& DtpEDate = add<ui::DateTimePicker>("DtpEDate");

protected:
    // Shows the pickers in `pattern` ("yyyy-MM-dd HH:mm:ss").
    void setPickerFormat(const char* pattern);
    static std::string dateText(const ui::DateTimePicker& picker);
};

void registerFrmFilter10601();
void registerFrmFilter10801();
void registerFrmFilter10802();
void registerFrmFilter10803();
void registerFrmFilter10804();
void registerFrmFilter10805();
// frmFilter10808 and frmFilter10809, one form given its table row.
void registerGroupedQueryFilters();
void registerFrmFilter10818();

}  // namespace QelRetailRpt
