// The editor's change tracking: the refresh after every handler with its
// snapshot of the inputs, the number check on leaving the box, and the two
// small loaders.
#include "CardTypeEditor.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/AppProperties.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "frmMCTypeEdit.h"
#include "host/ProxyGlobal.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

// The answer is also yes when the question fails, which keeps cmdSave off in both cases. The
// failure itself is not remembered, so the next refresh asks again.
bool frmMCTypeEdit::sharedCardBranch() {
    try {
        return QelMCardManage::SharesCardsWithHeadOffice();
    } catch (...) {
        // Not knowing is no "no": a type edited here that head office keeps
        // would part from head office's. Nothing is saved, and the clerk is
        // told once why.
        const auto error = automation::TrapError();
        // The flag goes up ahead of the message, so a refresh that runs while the message is open
        // does not put up a second one.
        if (!sharingUnknownTold_) {
            sharingUnknownTold_ = true;
            ZarVBF::XWF::global().alert("读不出本店是否与总部共享会员卡，不能保存会员卡类别：" + error.description);
        }
        return true;
    }
}

// While loading_ is set, neither dirty_ nor cmdSave is touched: a half-filled form would differ
// from the snapshot without any change by the clerk.
void frmMCTypeEdit::refreshEditorState() {
    if (!loading_) {
        // Saving needs a number and a name whatever else changed: without them
        // the save could only fail.
        bool branch = sharedCardBranch();
        // dirty_ is only raised here, never lowered, so a value changed and then typed back still
        // counts as a change.
        if (makeSnapshot() != snapshot_) dirty_ = true;
        cmdSave.setEnabled(hasCodeAndName() && !branch);
    }
    // Only the page in front is looked after. pageChanged ends with this call, so another page's
    // button is set when that page comes forward.
    switch (SSTabMCInfo.tab()) {
        case 0:
            if (saleWay_ != 0) cmdDel0.setEnabled(fpDisc.maxRows() >= 1);
            break;
        case 1: cmdDel1.setEnabled(pointWay_ == 0 && fpPoint.maxRows() >= 1); break;
        case 2: cmdDel2.setEnabled(chkPointToStore.checked() && fpStore.maxRows() >= 1); break;
        default: break;
    }
    refreshConversionControls();
}

bool frmMCTypeEdit::hasCodeAndName() { return !iptNumber.text().empty() && !iptName.text().empty(); }

// Joins the inputs in the order of controls(). A box holding A1, a ticked check box and an option
// not chosen give ",A1,1,0". A control of a kind not tested here adds nothing, so a change in it
// goes unnoticed.
std::string frmMCTypeEdit::makeSnapshot() {
    std::string text;
    for (const auto& c : controls()) {
        ui::Control* control = c.get();
        if (control == &fltFixRate) continue;
        if (auto* box = dynamic_cast<ui::InputTool*>(control)) text += "," + box->text();
        else if (auto* combo = dynamic_cast<ui::ComboBox*>(control)) text += "," + combo->text();
        else if (auto* check = dynamic_cast<ui::CheckBox*>(control)) text += "," + std::to_string(check->value());
        else if (auto* option = dynamic_cast<ui::OptionButton*>(control)) text += option->value() ? ",1" : ",0";
        else if (auto* number = dynamic_cast<ui::IntText3D*>(control))
            text += "," + vb::Format(automation::Variant(number->value()));
        else if (auto* date = dynamic_cast<ui::DateTimePicker*>(control))
            text += "," + vb::Format(date->value(), "yyyy-mm-dd");
    }
    return text;
}

void frmMCTypeEdit::pageChanged() {
    // cmdDel1 is not in this list because the refresh below sets it either way on page 1.
    for (ui::CommandButton* b : {&cmdAdd0, &cmdDel0, &cmdAdd1, &cmdAdd2, &cmdDel2}) b->setEnabled(false);
    int page = SSTabMCInfo.tab();
    if (page == 0 && saleWay_ != 0) cmdAdd0.setEnabled(true);
    if (page == 1 && chkPoint.checked() && pointWay_ == 0) cmdAdd1.setEnabled(true);
    if (page == 2 && chkStore.checked()) cmdAdd2.setEnabled(true);
    refreshEditorState();
}

void frmMCTypeEdit::numberLeft() {
    if (closing_) return;
    // Outside mode 1 an unchanged number is not checked, since the type's own record would be
    // reported as a duplicate.
    if (!(editMode_ == 1 || iptNumber.text() != loadedNumber_)) return;
    std::string number = vb::Trim(iptNumber.text());
    if (number.empty()) return;
    try {
        automation::Variant exists = cardTypeTier()->call("ExistCheck", "FTypeId", number);
        if (!exists.isObject() || !automation::objectOf(exists).get("ReturnOK").toBool()) return;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return;
    }
    showPage(0);
    ZarVBF::XWF::global().alert("编码已存在，请重新输入！");
    // The emptied box also makes hasCodeAndName fail, so the next refresh keeps saving off until
    // another number is typed.
    iptNumber.setText("");
    focusOn(iptNumber);
}

void frmMCTypeEdit::loadMaxCategoryLevel() {
    auto info = host::ProxyGlobal::instance()->createInstance("QelBasqGLItem.ItemInfo");
    maxCategoryLevel_ = static_cast<int>(info->call("GetItemMaxLevel", GetPropsString(), 4).toLong());
}

// record_ becomes null when the answer is no dictionary, so it must be tested before use.
void frmMCTypeEdit::reloadRecord() {
    automation::Variant detail = cardTypeTier()->call("GetDetail", currentTypeId_);
    record_ = std::dynamic_pointer_cast<lumo::Dictionary>(detail.isObject() ? detail.toObject() : nullptr);
}

}  // namespace QelMCBaseData
