/*
 * Gives the member filter forms their shared steps: naming the report to the filter control,
 * supplying lookup conditions, fixing the branch range at a branch, and reading pickers and
 * grouping lists. A form over a period calls addPeriod first and layOutPeriodForm afterwards,
 * because the layout looks up the label that addPeriod creates. Hidden boxes keep their text, so a
 * hidden branch row can still supply values.
 */
#include "VipFilterForm.h"

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "automation/Error.h"
#include "ui/FormLayout.h"
#include "vb/Format.h"

namespace QelVipRpt {

VipFilterForm::VipFilterForm(std::string name, const char* caption) : FilterControlForm(std::move(name)) {
    setCaption(GetLangText(caption));
    setStartUpPosition(ui::vbStartUpScreen);
}

void VipFilterForm::attachVipControl() {
    VyxRptFilter->let("ReportID", rptID());
    VyxRptFilter->let("FilterMode", int32_t{0});
}

// The shift is relative and adds up: with 210 twips a top of 1000 becomes 790, and 580 on a second
// call. A form that may run it repeatedly must guard it, as frmFilter10901 does with rowsMoved_.
void VipFilterForm::moveUp(std::initializer_list<ui::Control*> controls, int twips) {
    for (ui::Control* c : controls) {
        // A line has two end points instead of a top; shifting only one would tilt it.
        if (auto* line = dynamic_cast<ui::Line*>(c)) {
            line->setY1(line->getY1() - twips);
            line->setY2(line->getY2() - twips);
        } else {
            c->setTop(c->top() - twips);
        }
    }
}

const char* VipFilterForm::branchCondition() {
    return QelMCardManage::IsCardShareType() ? " x2.FParentID=0 " : " x2.FParentID=0 and x2.Ftradetype<>1";
}

std::vector<RptLookupRow> VipFilterForm::branchAndCardLookups(std::initializer_list<RptLookupRow> others) {
    std::vector<RptLookupRow> rows = {
        {0, 5, branchCondition()}, {1, 5, branchCondition()}, {2, 50, " FDeleted=0 "}, {3, 50, " FDeleted=0 "}};
    // The four fixed rows stay in front; two rows for boxes 5 and 6 would make six in all.
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

void VipFilterForm::showOwnBranchAtABranch(const std::vector<ui::Control*>& branchRow) {
    if (!QelMCardManage::IsBranch()) return;
    for (ui::Control* c : branchRow) c->setVisible(false);
    // Both ends of the range get the same number, which narrows it to this one branch.
    txtItem(0).setText(QelMCardManage::GetBranchNum());
    txtItem(1).setText(QelMCardManage::GetBranchNum());
}

std::string VipFilterForm::pickerText(const ui::DateTimePicker& picker, const char* pattern) {
    return vb::Format(picker.value(), pattern);
}

// The display pattern and the one given to pickerText are spelled differently: months are "MM"
// here and "mm" there.
void VipFilterForm::showPickerAs(ui::DateTimePicker& picker, const char* pattern) {
    picker.setFormat(3);
    picker.setCustomFormat(pattern);
}

int32_t VipFilterForm::chosenGrouping(const ui::ComboBox& combo) {
    if (combo.listIndex() < 0 && combo.listCount() > 0) return combo.itemData(0);
    return combo.itemData(combo.listIndex());
}

void PeriodFilterForm::addPeriod() {
    showPickerAs(DtpBDate, "yyyy-MM-dd HH:mm:ss");
    showPickerAs(DtpEDate, "yyyy-MM-dd HH:mm:ss");
    add<ui::Label>("Label2").setCaption(GetLangText("日期范围"));
}

void PeriodFilterForm::layOutPeriodForm(const automation::Callback<void(ui::FormLayout&)>& rows,
                                        const automation::Callback<void(ui::FormLayout&)>& below) {
    layOutFilter(
        [&](ui::FormLayout& f) {
            f.group(fraPeriod,
                    [this](ui::FormLayout& g) { g.field(control("Label2"), DtpBDate, 2400).beside(DtpEDate, 2400); });
            f.group(fraItem, rows);
            if (below) below(f);
        },
        9750, 5970);
    wireControlEvents();
}

}  // namespace QelVipRpt
