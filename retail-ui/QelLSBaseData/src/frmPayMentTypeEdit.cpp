#include "frmPayMentTypeEdit.h"

#include "FormProcedures.h"
#include "ItemLookups.h"
#include "RetailModule/AppProperties.h"
#include "automation/Object.h"
#include "lumo/Dictionary.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

frmPayMentTypeEdit::frmPayMentTypeEdit() : PayWayEditWindow("frmPayMentTypeEdit", "前台付款方式编辑") {
    txtName.setEnabled(false);
    xwSettle.setCaption("结算方式    ");
    xwSettle.setPopButton(true);
    xwSettle.move(60, 2360, 3795, 300);
    xwSettle.setTabIndex(txtDesc.tabIndex() + 1);
    // The account part is carried for the row but never shown.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&LbV4, &txtItem, &btnItem, &chkSaleInCome}) {
        c->setVisible(false);
        c->setTop(c->top() + 4000);
    }
    txtItem.setEnabled(false);
    chkSaleInCome.setCaption("是否纳入销售收入");
    ImgLine.setTop(2760);
    btnOk.setTop(2900);
    btnCancel.setTop(2900);
    setHeight(3900);
    txtCurrence.onChange([this] {
        if (vb::Trim(txtCurrence.text()).empty()) txtRate.setText("");
    });
    chkSaleInCome.onClick([this] {
        refreshPayWayOk();
        txtItem.setEnabled(chkSaleInCome.checked());
        if (!chkSaleInCome.checked()) txtItem.setText("");
    });
    xwSettle.on("ButtonClick", [this](std::span<Variant>) { lookupSettlement(); });
    xwSettle.on("LookUp", [this](std::span<Variant>) { lookupSettlement(); });
    xwSettle.onChange([this] {
        if (!vb::Trim(xwSettle.text()).empty()) return;
        xwSettle.setItemId("0");
        xwSettle.setItemNumber("");
        xwSettle.setItemName("");
    });
}

bool frmPayMentTypeEdit::Load(int32_t vbMod) {
    if (!IsGLAndICUnite() || RetailModule::isBranch()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{&LbV4, &txtItem, &btnItem, &chkSaleInCome})
            c->setVisible(false);
        setHeight(3390);
        ImgLine.setTop(2280);
        btnOk.setTop(2475);
        btnCancel.setTop(btnOk.top());
    }
    return EditWindow::Load(vbMod);
}

bool frmPayMentTypeEdit::FillInputInformation() {
    InitializeInputControls();
    if (!row_) {
        attachAccount("", "", "");
        return true;
    }
    SetControlValue(txtID, textOf(row_->getValue("FPayWay")));
    SetControlValue(txtName, textOf(row_->getValue("FPayName")));
    SetControlValue(txtCurrence, textOf(row_->getValue("CurrNumber")));
    Variant rate = row_->getValue("Rate");
    SetControlValue(txtRate, vb::IsNumeric(rate) && rate.toDouble() == 0 ? std::string() : textOf(rate));
    SetControlValue(txtItem, textOf(row_->getValue("AccNumber")));
    SetControlValue(txtDesc, textOf(row_->getValue("FPayMemo")));
    attachAccount(textOf(row_->getValue("FAccountID")), textOf(row_->getValue("AccNumber")),
                  textOf(row_->getValue("AccName")));
    chkSaleInCome.setValue(textOf(row_->getValue("Is_Usesr")) == "是" ? 1 : 0);
    m_dicCurrency = lumo::Dictionary::create();
    ReadCurrencyFields(*m_dicCurrency, *row_);
    const std::string settlement = textOf(row_->getValue("FSettleName"));
    xwSettle.setItemName(settlement);
    xwSettle.setText(settlement);
    const std::string settlementId = textOf(row_->getValue("FCostAcctID"));
    xwSettle.setItemId(settlementId.empty() ? "0" : settlementId);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&txtID, &txtCurrence, &btnCurr, &txtRate, &txtDesc})
        c->setEnabled(false);
    return true;
}

std::string frmPayMentTypeEdit::currencyTag(const lumo::Dictionary& currency) const {
    return textOf(currency.getValue("FNumber", Variant("")));
}

void frmPayMentTypeEdit::refreshPayWayOk() {
    bool currencyChanged;
    if (!m_dicCurrency || vb::Trim(txtCurrence.text()).empty()) currencyChanged = differs(txtCurrence);
    else currencyChanged = textOf(m_dicCurrency->getValue("FNumber", Variant(0))) != txtCurrence.tag();
    refreshOk(txtID.text().empty() || txtName.text().empty(), differs(txtID) || differs(txtName) || differs(txtRate) ||
                                                                  differs(txtItem) || differs(txtDesc) ||
                                                                  currencyChanged);
}

void frmPayMentTypeEdit::lookupSettlement() {
    auto view = automation::CreateObject("QelCorvGLView.GLView");
    Variant answer = view->call("SettTypeLookup", "");
    if (!answer.isObject() || answer.isNothing()) return;
    Variant picked = automation::objectOf(answer).get("ReturnObject");
    if (!picked.isObject() || picked.isNothing()) return;
    auto& settlement = automation::objectOf(picked);
    xwSettle.setItemId(vb::Trim(textOf(settlement.get("ItemID"))));
    xwSettle.setItemNumber(vb::Trim(textOf(settlement.get("Number"))));
    xwSettle.setItemName(vb::Trim(textOf(settlement.get("Name"))));
    xwSettle.setText(xwSettle.itemName());
}

bool frmPayMentTypeEdit::ValidateInputInformation() {
    if (vb::Len(vb::Trim(txtID.text())) != 3) {
        refuse("付款方式编码必须为三个字符!", &txtID);
        return false;
    }
    if (vb::Trim(txtName.text()).empty()) {
        refuse("付款方式名称不能为空!", &txtName);
        return false;
    }
    if (vb::Trim(txtCurrence.text()).empty() && m_dicCurrency) m_dicCurrency->removeAll();
    if (!CheckTextLength(txtID, false, true)) return false;
    if (!isPayWayCodeUnique()) {
        refuse("当前付款方式编码已经存在!", &txtID);
        return false;
    }
    return true;
}

std::shared_ptr<lumo::Dictionary> frmPayMentTypeEdit::GetInputInformation() {
    auto record = row_ ? row_ : lumo::Dictionary::create();
    const std::string code = vb::Trim(txtID.text());
    record->setItem("FlagValue", Variant(OldFlagValue()));
    record->setItem("FPayWay", Variant(code));
    record->setItem("FPayFlag", Variant("0"));
    record->setItem("FPayName", Variant(vb::Trim(txtName.text())));
    record->setItem("FCurrencyID", heldCurrencyID());
    record->setItem("Rate", Variant(vb::Val(txtRate.text())));
    record->setItem("FCostAcctID", Variant(xwSettle.itemId()));
    record->setItem("FDefaultAmt", Variant(int16_t{0}));
    record->setItem("Is_Usesr", Variant(std::to_string(chkSaleInCome.value())));
    record->setItem("FPayMemo", Variant(vb::Trim(txtDesc.text())));
    record->setItem("CheckRepeate", Variant(payWayCheckRepeate(code)));
    return record;
}

}  // namespace QelLSBaseData
