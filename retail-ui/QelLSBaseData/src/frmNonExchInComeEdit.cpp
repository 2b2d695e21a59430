/*
 * Edits one non-sale income item on top of the payment type editor, which supplies the boxes, the
 * account lookup and the code check. Loading fills the boxes from row_, attaches the account and
 * keeps the currency fields in m_dicCurrency. Saving checks the account and the code first, then
 * gathers the boxes, the held currency and the looked-up account into one record.
 */
#include "frmNonExchInComeEdit.h"

#include "FormProcedures.h"
#include "ItemLookups.h"
#include "lumo/Dictionary.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

frmNonExchInComeEdit::frmNonExchInComeEdit() : PayWayEditWindow("frmNonExchInComeEdit", "前台非交易收入编辑") {
    LbV0.setCaption("编        码*");
    LbV1.setCaption("名        称*");
    LbV2.setCaption("币        别");
    LbV3.setCaption("汇        率");
    LbV5.setCaption("备        注");
    rowsLayout(true).buttons({&btnOk, &btnCancel}).applyTo(*this);
    placeSeparator(ImgLine);
}

bool frmNonExchInComeEdit::FillInputInformation() {
    InitializeInputControls();
    // A new item still gets its account lookup, attached with nothing chosen.
    if (!row_) {
        attachAccount("", "", "");
        return true;
    }
    SetControlValue(txtID, row_->getValue("FPayWay").textOrEmpty());
    SetControlValue(txtName, row_->getValue("FPayName").textOrEmpty());
    SetControlValue(txtCurrence, row_->getValue("CurrNumber").textOrEmpty());
    SetControlValue(txtRate, row_->getValue("Rate").textOrEmpty());
    SetControlValue(txtItem, row_->getValue("FIncomAcctID").textOrEmpty());
    SetControlValue(txtDesc, row_->getValue("FPayMemo").textOrEmpty());
    attachAccount(row_->getValue("FAccountID").textOrEmpty(), row_->getValue("AccNumber").textOrEmpty(),
                  row_->getValue("AccName").textOrEmpty());
    mClsAccLookUpEdit->programmerSetText(row_->getValue("AccName").textOrEmpty());
    // What the box shows is what was loaded: leaving it unchanged is no edit.
    txtItem.setTag(txtItem.text());
    // With a currency loaded, the rate can be typed only if neither flag is "1". A flag the row
    // lacks counts as "0" and leaves the rate open.
    if (!vb::Trim(txtCurrence.text()).empty())
        txtRate.setEnabled(row_->getValue("FFixRate", Variant("0")).textOrEmpty() != "1" &&
                           row_->getValue("FExchangeRate", Variant("0")).textOrEmpty() != "1");
    // The currency is held apart from its box, because saving takes the id from it and not from
    // the text shown.
    m_dicCurrency = lumo::Dictionary::create();
    ReadCurrencyFields(*m_dicCurrency, *row_);
    return true;
}

std::string frmNonExchInComeEdit::currencyTag(const lumo::Dictionary& currency) const {
    return currency.getValue("FItemID", Variant("")).textOrEmpty();
}

void frmNonExchInComeEdit::refreshPayWayOk() {
    // The changed flag goes with OK, so that closing over what was typed asks.
    refreshOk(txtID.text().empty() || txtName.text().empty(), differs(txtID) || differs(txtName) ||
                                                                  differs(txtCurrence) || differs(txtRate) ||
                                                                  differs(txtItem) || differs(txtDesc));
}

bool frmNonExchInComeEdit::ValidateInputInformation() {
    // Comes first because GetInputInformation saves the account the lookup holds, so what was
    // typed has to be settled before that.
    if (!accountResolved(mClsAccLookUpEdit.get(), txtItem)) return false;
    // Trimmed before counting, as it is on saving: "A1 " counts two characters and is refused.
    if (vb::Len(vb::Trim(txtID.text())) != 3) {
        refuse("非交易收入编码必须为三个字符!", &txtID);
        return false;
    }
    if (!CheckTextLength(txtID, false, true)) return false;
    if (isPayWayCodeUnique()) return true;
    refuse("当前非交易收入编码已经存在!", &txtID);
    return false;
}

std::shared_ptr<lumo::Dictionary> frmNonExchInComeEdit::GetInputInformation() {
    auto record = row_ ? row_ : lumo::Dictionary::create();
    const std::string code = vb::Trim(txtID.text());
    // An emptied currency box clears the currency, as the payment types do.
    if (vb::Trim(txtCurrence.text()).empty()) m_dicCurrency.reset();
    // Without a lookup the account is empty, which is saved as Null below.
    const std::string account = mClsAccLookUpEdit ? vb::Trim(mClsAccLookUpEdit->NewItemID()) : std::string();
    record->setItem("FlagValue", Variant(OldFlagValue()));
    record->setItem("FPayWay", Variant(code));
    record->setItem("FPayFlag", Variant("1"));
    record->setItem("FPayName", Variant(vb::Trim(txtName.text())));
    record->setItem("FCurrencyID", heldCurrencyID());
    record->setItem("Rate", Variant(vb::Val(txtRate.text())));
    // An empty or zero account becomes Null, while an id such as "1024" is kept as text.
    record->setItem("FIncomAcctID", vb::Val(account) == 0 ? Variant::null() : Variant(account));
    record->setItem("FDefaultAmt", Variant(0));
    record->setItem("Is_Usesr", Variant("0"));
    record->setItem("FPayMemo", Variant(vb::Trim(txtDesc.text())));
    // Takes the same trimmed code as FPayWay, so the repeat check and the saved value agree.
    record->setItem("CheckRepeate", Variant(payWayCheckRepeate(code)));
    return record;
}

}  // namespace QelLSBaseData
