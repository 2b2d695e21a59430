#pragma once
// A filter form that the report-filter control ("Qel_GRFC.ReportFilter")
// fills: the control itself, the boxes txtItem(i) with their lookup
// buttons cmdItem(i), and the handling of the control's events
// (ResetControls, LoadControls, CollectControls, RequestLookup,
// AcceptFilter) that every report's form shares. The retail forms add the
// period pickers (RetailFilterForm); the member forms build on this class
// directly, since some of them have no period or a year and month instead.
//
//   class frmFilterX : public FilterControlForm {
//       frmFilterX() : FilterControlForm("frmFilterX") {
//           addBoxes({0, 1});
//           onControl("CollectControls", [this](auto a) { dictionaryArg(a[0])->setItem("BNum", boxText(0)); });
//           onControl("AcceptFilter", [this](auto a) { if (a[0].toLong() == 0) takeAcceptedFilter(); });
//       }
//   };
//
// The helpers raise what the control or the form raises (error 340 for a
// box the form does not have); an event handler decides whether to go on.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "QelRetailRpt/RptFilterForm.h"
#include "automation/Variant.h"
#include "lumo/Dictionary.h"
#include "ui/DateTimePicker.h"
#include "ui/TextBox.h"

namespace QelRetailRpt {

// The list a box looks up: box index, list number, extra condition
// (nullptr: the condition the control passed stays).
struct RptLookupRow {
    int box;
    int32_t listNo;
    const char* condition;
};

class FilterControlForm : public RptFilterForm {
public:
    // `controlName`: the name the report-filter control has on the form.
    explicit FilterControlForm(std::string name, const char* controlName = "VyxRptFilter");

    std::shared_ptr<ui::Control> VyxRptFilter;  // whatever its name on the form

protected:
    // Boxes txtItem(i) with, where `buttons`, a lookup button cmdItem(i)
    // carrying the index of its box (so that each button looks up its own box).
    void addBoxes(std::initializer_list<int> boxes, bool buttons = true);
    // Runs one statement of an event that goes on when a statement fails.
    static void skipFailure(const std::function<void()>& step);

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

}  // namespace QelRetailRpt
