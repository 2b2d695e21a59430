/*
 * Puts the shared filter control and its three buttons in a form and works as the go-between for
 * them and the form's own boxes. The control leads: its events carry arguments that the handlers
 * read or overwrite, mostly a dictionary that boxes are loaded from or collected into. An accepted
 * filter is read back from the control and passed to accept(). The form also remembers the end
 * date it offered, so that an end left untouched in one run does not come back as an old date in
 * the next.
 */
#include "QelRetailRpt/FilterControlForm.h"

#include "RetailModule/AppProperties.h"
#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "ui/ComboBox.h"
#include "ui/Dialogs.h"
#include "ui/CommandButton.h"
#include "ui/FormLayout.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

FilterControlForm::FilterControlForm(std::string name, const char* controlName) : RptFilterForm(std::move(name)) {
    setCaption(GetLangText("过滤"));
    VyxRptFilter = std::dynamic_pointer_cast<ui::Control>(automation::CreateObject("Qel_GRFC.ReportFilter"));
    adopt(VyxRptFilter, controlName);
    cmdFilterOK.setCaption(GetLangText("确定(&O)"));
    cmdFilterCancel.setCaption(GetLangText("取消(&C)"));
    cmdFilterReset.setCaption(GetLangText("重置(&R)"));
    // The event's argument is written only for a reversed period; otherwise it keeps the value it
    // came with.
    onControl("CheckFilter", [this](auto a) {
        if (!periodInOrder()) a[0] = automation::Variant(static_cast<int16_t>(1));
    });
    // The first activation comes after the form's load gave its defaults and
    // before the control loads the values a run remembered.
    onLoad([this] { endKept_ = false; });
    // Only the first activation records the offered end. A later one would take a date the user
    // has since picked for the form's own offer.
    onActivate([this] {
        if (!endKept_) keepOfferedEnd();
    });
    onControl("FilterReset", [this](auto) { keepOfferedEnd(); });
    onControl("LoadFilterValues", [this](auto a) { offerEndAgain(*dictionaryArg(a[0])); });
    onControl("SaveFilterValues", [this](auto a) { markEndAsOffered(*dictionaryArg(a[0])); });
    // The form's own fields come first in the tab order, the dialog's
    // buttons last.
    onLoad([this] {
        // Done at load because derived forms add their controls after this constructor, so the
        // count is complete only then. Each button in turn goes to the last place, which leaves
        // them as OK, Cancel, Reset.
        for (ui::CommandButton* b : {&cmdFilterOK, &cmdFilterCancel, &cmdFilterReset})
            b->setTabIndex(static_cast<int>(controls().size()) - 1);
    });
}

// A missing, hidden or empty picker counts as in order, since there is no period to compare.
// Otherwise the user is told and false comes back.
bool FilterControlForm::periodInOrder() {
    auto* begin = dynamic_cast<ui::DateTimePicker*>(findControl("DtpBDate"));
    auto* end = dynamic_cast<ui::DateTimePicker*>(findControl("DtpEDate"));
    if (!begin || !end || !begin->effectivelyVisible() || !end->effectivelyVisible()) return true;
    if (begin->value().isNull() || end->value().isNull()) return true;
    // Serials include the time of day: equal moments pass, but 10:00 to 09:00 on the same day is
    // refused.
    if (begin->value().toDate().serial <= end->value().toDate().serial) return true;
    // The boxes by their own names, or as the period's two ends where they
    // share the frame's caption.
    const bool sameName = begin->fieldName() == end->fieldName();
    const std::string from = sameName ? GetLangText("起始日期") : begin->fieldName();
    const std::string to = sameName ? GetLangText("截至日期") : end->fieldName();
    ui::MsgBox(GetLangText("【" + from + "】" + begin->shownText() + "晚于【" + to + "】" + end->shownText() +
                           "，不会有任何数据：请改正日期范围。"),
               ui::vbExclamation);
    if (begin->canReceiveFocus()) begin->setFocus();
    return false;
}

namespace {

// Whether the end of the period a run remembered was the one its form offered.
constexpr const char* kEndAsOffered = "EDateAsOffered";

}  // namespace

// Null when the form has no end picker or does not show it; the callers then leave the remembered
// end out of play.
ui::DateTimePicker* FilterControlForm::periodEnd() const {
    auto* end = dynamic_cast<ui::DateTimePicker*>(findControl("DtpEDate"));
    return end && end->effectivelyVisible() ? end : nullptr;
}

// Keeps the value to put back later and the shown text to compare with. Without an end picker the
// value becomes empty, which switches off both offerEndAgain and markEndAsOffered.
void FilterControlForm::keepOfferedEnd() {
    endKept_ = true;
    ui::DateTimePicker* end = periodEnd();
    offeredEnd_ = end ? end->value() : automation::Variant();
    offeredEndShown_ = end ? end->shownText() : std::string();
}

// If a run was stored on 31 May with its offered end untouched, the mark is "1", and a form that
// now offers 1 June sets 1 June. With "0" or no mark, the picker is left as it is.
void FilterControlForm::offerEndAgain(const lumo::Dictionary& stored) {
    ui::DateTimePicker* end = periodEnd();
    if (!end || offeredEnd_.isEmptyOrNull() || stored.getValue(kEndAsOffered, std::string()).textOrEmpty() != "1")
        return;
    skipFailure([&] { end->setValue(offeredEnd_); });
}

// Compares what the picker shows, not its value, so a difference the display hides does not count
// as a change. Picking the offered date again also counts as offered.
void FilterControlForm::markEndAsOffered(lumo::Dictionary& kept) const {
    const ui::DateTimePicker* end = periodEnd();
    if (!end || offeredEnd_.isEmptyOrNull()) return;
    kept.setItem(kEndAsOffered, end->shownText() == offeredEndShown_ ? "1" : "0");
}

// A negative `to` means a single box. Buttons are found by their box's index, and a box without
// one simply gets none.
void FilterControlForm::addFilterRows(ui::FormLayout& frame, std::initializer_list<FilterRow> rows) {
    constexpr int Box = 1500, Button = 420, Dash = 240, Gap = 60;
    for (const FilterRow& row : rows) {
        // A wide box is typed, never looked up: it has no button.
        ui::Control* fromButton = row.wide ? nullptr : findControl("cmdItem", row.from);
        // A wide box spans a whole range row: 2 * 1500 + 420 + 240 + 3 * 60 = 3840.
        const int single = row.wide ? 2 * Box + Button + Dash + 3 * Gap : Box;
        frame.field(lbl(row.caption), txtItem(row.from), row.to < 0 ? single : Box);
        if (fromButton) frame.beside(*fromButton, Button);
        if (row.to >= 0) {
            // The end of a range is read by its row: "商品编码至", never by the
            // joiner or the dash beside it.
            txtItem(row.to).setFieldName(ui::nameOfCaption(lbl(row.caption).captionText()) + GetLangText("至"));
            for (ui::Control* c : row.between) {
                auto* dash = dynamic_cast<ui::Line*>(c);
                // Remembered so that layOutFilter can draw the line again whenever the form
                // changes size.
                if (dash) dashes_.push_back(dash);
                frame.beside(*c, dash ? Dash : 0);
            }
            frame.beside(txtItem(row.to), Box);
            if (ui::Control* toButton = findControl("cmdItem", row.to)) frame.beside(*toButton, Button);
        }
        if (row.after) frame.beside(*row.after, dynamic_cast<ui::CommandButton*>(row.after) ? Button : 0);
    }
}

// The controls that `inside` places must already exist. The buttons have to be placed by applyTo
// before the first draw, because the filter control's height is measured from the top of OK.
void FilterControlForm::layOutFilter(const automation::Callback<void(ui::FormLayout&)>& inside, int minWidth,
                                     int minHeight) {
    ui::FormLayout()
        .group(*VyxRptFilter, inside)
        .buttons({&cmdFilterOK, &cmdFilterCancel, &cmdFilterReset})
        .applyTo(*this, minWidth, minHeight);
    setBorderStyle(3);
    // The control fills the window above the buttons, its frames across it;
    // a dash stands across the middle of its place.
    auto draw = [this] {
        constexpr int Margin = ui::FormLayout::Margin;
        VyxRptFilter->move(Margin, Margin, scaleWidth() - 2 * Margin, cmdFilterOK.top() - ui::FormLayout::Gap - Margin);
        // Only frames standing directly in the control are stretched; those nested deeper keep
        // their width.
        for (const auto& c : controls())
            if (c->container() == VyxRptFilter.get() && c->isContainer())
                c->setWidth(VyxRptFilter->width() - 2 * Margin);
        for (ui::Line* dash : dashes_) {
            // With left 100 and width 240 the line runs from 130 to 310.
            dash->x1 = dash->left() + 30, dash->x2 = dash->left() + dash->width() - 30;
            dash->y1 = dash->y2 = dash->top() + dash->height() / 2;
        }
    };
    draw();
    onResize(draw);
}

// Box and button share one index, which is how addFilterRows pairs them.
void FilterControlForm::addBoxes(std::initializer_list<int> boxes, bool buttons) {
    for (int i : boxes) {
        add<ui::TextBox>("txtItem", i);
        if (buttons) add<ui::CommandButton>("cmdItem", i).setCaption("...");
    }
}

void FilterControlForm::trapFailure() { automation::DropError(automation::Dropped::Convenience); }

// The cast is unchecked here and in the two accessors below, so each name must be used for one
// type of control only.
ui::Label& FilterControlForm::lbl(int index) const { return static_cast<ui::Label&>(control("lbl", index)); }

ui::Line& FilterControlForm::Line2(int index) const { return static_cast<ui::Line&>(control("Line2", index)); }

ui::TextBox& FilterControlForm::txtItem(int index) const {
    return static_cast<ui::TextBox&>(control("txtItem", index));
}

std::string FilterControlForm::boxText(int index) const { return vb::Trim(txtItem(index).text()); }

void FilterControlForm::setBox(int index, const automation::Variant& value) {
    txtItem(index).setText(value.textOrEmpty());
}

// The span refers to the event's own arguments, so a handler that takes it by value still answers
// the control by assigning to its elements.
void FilterControlForm::onControl(const char* event,
                                  automation::Callback<void(std::span<automation::Variant>)> handler) {
    VyxRptFilter->events().connect(event, std::move(handler));
}

// For forms that use the standard handlers. A form that connects these events itself, as the
// grouped query form does, must not call this too, or each event would be handled twice.
void FilterControlForm::wireControlEvents() {
    onLoad([this] { formLoad(); });
    onControl("ResetControls", [this](auto) { resetControls(); });
    onControl("LoadControls", [this](auto a) { loadControls(*dictionaryArg(a[0])); });
    onControl("CollectControls", [this](auto a) { collectControls(*dictionaryArg(a[0])); });
    onControl("RequestLookup", [this](auto a) { answerLookup(a, lookups()); });
    onControl("AcceptFilter", [this](auto a) {
        if (a[0].toLong() == 0) takeAcceptedFilter();
    });
}

// Raises for anything but a dictionary, so callers may dereference the result unchecked.
std::shared_ptr<lumo::Dictionary> FilterControlForm::dictionaryArg(const automation::Variant& v) {
    auto d = v.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(v.toObject()) : nullptr;
    if (!d) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.frmFilter");
    return d;
}

// A row {0, 5, " x2.FParentID=0 "} answers index 0 with list 5 and that condition; a row without a
// condition leaves a[2] alone. An index not in the table changes nothing, and of several matching
// rows the last wins.
void FilterControlForm::answerLookup(std::span<automation::Variant> a, std::span<const RptLookupRow> table) {
    if (a.size() < 3 || !a[0].isObject()) return;
    const int index = automation::objectOf(a[0]).get("Index").toLong();
    for (const RptLookupRow& row : table)
        if (row.box == index) {
            a[1] = automation::Variant(row.listNo);
            if (row.condition) a[2] = automation::Variant(std::string(row.condition));
        }
}

// Text and dictionary are both fetched before accept(), so a failure in either raises with nothing
// accepted.
void FilterControlForm::takeAcceptedFilter() {
    const std::string text = VyxRptFilter->call("GetFilterText", 0).toString();
    auto filter = dictionaryArg(VyxRptFilter->call("GetFilterDictionary"));
    accept(filter, text);
}

// A stored value that is no date leaves the picker on its present one.
void FilterControlForm::loadDate(ui::DateTimePicker& picker, const automation::Variant& value) {
    if (vb::IsDate(value)) picker.setValue(automation::Variant(value.toDate()));
}

// At a branch the boxes are ignored and both ends get the shop's own number, so the range covers
// that shop alone even though its row may be hidden.
void FilterControlForm::collectBranches(lumo::Dictionary& d, int fromBox, int toBox, const char* fromKey,
                                        const char* toKey) const {
    if (RetailModule::isBranch()) {
        const std::string own = vb::Trim(GetBranchNum());
        d.setItem(fromKey, own);
        d.setItem(toKey, own);
    } else {
        d.setItem(fromKey, boxText(fromBox));
        d.setItem(toKey, boxText(toBox));
    }
}

// Returns the entry's item data, not its position in the list.
int32_t FilterControlForm::chosenGroupBy(const ui::ComboBox& combo) {
    if (combo.listIndex() < 0) automation::raise(automation::err::InvalidCall, "", GetLangText("请选择汇总依据。"));
    return combo.itemData(combo.listIndex());
}

// The time becomes a fraction of a day: 12:00:00 is 43200 / 86400 = 0.5 added to today's serial.
automation::Variant FilterControlForm::todayAt(int hour, int minute, int second) {
    return automation::Variant(automation::Date{vb::Today().serial + (hour * 3600 + minute * 60 + second) / 86400.0});
}

void FilterControlForm::hideBranchRowAtABranch(std::initializer_list<ui::Control*> row) {
    if (!RetailModule::isBranch()) return;
    for (ui::Control* c : row) c->setVisible(false);
}

// FilterMode is set only when showFilter() says so; otherwise the control keeps its own.
void FilterControlForm::attachControl() {
    VyxRptFilter->let("ReportID", rptID());
    if (showFilter()) VyxRptFilter->let("FilterMode", int32_t{0});
}

}  // namespace QelRetailRpt
