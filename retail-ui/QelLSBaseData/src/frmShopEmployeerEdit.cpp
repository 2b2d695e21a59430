/*
 * Edits one salesclerk: code, name and note. FillInputInformation copies the list row into the
 * boxes, refreshOkButton follows the typing, ValidateInputInformation checks the input and asks
 * the database whether the code is free, and GetInputInformation turns the boxes into the record
 * to save. The validation has to come first, since GetInputInformation checks nothing itself.
 */
#include "frmShopEmployeerEdit.h"

#include "FormProcedures.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/FormLayout.h"
#include "vb/Gbk.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

frmShopEmployeerEdit::frmShopEmployeerEdit() : EditWindow("frmShopEmployeerEdit", "柜台营业员") {
    ui::FormLayout layout;
    addFields(layout,
              {{&LbV0, &txtID, "编    码*", 4, "FSaleId"},
               {&LbV1, &txtName, "名    称*", 20, "FSaleName"},
               {&LbV4, &txtDesc, "备    注", 100, "Memo"}},
              [this] { refreshOkButton(); });
    layout.buttons({&btnOk, &btnCancel}).applyTo(*this);
    placeSeparator(ImgLine);
    txtID.onKeyPress([](int& keyAscii) { FilterCodeKey(keyAscii); });
    onLoad([this] { cmlISIC.apply(*this); });
}

bool frmShopEmployeerEdit::InitializeInputControls() {
    SetControlValue(txtID, "");
    SetControlValue(txtName, "");
    SetControlValue(txtDesc, "");
    return true;
}

bool frmShopEmployeerEdit::FillInputInformation() {
    InitializeInputControls();
    if (row_) {
        SetControlValue(txtID, row_->getValue("FSaleId").textOrEmpty());
        SetControlValue(txtName, row_->getValue("FSaleName").textOrEmpty());
        SetControlValue(txtDesc, row_->getValue("Memo").textOrEmpty());
    }
    return true;
}

// The code is tested untrimmed, so blanks alone do not count as empty here; the length check in
// ValidateInputInformation refuses them.
void frmShopEmployeerEdit::refreshOkButton() {
    refreshOk(txtID.text().empty() || vb::Trim(txtName.text()).empty(),
              differs(txtID) || differs(txtName) || differs(txtDesc));
}

std::optional<bool> frmShopEmployeerEdit::isSaleCodeUnique() {
    try {
        // The old key is itself a code: a clerk opened as "0012" and left so finds no row, and one
        // changed to "0013" finds whoever holds that code.
        std::string filter =
            "FSaleId=" + SqlString(vb::Trim(txtID.text())) + " And FSaleId<>" + SqlString(OldFlagValue());
        auto rows = rowsOf(retailTier(622)->call("GetList", 0, filter, Variant::missing(), true));
        return !rows || rows->count() < 1;
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return std::nullopt;
    }
}

bool frmShopEmployeerEdit::ValidateInputInformation() {
    if (vb::Len(vb::Trim(txtID.text())) != 4) {
        refuse("营业员编码必须为四个字符!", &txtID);
        return false;
    }
    // Counted in GBK bytes, where a Chinese character takes two: ten fit, eleven make 22 and are
    // refused.
    if (vb::gbk::byteLength(vb::Trim(txtName.text())) > 20) {
        refuse("柜台营业员的长度不能超过20!", nullptr);
        txtName.setFocus();
        return false;
    }
    if (!CheckTextLength(txtID, false, true) || !CheckTextLength(txtName, true, true) ||
        !CheckTextLength(txtDesc, true, true))
        return false;
    auto unique = isSaleCodeUnique();
    // Tests whether there is an answer at all; the failure has already been shown, so no second
    // message follows.
    if (!unique) return false;
    if (!*unique) {
        refuse("当前编码已经存在!", &txtID);
        return false;
    }
    if (txtName.text().find('\'') != std::string::npos) {
        refuse("柜台营业员名称不允许特殊字符!", &txtName);
        return false;
    }
    return true;
}

std::shared_ptr<lumo::Dictionary> frmShopEmployeerEdit::GetInputInformation() {
    // A new clerk's record is kept in row_, so a second call fills the same one.
    if (!row_) row_ = lumo::Dictionary::create();
    std::string name = vb::Trim(txtName.text());
    row_->setItem("FlagValue", Variant(OldFlagValue()));
    row_->setItem("FSaleId", Variant(vb::Trim(txtID.text())));
    row_->setItem("FSaleName", Variant(name));
    row_->setItem("Status", Variant("0"));
    row_->setItem("Memo", Variant(vb::Trim(txtDesc.text())));
    // Finds another clerk with the same name. The query is built here but not run, and goes along
    // in the record.
    row_->setItem("CheckRepeate", Variant("Select 1 from " + moduleState().baseTable + " where FSaleId<>" +
                                          SqlString(OldFlagValue()) + " and FSaleName=" + SqlString(name)));
    return row_;
}

}  // namespace QelLSBaseData
