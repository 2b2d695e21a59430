#include "VipFilterForm.h"

#include "MRpt.h"
#include "QelMCardManage/AppProperties.h"
#include "automation/Error.h"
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

void VipFilterForm::moveUp(std::initializer_list<ui::Control*> controls, int twips) {
    for (ui::Control* c : controls) {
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

std::string VipFilterForm::pickerText(const ui::DateTimePicker& picker, const char* pattern) {
    return vb::Format(picker.value(), pattern);
}

void VipFilterForm::showPickerAs(ui::DateTimePicker& picker, const char* pattern) {
    picker.setFormat(3);
    picker.setCustomFormat(pattern);
}

int32_t VipFilterForm::chosenGrouping(const ui::ComboBox& combo) {
    if (combo.listIndex() < 0 && combo.listCount() > 0) return combo.itemData(0);
    return combo.itemData(combo.listIndex());
}

}  // namespace QelVipRpt
