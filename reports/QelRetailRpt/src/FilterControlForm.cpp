#include "QelRetailRpt/FilterControlForm.h"

#include "RetailModule/AppProperties.h"
#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "ui/CommandButton.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

FilterControlForm::FilterControlForm(std::string name, const char* controlName) : RptFilterForm(std::move(name)) {
    setCaption(GetLangText("过滤"));
    VyxRptFilter = std::dynamic_pointer_cast<ui::Control>(automation::CreateObject("Qel_GRFC.ReportFilter"));
    adopt(VyxRptFilter, controlName);
}

void FilterControlForm::addBoxes(std::initializer_list<int> boxes, bool buttons) {
    for (int i : boxes) {
        add<ui::TextBox>("txtItem", i);
        if (buttons) add<ui::CommandButton>("cmdItem", i).setCaption("...");
    }
}

void FilterControlForm::skipFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        automation::TrapError();
    }
}

ui::TextBox& FilterControlForm::txtItem(int index) const {
    return static_cast<ui::TextBox&>(control("txtItem", index));
}

std::string FilterControlForm::boxText(int index) const { return vb::Trim(txtItem(index).text()); }

void FilterControlForm::setBox(int index, const automation::Variant& value) {
    txtItem(index).setText(value.isEmptyOrNull() ? std::string() : value.toString());
}

void FilterControlForm::onControl(const char* event, std::function<void(std::span<automation::Variant>)> handler) {
    VyxRptFilter->events().connect(event, std::move(handler));
}

std::shared_ptr<lumo::Dictionary> FilterControlForm::dictionaryArg(const automation::Variant& v) {
    auto d = v.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(v.toObject()) : nullptr;
    if (!d) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.frmFilter");
    return d;
}

void FilterControlForm::answerLookup(std::span<automation::Variant> a, std::span<const RptLookupRow> table) {
    if (a.size() < 3 || !a[0].isObject()) return;
    const int index = automation::objectOf(a[0]).get("Index").toLong();
    for (const RptLookupRow& row : table)
        if (row.box == index) {
            a[1] = automation::Variant(row.listNo);
            if (row.condition) a[2] = automation::Variant(std::string(row.condition));
        }
}

void FilterControlForm::takeAcceptedFilter() {
    const std::string text = VyxRptFilter->call("GetFilterText", 0).toString();
    auto filter = dictionaryArg(VyxRptFilter->call("GetFilterDictionary"));
    accept(filter, text);
}

void FilterControlForm::loadDate(ui::DateTimePicker& picker, const automation::Variant& value) {
    if (vb::IsDate(value)) picker.setValue(automation::Variant(value.toDate()));
}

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

automation::Variant FilterControlForm::todayAt(int hour, int minute, int second) {
    return automation::Variant(automation::Date{vb::Today().serial + (hour * 3600 + minute * 60 + second) / 86400.0});
}

void FilterControlForm::hideBranchRowAtABranch(std::initializer_list<ui::Control*> row) {
    if (!RetailModule::isBranch()) return;
    for (ui::Control* c : row) c->setVisible(false);
}

void FilterControlForm::attachControl() {
    VyxRptFilter->let("ReportID", rptID());
    if (showFilter()) VyxRptFilter->let("FilterMode", int32_t{0});
}

}  // namespace QelRetailRpt
