/*
 * Edits one counter fee, with its cost account chosen through a lookup object tied to txtIItem and
 * btnIItem. FillInputInformation builds that object anew and attaches it, empty for a new fee and
 * with the stored account otherwise. ValidateInputInformation needs it to check the account, and
 * GetInputInformation takes the account id from it rather than from the box, which is filled with
 * the account number. Outside EditAdd the duplicate checks leave out the fee's own row.
 */
#include "frmShoppeFeeEdit.h"

#include "FormProcedures.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/FormLayout.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

namespace {
constexpr int32_t ShoppeFees = 626;
}

frmShoppeFeeEdit::frmShoppeFeeEdit() : EditWindow("frmShoppeFeeEdit", "专柜费用编辑") {
    ui::FormLayout layout;
    int tab = addFields(layout,
                        {{&LbV0, &txtID, "编    码*", 3, "FNumber"},
                         {&LbV1, &txtName, "名    称*", 20, "FName"},
                         {&LbV2, &txtDefAmt, "默认金额", 20},
                         {&LbV3, &txtIItem, "会计科目*", 20, nullptr, &btnIItem},
                         {&LbV4, &txtDesc, "备    注", 20, "FNote"}},
                        [this] { refreshOkButton(); });
    txtDefAmt.setText("0");
    btnOk.setDefault(true);
    btnOk.setTabIndex(tab++);
    layout.buttons({&btnOk, &btnCancel}).applyTo(*this);
    btnCancel.setTabIndex(tab);
    txtID.onKeyPress([](int& keyAscii) {
        // 8 is backspace; a key code set to 0 drops the key.
        if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    });
    txtDefAmt.onKeyPress([](int& keyAscii) {
        if (keyAscii != 8 && keyAscii != '.' && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    });
    onLoad([this] { cmlISIC.apply(*this); });
}

bool frmShoppeFeeEdit::InitializeInputControls() {
    for (auto* box : {&txtID, &txtName, &txtDefAmt, &txtIItem, &txtDesc}) SetControlValue(*box, "");
    return true;
}

bool frmShoppeFeeEdit::FillInputInformation() {
    InitializeInputControls();
    mClsAccLookUpEdit = std::make_unique<clsLookUpEdit>();
    // Cancels the lookup's lost-focus step when the focus goes to its own button.
    mClsAccLookUpEdit->onBeforeLostFocus(
        [this](bool& cancel) { cancel = mClsAccLookUpEdit->focusTarget() == &btnIItem; });
    if (!row_) {
        mClsAccLookUpEdit->attach(txtIItem, btnIItem, "40", "", "", "", true, true, 118, true);
        return true;
    }
    const std::string accountNumber = row_->getValue("CostAcctNumber").textOrEmpty();
    SetControlValue(txtID, row_->getValue("FNumber").textOrEmpty());
    SetControlValue(txtName, row_->getValue("FName").textOrEmpty());
    SetControlValue(txtIItem, accountNumber);
    SetControlValue(txtDefAmt, row_->getValue("FDefaultAmt").textOrEmpty());
    SetControlValue(txtDesc, row_->getValue("FNote").textOrEmpty());
    std::string accountId = row_->getValue("FCostAcctID").textOrEmpty();
    // The row may carry the id under either spelling; the second is read when the first gives
    // nothing.
    if (accountId.empty()) accountId = row_->getValue("FCostAcctId").textOrEmpty();
    mClsAccLookUpEdit->attach(txtIItem, btnIItem, "40", accountId, accountNumber,
                              row_->getValue("CostAcctName").textOrEmpty(), true, true, 118, true);
    mClsAccLookUpEdit->programmerSetText(accountNumber);
    return true;
}

void frmShoppeFeeEdit::refreshOkButton() {
    // Amount and note may stay empty: GetInputInformation stores an empty amount as 0.
    bool requiredEmpty =
        vb::Trim(txtID.text()).empty() || vb::Trim(txtName.text()).empty() || vb::Trim(txtIItem.text()).empty();
    // The changed flag goes with OK, so that closing over what was typed asks.
    refreshOk(requiredEmpty,
              differs(txtID) || differs(txtName) || differs(txtDefAmt) || differs(txtIItem) || differs(txtDesc));
}

bool frmShoppeFeeEdit::isFeeCodeUnique() {
    try {
        std::string filter = "FNumber=" + SqlString(vb::Trim(txtID.text()));
        // A new fee has no row of its own to leave out. An edited fee with id 5 adds "And
        // FItemID<>5", so its unchanged code is not taken for a duplicate.
        if (editMode() != EditAdd)
            filter += " And FItemID<>" + std::to_string(static_cast<long long>(vb::Val(OldFlagValue())));
        auto rows = rowsOf(retailTier(ShoppeFees)->call("GetList", 0, filter, Variant::missing(), true));
        return !rows || rows->count() < 1;
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return false;
    }
}

bool frmShoppeFeeEdit::ValidateInputInformation() {
    // The account goes first, then the checks on the code, with the database query last.
    if (!accountResolved(mClsAccLookUpEdit.get(), txtIItem)) return false;
    if (vb::Len(vb::Trim(txtID.text())) != 3) {
        refuse("专柜费用代码必须为三个字符!", &txtID);
        return false;
    }
    if (!CheckTextLength(txtID, false, true)) return false;
    if (!isFeeCodeUnique()) {
        refuse("当前专柜费用代码已经存在!", &txtID);
        return false;
    }
    return true;
}

std::shared_ptr<lumo::Dictionary> frmShoppeFeeEdit::GetInputInformation() {
    // In add mode row_ is left alone even when there is one, so what is typed goes into a fresh
    // record; an edited fee keeps the row's other fields.
    auto record = row_ && editMode() != EditAdd ? row_ : lumo::Dictionary::create();
    const std::string name = vb::Trim(txtName.text());
    record->setItem("FlagValue", Variant(OldFlagValue()));
    record->setItem("FNumber", Variant(vb::Trim(txtID.text())));
    record->setItem("FName", Variant(name));
    record->setItem("FDefaultAmt", Variant(vb::Val(txtDefAmt.text())));
    const std::string account = mClsAccLookUpEdit ? vb::Trim(mClsAccLookUpEdit->NewItemID()) : std::string();
    // An empty account id, or one that reads as 0, is stored as Null.
    record->setItem("FCostAcctID", vb::Val(account) == 0 ? Variant::null() : Variant(account));
    record->setItem("FNote", Variant(vb::Trim(txtDesc.text())));
    // Finds another fee with the same name; the query is put in the record, not run here.
    std::string check = "Select 1 from " + moduleState().baseTable + " where ";
    if (editMode() != EditAdd)
        check += "FName=" + SqlString(name) + " and FItemID<>" +
                 std::to_string(static_cast<long long>(vb::Val(OldFlagValue())));
    else check += " FName=" + SqlString(name);
    record->setItem("CheckRepeate", Variant(check));
    return record;
}

}  // namespace QelLSBaseData
