#pragma once
// What the filter forms of the promotion and cashier discount queries
// share: the report-filter control "VyxRptFilter" as the dialog, the period
// pickers, the row of boxes txtItem(i) with their lookup buttons
// cmdItem(i), the grouping list and the summary-rows box. A form adds its
// own boxes and handles the control's events (ResetControls,
// LoadControls, CollectControls, RequestLookup, AcceptFilter).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "QelRetailRpt/RptFilterForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "ui/TextBox.h"

namespace QelRetailRpt {

// The list a box looks up: box index, list number, extra condition.
struct RptLookupRow {
    int box;
    int32_t listNo;
    const char* condition;
};

class RetailFilterForm : public RptFilterForm {
public:
    // `controlName`: the name the report-filter control has on the form.
    explicit RetailFilterForm(std::string name, const char* controlName = "VyxRptFilter");

    std::shared_ptr<ui::Control> VyxRptFilter;  // whatever its name on the form
    ui::DateTimePicker& DtpBDate = add<ui::DateTimePicker>("DtpBDate");
    ui::DateTimePicker& DtpEDate = add<ui::DateTimePicker>("DtpEDate");

protected:
    // Boxes txtItem(i) with, where `buttons`, a lookup button cmdItem(i)
    // carrying the index of its box (so that each button looks up its own box).
    void addBoxes(std::initializer_list<int> boxes, bool buttons = true);
    // Runs one statement of an event that goes on when a statement fails.
    static void skipFailure(const std::function<void()>& step);
    // Shows the pickers in `pattern` ("yyyy-MM-dd HH:mm:ss").
    void setPickerFormat(const char* pattern);

    // A box of the row (error 340 when the form has no such box).
    ui::TextBox& txtItem(int index) const;
    std::string boxText(int index) const;
    void setBox(int index, const automation::Variant& value);

    // The control's events under their names; `a` are the event's arguments.
    void onControl(const char* event, std::function<void(std::span<automation::Variant> a)> handler);
    static std::shared_ptr<lumo::Dictionary> dictionaryArg(const automation::Variant& v);
    // The lookup list of the box the control asks for, from the table.
    static void answerLookup(std::span<automation::Variant> a, std::span<const RptLookupRow> table);
    // The accepted filter: the control's text and dictionary, "OK" True.
    void takeAcceptedFilter();

    static std::string dateText(const ui::DateTimePicker& picker);
    // Today at the given time of day.
    static automation::Variant todayAt(int hour, int minute, int second);
    // Puts a date into the picker when the value is one.
    static void loadDate(ui::DateTimePicker& picker, const automation::Variant& value);
    // The branch range: at a branch the shop's own number in both keys.
    void collectBranches(lumo::Dictionary& d, int fromBox, int toBox, const char* fromKey = "BBranchNum",
                         const char* toKey = "EBranchNum") const;
    // At a branch the branch row is not shown.
    void hideBranchRowAtABranch(std::initializer_list<ui::Control*> row);
    // The control's report id, and its filter mode when asked to show.
    void attachControl();
};

void registerFrmFilter10801();
void registerFrmFilter10804();
void registerFrmFilter10805();
void registerFrmFilter10808();
void registerFrmFilter10809();

}  // namespace QelRetailRpt
