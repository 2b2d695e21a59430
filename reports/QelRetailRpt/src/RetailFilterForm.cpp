#include "RetailFilterForm.h"

#include "RetailModule/AppProperties.h"
#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

RetailFilterForm::RetailFilterForm(std::string name, const char* controlName) : RptFilterForm(std::move(name)) {
    setCaption(GetLangText("过滤"));
    VyxRptFilter = std::dynamic_pointer_cast<ui::Control>(automation::CreateObject("Qel_GRFC.ReportFilter"));
    adopt(VyxRptFilter, controlName);
    // The period is typed to the second; a new form shows today.
    setPickerFormat("yyyy-MM-dd HH:mm:ss");
    const automation::Date today = vb::Today();
    DtpBDate.setValue(automation::Variant(today));
    DtpEDate.setValue(automation::Variant(automation::Date{today.serial + (86399.0 / 86400.0)}));
}

void RetailFilterForm::setPickerFormat(const char* pattern) {
    for (ui::DateTimePicker* picker : {&DtpBDate, &DtpEDate}) {
        picker->setFormat(3);
        picker->setCustomFormat(pattern);
    }
}

void RetailFilterForm::addBoxes(std::initializer_list<int> boxes, bool buttons) {
    for (int i : boxes) {
        add<ui::TextBox>("txtItem", i);
        if (buttons) add<ui::CommandButton>("cmdItem", i).setCaption("...");
    }
}

void RetailFilterForm::skipFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        automation::TrapError();
    }
}

ui::TextBox& RetailFilterForm::txtItem(int index) const {
    return static_cast<ui::TextBox&>(control("txtItem", index));
}

std::string RetailFilterForm::boxText(int index) const { return vb::Trim(txtItem(index).text()); }

void RetailFilterForm::setBox(int index, const automation::Variant& value) {
    txtItem(index).setText(value.isEmptyOrNull() ? std::string() : value.toString());
}

void RetailFilterForm::onControl(const char* event, std::function<void(std::span<automation::Variant>)> handler) {
    VyxRptFilter->events().connect(event, std::move(handler));
}

std::shared_ptr<lumo::Dictionary> RetailFilterForm::dictionaryArg(const automation::Variant& v) {
    auto d = v.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(v.toObject()) : nullptr;
    if (!d) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.frmFilter");
    return d;
}

void RetailFilterForm::answerLookup(std::span<automation::Variant> a, std::span<const RptLookupRow> table) {
    if (a.size() < 3 || !a[0].isObject()) return;
    const int index = automation::objectOf(a[0]).get("Index").toLong();
    for (const RptLookupRow& row : table)
        if (row.box == index) {
            a[1] = automation::Variant(row.listNo);
            if (row.condition) a[2] = automation::Variant(std::string(row.condition));
        }
}

void RetailFilterForm::takeAcceptedFilter() {
    const std::string text = VyxRptFilter->call("GetFilterText", 0).toString();
    auto filter = dictionaryArg(VyxRptFilter->call("GetFilterDictionary"));
    accept(filter, text);
}

std::string RetailFilterForm::dateText(const ui::DateTimePicker& picker) {
    return vb::Format(picker.value(), "yyyy-mm-dd hh:mm:ss");
}

void RetailFilterForm::loadDate(ui::DateTimePicker& picker, const automation::Variant& value) {
    if (vb::IsDate(value)) picker.setValue(automation::Variant(value.toDate()));
}

void RetailFilterForm::collectBranches(lumo::Dictionary& d, int fromBox, int toBox, const char* fromKey,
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

automation::Variant RetailFilterForm::todayAt(int hour, int minute, int second) {
    return automation::Variant(automation::Date{vb::Today().serial + (hour * 3600 + minute * 60 + second) / 86400.0});
}

void RetailFilterForm::hideBranchRowAtABranch(std::initializer_list<ui::Control*> row) {
    if (!RetailModule::isBranch()) return;
    for (ui::Control* c : row) c->setVisible(false);
}

void RetailFilterForm::attachControl() {
    VyxRptFilter->let("ReportID", rptID());
    if (showFilter()) VyxRptFilter->let("FilterMode", int32_t{0});
}

}  // namespace QelRetailRpt
