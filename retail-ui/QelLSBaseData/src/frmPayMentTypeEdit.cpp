/*
 * Shows one payment type and takes a settlement for it, picked or typed. FillInputInformation
 * copies the row into the boxes and remembers the settlement's text and id as first shown; that
 * pair later decides whether the settlement must be looked up again. A change of the settlement
 * runs refreshPayWayOk, which reports to refreshOk whether something required is empty and whether
 * something differs. ValidateInputInformation has to succeed before GetInputInformation, because
 * the latter saves whatever id the settlement box holds at that moment.
 */
#include "frmPayMentTypeEdit.h"

#include "FormProcedures.h"
#include "ItemLookups.h"
#include "ModuleState.h"
#include "RetailModule/AppProperties.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "host/AccountSet.h"
#include "host/LookupSource.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "ui/Dialogs.h"
#include "ui/FormGeometry.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

frmPayMentTypeEdit::frmPayMentTypeEdit() : PayWayEditWindow("frmPayMentTypeEdit", "前台付款方式编辑") {
    txtName.setEnabled(false);
    xwSettle.setCaption("结算方式    ");
    xwSettle.setPopButton(true);
    xwSettle.setTabIndex(txtDesc.tabIndex() + 1);
    // The rows from the top, 360 apart; the account part is carried for the
    // row but never shown, below the window's visible area. The window is
    // designed taller than it is where the account part cannot apply: there
    // the rows' separator and buttons come up under the rows (Load).
    int top = 120;
    // Both row forms end at the same right edge: 1080 + 2775 = 3855 without a button, 3420 + 435 =
    // 3855 with one. The settlement box below, 60 + 3795, keeps to it too.
    for (const PayWayRow& row : rows(false)) {
        ui::place({{*row.label, 60, top + 30, 960, 240}, {*row.box, 1080, top, row.button ? 2325 : 2775, 300}});
        if (row.button) row.button->move(3420, top, 435, 300);  // wide enough for its "..."
        top += 360;
    }
    xwSettle.move(60, top, 3795, 300);
    ui::place({{LbV4, 60, 3630, 960, 240},
               {txtItem, 1080, 3600, 2325, 300},
               {btnItem, 3420, 3600, 435, 300},
               {chkSaleInCome, 60, 3960, 3795, 300}});
    for (ui::Control* c : std::initializer_list<ui::Control*>{&LbV4, &txtItem, &btnItem, &chkSaleInCome})
        c->setVisible(false);
    txtItem.setEnabled(false);
    chkSaleInCome.setCaption("是否纳入销售收入");
    ui::place({{ImgLine, 60, 2760, 3795, 30}, {btnOk, 1380, 2900, 1185, 330}, {btnCancel, 2670, 2900, 1185, 330}});
    setClientArea(3975, 3450);
    setBorderStyle(3);
    // A rate belongs to a currency, so emptying the currency empties the rate with it.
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
    // Emptying the text also drops the id, number and name. Without this the id of the earlier
    // settlement would stay in the box and GetInputInformation would save it. The "0" is the same
    // value FillInputInformation uses for a row without a settlement.
    xwSettle.onChange([this] {
        refreshPayWayOk();
        if (!vb::Trim(xwSettle.text()).empty()) return;
        xwSettle.setItemId("0");
        xwSettle.setItemNumber("");
        xwSettle.setItemName("");
    });
    // A settlement typed and left is the one saved, never the one shown before.
    xwSettle.onValidate([this](bool& cancel) { cancel = !settlementResolved(); });
    host::bindToRecords(xwSettle, "结算方式");
    // Keeps Cancel usable while the settlement box holds a text that names no settlement;
    // otherwise its validation would hold the focus there.
    btnCancel.setCausesValidation(false);
}

// The compact geometry is set before the base class loads the window. The client height becomes
// 3390 - 450 = 2940, and the buttons end at 2475 + 330 = 2805, so they still fit.
bool frmPayMentTypeEdit::Load(int32_t vbMod) {
    if (!IsGLAndICUnite() || RetailModule::isBranch()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{&LbV4, &txtItem, &btnItem, &chkSaleInCome})
            c->setVisible(false);
        setClientArea(scaleWidth(), 3390 - 450);  // a window 3390 twips high
        ImgLine.setTop(2280);
        btnOk.setTop(2475);
        btnCancel.setTop(btnOk.top());
    }
    return EditWindow::Load(vbMod);
}

bool frmPayMentTypeEdit::FillInputInformation() {
    InitializeInputControls();
    // Without a row the boxes stay as InitializeInputControls left them, and the locking at the
    // end of this method is not reached.
    if (!row_) {
        attachAccount("", "", "");
        return true;
    }
    SetControlValue(txtID, row_->getValue("FPayWay").textOrEmpty());
    SetControlValue(txtName, row_->getValue("FPayName").textOrEmpty());
    SetControlValue(txtCurrence, row_->getValue("CurrNumber").textOrEmpty());
    Variant rate = row_->getValue("Rate");
    // A rate of zero is shown as an empty box. It survives a save, since Val of an empty text
    // gives 0 again in GetInputInformation.
    SetControlValue(txtRate, vb::IsNumeric(rate) && rate.toDouble() == 0 ? std::string() : rate.textOrEmpty());
    SetControlValue(txtItem, row_->getValue("AccNumber").textOrEmpty());
    SetControlValue(txtDesc, row_->getValue("FPayMemo").textOrEmpty());
    attachAccount(row_->getValue("FAccountID").textOrEmpty(), row_->getValue("AccNumber").textOrEmpty(),
                  row_->getValue("AccName").textOrEmpty());
    // The row carries this flag as a word when read, but GetInputInformation writes it back as the
    // digit "1" or "0".
    chkSaleInCome.setValue(row_->getValue("Is_Usesr").textOrEmpty() == "是" ? 1 : 0);
    m_dicCurrency = lumo::Dictionary::create();
    ReadCurrencyFields(*m_dicCurrency, *row_);
    const std::string settlementId = row_->getValue("FCostAcctID").textOrEmpty();
    std::string settlement = row_->getValue("FSettleName").textOrEmpty();
    // A settlement deleted since it was stored is shown as such, never as none.
    if (settlement.empty() && host::holdsRecord(settlementId)) settlement = host::goneRecordMark();
    // Remembered before the box is filled, because the box's change handler compares its text with
    // settlementAsRead_. An empty id is kept as "0", so a row without a settlement still matches
    // after its box has been typed in and emptied again.
    settlementAsRead_ = settlement;
    settlementIdAsRead_ = settlementId.empty() ? "0" : settlementId;
    xwSettle.setItemName(settlement);
    xwSettle.setText(settlement);
    // The id goes in after the text: the change handler resets the id to "0" on a blank text,
    // which would undo an id set earlier.
    xwSettle.setItemId(settlementIdAsRead_);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&txtID, &txtCurrence, &btnCurr, &txtRate, &txtDesc})
        c->setEnabled(false);
    return true;
}

// The tag is the currency's number, the same field that refreshPayWayOk compares with the tag of
// txtCurrence.
std::string frmPayMentTypeEdit::currencyTag(const lumo::Dictionary& currency) const {
    return currency.getValue("FNumber", Variant("")).textOrEmpty();
}

// With a currency held and its box filled, the currency's number is compared with the tag, so the
// text shown does not matter. With no currency held or an empty box, there is no number to go by
// and the box itself is compared.
void frmPayMentTypeEdit::refreshPayWayOk() {
    bool currencyChanged;
    if (!m_dicCurrency || vb::Trim(txtCurrence.text()).empty()) currencyChanged = differs(txtCurrence);
    else currencyChanged = m_dicCurrency->getValue("FNumber", Variant(0)).textOrEmpty() != txtCurrence.tag();
    // The settlement counts as a change too, so that closing over one typed asks.
    refreshOk(txtID.text().empty() || txtName.text().empty(),
              differs(txtID) || differs(txtName) || differs(txtRate) || differs(txtItem) || differs(txtDesc) ||
                  currencyChanged || vb::Trim(xwSettle.text()) != settlementAsRead_);
}

void frmPayMentTypeEdit::lookupSettlement() {
    auto view = automation::CreateObject("QelCorvGLView.GLView");
    Variant answer = view->call("SettTypeLookup", "");
    // An answer without an object, here or in ReturnObject, counts as no pick and leaves the box
    // as it was.
    if (!answer.isObject() || answer.isNothing()) return;
    Variant picked = automation::objectOf(answer).get("ReturnObject");
    if (!picked.isObject() || picked.isNothing()) return;
    auto& settlement = automation::objectOf(picked);
    xwSettle.setItemId(vb::Trim(settlement.get("ItemID").textOrEmpty()));
    xwSettle.setItemNumber(vb::Trim(settlement.get("Number").textOrEmpty()));
    xwSettle.setItemName(vb::Trim(settlement.get("Name").textOrEmpty()));
    // The text comes last, so the change handler runs with the picked id, number and name already
    // in place.
    xwSettle.setText(xwSettle.itemName());
}

// Runs when the settlement box is left and again from ValidateInputInformation. The shortcut needs
// both id and text unchanged: typing another name over a stored settlement can leave the old id in
// the box, and a test of the id alone would then accept the new text and save the old settlement.
bool frmPayMentTypeEdit::settlementResolved() {
    // A settlement stored and left as it was is no choice of this save: one
    // deleted since is kept as it is (the box says so), not refused.
    if (xwSettle.itemId() == settlementIdAsRead_ && xwSettle.text() == settlementAsRead_) return true;
    host::TakenRecord taken;
    try {
        // The settlement shown is found again by its id, never by the name
        // shown, which another may share.
        taken = host::takeIntoBox(xwSettle, &host::AccountSet::openCurrent, host::LookupSources::settlementTypes());
    } catch (...) {
        // A lookup that fails counts as unresolved, so the focus stays in the box or the save
        // stops.
        ZarVBF::XWF::global().handleError(automation::TrapError());
        return false;
    }
    if (taken.taken()) return true;
    ui::MsgBox(host::refusalText(taken, xwSettle.fieldName(), xwSettle.text()), ui::vbInformation);
    if (xwSettle.canReceiveFocus()) xwSettle.setFocus();
    return false;
}

// Stops at the first check that fails. The settlement comes first because resolving it may replace
// the id in the box; the uniqueness of the code is asked last, once its length is known to be
// right. The length is taken after trimming, so " 01" counts as two characters and is refused.
bool frmPayMentTypeEdit::ValidateInputInformation() {
    if (!settlementResolved()) return false;
    if (vb::Len(vb::Trim(txtID.text())) != 3) {
        refuse("付款方式编码必须为三个字符!", &txtID);
        return false;
    }
    if (vb::Trim(txtName.text()).empty()) {
        refuse("付款方式名称不能为空!", &txtName);
        return false;
    }
    // An emptied currency box also empties the held currency, so no fields of the former one
    // remain for the save.
    if (vb::Trim(txtCurrence.text()).empty() && m_dicCurrency) m_dicCurrency->removeAll();
    if (!CheckTextLength(txtID, false, true)) return false;
    if (!isPayWayCodeUnique()) {
        refuse("当前付款方式编码已经存在!", &txtID);
        return false;
    }
    return true;
}

// Writes into the loaded row itself, so fields not set here keep their loaded values and the
// caller shares the dictionary with row_. Without a row the new dictionary is returned but not
// kept in row_.
std::shared_ptr<lumo::Dictionary> frmPayMentTypeEdit::GetInputInformation() {
    auto record = row_ ? row_ : lumo::Dictionary::create();
    const std::string code = vb::Trim(txtID.text());
    record->setItem("FlagValue", Variant(OldFlagValue()));
    record->setItem("FPayWay", Variant(code));
    record->setItem("FPayFlag", Variant("0"));
    record->setItem("FPayName", Variant(vb::Trim(txtName.text())));
    record->setItem("FCurrencyID", heldCurrencyID());
    record->setItem("Rate", Variant(vb::Val(txtRate.text())));
    // The id is taken as it stands, without looking at the text; settlementResolved is what makes
    // the two agree.
    record->setItem("FCostAcctID", Variant(xwSettle.itemId()));
    // A fixed zero, like the "0" of FPayFlag above: whatever the row held in these two fields is
    // replaced.
    record->setItem("FDefaultAmt", Variant(int16_t{0}));
    record->setItem("Is_Usesr", Variant(std::to_string(chkSaleInCome.value())));
    record->setItem("FPayMemo", Variant(vb::Trim(txtDesc.text())));
    record->setItem("CheckRepeate", Variant(payWayCheckRepeate(code)));
    return record;
}

}  // namespace QelLSBaseData
