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
//
// Layout: the report-filter control fills the window and holds the form's
// frames; the dialog's buttons (cmdFilterOK, cmdFilterCancel and
// cmdFilterReset, which the control takes by name) stand at the bottom right:
//
//   layOutFilter([&](ui::FormLayout& f) {
//       f.group(fraPeriod, [&](ui::FormLayout& g) { g.field(DtpBDate, 2400).beside(DtpEDate, 2400); });
//       f.group(fraItem, [&](ui::FormLayout& g) { addFilterRows(g, {{1, 1, 2, 0}, {3, 3}}); });
//   });
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "QelRetailRpt/RptFilterForm.h"
#include "automation/Callback.h"
#include "automation/Variant.h"
#include "lumo/Dictionary.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/TextBox.h"

namespace ui {
class ComboBox;
class FormLayout;
class Label;
class Line;
}  // namespace ui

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
    ui::CommandButton& cmdFilterOK = add<ui::CommandButton>("cmdFilterOK");
    ui::CommandButton& cmdFilterCancel = add<ui::CommandButton>("cmdFilterCancel");
    ui::CommandButton& cmdFilterReset = add<ui::CommandButton>("cmdFilterReset");

protected:
    // Whether the period the pickers DtpBDate and DtpEDate give (where the
    // form shows both) begins no later than it ends; where it does not, the
    // clerk is told, naming both boxes, and the focus goes to the first.
    bool periodInOrder();
    // One row of a frame of filter fields: the caption lbl(caption), the box
    // txtItem(from) with its lookup button cmdItem(from) where it has one,
    // and for a range what stands between the boxes (the dash Line2(k), the
    // label "至") and txtItem(to) with its button; a single box `wide` (typed,
    // without a button) reaches as far as a range's to-box; `after` stands
    // after the row's last box. Rows the form never shows stay out.
    struct FilterRow {
        int caption;
        int from;
        int to = -1;
        std::vector<ui::Control*> between = {};
        bool wide = false;
        ui::Control* after = nullptr;
    };
    void addFilterRows(ui::FormLayout& frame, std::initializer_list<FilterRow> rows);
    // Lays the form out (see above): a dialog of fixed size, at least
    // minWidth x minHeight twips.
    void layOutFilter(const automation::Callback<void(ui::FormLayout&)>& inside, int minWidth = 0, int minHeight = 0);
    ui::Label& lbl(int index) const;
    ui::Line& Line2(int index) const;
    // Boxes txtItem(i) with, where `buttons`, a lookup button cmdItem(i)
    // carrying the index of its box (so that each button looks up its own box).
    void addBoxes(std::initializer_list<int> boxes, bool buttons = true);
    // Runs one statement of the load, a reset or the loading of a stored
    // scheme, which go on when a statement fails: its control shows what it
    // showed before, and the clerk sees it before accepting. Never for the
    // collecting of the filter, whose failure the control must show. A
    // template: the filter
    // forms pass it over a hundred lambdas, and a std::function built for
    // each compiled into several times the code of the call itself.
    template <class Step>
    static void skipFailure(Step&& step) {
        try {
            step();
        } catch (...) {
            trapFailure();
        }
    }

    // A box of the row (error 340 when the form has no such box).
    ui::TextBox& txtItem(int index) const;
    std::string boxText(int index) const;
    void setBox(int index, const automation::Variant& value);

    // The control's events under their names; `a` are the event's arguments.
    void onControl(const char* event, automation::Callback<void(std::span<automation::Variant> a)> handler);
    // The form's load and the control's events, each to the form's own step
    // below where it has one (a form overrides those it needs); an accepted
    // filter is taken as it stands. A form calls it once, in its constructor.
    // A failure of collectControls goes back to the control, which shows it
    // and keeps the form open: a filter missing what failed is never taken.
    void wireControlEvents();
    virtual void formLoad() {}
    virtual void resetControls() {}
    virtual void loadControls(const lumo::Dictionary&) {}
    virtual void collectControls(lumo::Dictionary&) {}
    // The lookup list of each box (asked at each lookup).
    virtual std::vector<RptLookupRow> lookups() const { return {}; }
    static std::shared_ptr<lumo::Dictionary> dictionaryArg(const automation::Variant& v);
    // The lookup list of the box the control asks for, from the table.
    static void answerLookup(std::span<automation::Variant> a, std::span<const RptLookupRow> table);
    // The accepted filter: the control's text and dictionary, "OK" True.
    void takeAcceptedFilter();

    // The item data of the grouping chosen in `combo`. None chosen (a stored
    // scheme's grouping that this form does not offer) raises error 5
    // "请选择汇总依据。", which the control shows, keeping the form open.
    static int32_t chosenGroupBy(const ui::ComboBox& combo);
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

private:
    // Lets the error of a statement that failed go (skipFailure).
    static void trapFailure();
    // The end of the period as the form offers it (its load's or its
    // reset's, relative to now or today), kept until a run remembers the
    // period: an end the clerk left as offered is offered afresh when the
    // form opens again, so that a run reaches what was sold since the last
    // one (a remembered end of yesterday's "today" would end before today);
    // an end the clerk chose is remembered as chosen.
    void keepOfferedEnd();
    void offerEndAgain(const lumo::Dictionary& stored);
    void markEndAsOffered(lumo::Dictionary& kept) const;
    ui::DateTimePicker* periodEnd() const;
    automation::Variant offeredEnd_;
    std::string offeredEndShown_;
    bool endKept_ = false;

    // The dashes of the ranges, drawn across the places the layout gives them.
    std::vector<ui::Line*> dashes_;
};

}  // namespace QelRetailRpt
