/*
 * Builds the window in which one cashier is added or changed, and carries the data between its
 * controls and row_. FillInputInformation loads the row and notes what the controls then show;
 * later edits call refreshOkButton, which compares against those notes. ValidateInputInformation
 * checks number and discount, and GetInputInformation writes the controls back into the row. The
 * rights travel as a string of 0 and 1, one character per check box in the order of chkItem_, and
 * can also be copied from another cashier found through itSamePower.
 */
#include "frmCashierEdit.h"

#include <tuple>

#include "CashierRights.h"
#include "FormProcedures.h"
#include "QelLSBaseData/BaseDataManage.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/InputRefusal.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

// The order matters: GetInputInformation saves the position in this list, 0 or 1, while
// prepareCashierEdit finds the entry by its text.
constexpr const char* StatusTexts[] = {"正常", "失效"};

// The picker's number and rights of a cashier, or nothing without a recordset.
std::shared_ptr<ado::Recordset> rightsOf(const std::string& number) {
    // An unknown number gives a recordset already at its end, not a null pointer, so callers test
    // both. The columns are trimmed so that padding does not reach the picker's text.
    auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
    auto rs = tier->call("ExecuteQuery",
                         "select rtrim(FCashierNo) as FItemID,rtrim(FCashierName) as FName,rtrim(FCashierGrant) as "
                         "FRight from T_Pos_cashier\r\n where FCashierNo=" +
                             sqltext::SqlString(number));
    return rs.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(rs.obj()) : nullptr;
}

// A number that is none (pasted: the box takes only digits from the keys)
// is refused naming the box, so that the focus kept in it, or a save that
// does not happen, is never without a word.
bool numberRefused(const ui::TextBox& box) {
    const std::string text = box.text();
    // Empty text is no wrong number; refreshOkButton reports it as a missing field instead.
    if (text.empty() || vb::IsNumeric(Variant(text))) return false;
    ui::refuseNotANumber(box, text);
    return true;
}

}  // namespace

frmCashierEdit::frmCashierEdit() : EditWindow("frmCashierEdit", "收银员") {
    auto& basicHeading = add<ui::Label>("Label1", 0);
    basicHeading.setCaption("基本信息");
    auto& rightsHeading = add<ui::Label>("Label1", 1);
    rightsHeading.setCaption("权限设置");
    const std::tuple<int, const char*, ui::Control*> fields[] = {{0, "编    码*", &txtNumber},
                                                                 {1, "姓    名*", &txtName},
                                                                 {3, "密    码*", &txtPassWord},
                                                                 {4, "最低折扣%", &txtDiscRate},
                                                                 {5, "状    态", &cmbStatus}};
    // Each heading on a row of its own, the basic fields two to a row, the
    // rights by group, the buttons that set them, OK and Cancel at the bottom
    // right.
    ui::FormLayout layout;
    layout.heading(basicHeading).fields(2);
    for (auto [index, caption, box] : fields) {
        auto& label = add<ui::Label>("LbV", index);
        label.setCaption(caption);
        // Each label names its box in the messages about what was typed into it.
        box->setFieldName(label.fieldName());
        layout.field(label, *box);
    }
    layout.heading(rightsHeading);
    txtNumber.setMaxLength(4);
    txtName.setMaxLength(15);
    txtPassWord.setMaxLength(20);
    txtPassWord.setPasswordChar("*");
    feedsColumn(txtNumber, "FCashierNo");
    feedsColumn(txtName, "FCashierName");
    feedsColumn(txtPassWord, "FCashierPw");
    // The box's range starts at 0, but ValidateInputInformation accepts nothing below 1. The text
    // set here is what a new cashier starts with, because FillInputInformation sets the rate only
    // from a row.
    txtDiscRate.setMin(0);
    txtDiscRate.setMax(100);
    txtDiscRate.setText("100.00");
    cmbStatus.setStyle(2);
    for (const char* text : StatusTexts) cmbStatus.addItem(text);
    int tab = 0;
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&txtNumber, &txtName, &txtPassWord, &txtDiscRate, &cmbStatus})
        c->setTabIndex(tab++);

    for (int g = 0; g < 3; ++g) {
        auto& box = add<ui::CheckBox>("chkPowerType", g);
        box.setCaption(RightGroupCaptions[g]);
        chkPowerType_.push_back(&box);
        // A right belongs to the group whose index its tag holds as text. The group's new value is
        // copied to its rights, hidden ones included.
        box.onClick([this, g] {
            for (auto* right : chkItem_)
                if (right->tag() == std::to_string(g)) right->setValue(chkPowerType(g).value());
        });
    }
    const auto& rights = cashierRights();
    for (int i = 0; i < CashierRightCount; ++i) {
        const auto& right = rights[static_cast<size_t>(i)];
        auto& box = add<ui::CheckBox>("chkItem", i);
        box.setCaption(right.caption);
        box.setTag(std::to_string(static_cast<int>(right.group)));
        box.setToolTipText(right.toolTip);
        // A hidden right still gets its box. Leaving it out would shift the later boxes against
        // the characters of the rights string, and its loaded value would be lost on saving.
        box.setVisible(right.shown);
        box.onClick([this] { refreshOkButton(); });
        chkItem_.push_back(&box);
    }
    layOutRights(layout, {&chkPowerType(0), &chkPowerType(1), &chkPowerType(2)}, chkItem_, 0, 6);
    cmdSelAll.setCaption("全选");
    cmdUnSelAll.setCaption("全清");
    cmdSamePower.setCaption("赋予相同权限");
    itSamePower.setCaption("所有权限同");
    itSamePower.setPopButton(true);
    layout.fields(1)
        .field(cmdSelAll, 1095)
        .beside(cmdUnSelAll, 1095)
        .beside(itSamePower, 3600)
        .beside(cmdSamePower)
        .buttons({&btnOk, &btnCancel})
        .applyTo(*this);
    cmdSelAll.onClick([this] { setAllRights(1); });
    cmdUnSelAll.onClick([this] { setAllRights(0); });
    // The copy goes by the picker's item id, not its text, so a typed number counts once
    // resolveRightsCashier has turned it into an id.
    cmdSamePower.onClick([this] { copyCashierRights(itSamePower.itemId()); });
    itSamePower.on("ButtonClick", [this](std::span<Variant>) { pickRightsCashier(); });
    itSamePower.onKeyDown([this](int& keyCode, int) {
        if (keyCode == 118) pickRightsCashier();
    });
    // The picker shows the cashier's number while it has the focus and the name after it is left.
    itSamePower.onGotFocus([this] { resolveRightsCashier(itSamePower.itemId(), false); });
    // What is left in the box is looked up as a number. A name put there by pickRightsCashier
    // would match no cashier and the picker would be emptied, hence the test against shownName_.
    itSamePower.onLostFocus([this] {
        // A picker that already shows its cashier's name keeps it.
        if (!itSamePower.itemId().empty() && itSamePower.text() == shownName_) return;
        resolveRightsCashier(itSamePower.text(), true);
    });
    itSamePower.onChange([this] { refreshOkButton(); });
    host::bindToRecords(itSamePower, "收银员");

    for (auto* box : {&txtNumber, &txtName, &txtPassWord}) box->onChange([this] { refreshOkButton(); });
    txtDiscRate.onChange([this] { refreshOkButton(); });
    cmbStatus.onClick([this] { refreshOkButton(); });
    for (auto* box : {&txtNumber, &txtPassWord})
        box->onKeyPress([](int& keyAscii) {
            // A key set to 0 is dropped. Code 8 is backspace and has to pass, or typed digits
            // could not be erased with it.
            if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
        });
    txtDiscRate.onKeyPress([](int& keyAscii) {
        if (keyAscii != 8 && keyAscii != '.' && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    });
    txtNumber.onValidate([this](bool& cancel) { cancel = numberRefused(txtNumber); });
    onLoad([this] {
        prepareCashierEdit();
        itSamePower.setDisplayStyle(2);
        cmlISIC.apply(*this);
    });
}

// FillInputInformation does not choose the status but notes the one shown, so a different status
// set here after it would count as a change by the user. A status text that matches no entry
// leaves the selection alone.
void frmCashierEdit::prepareCashierEdit() {
    if (editMode() == EditAdd) {
        cmbStatus.setListIndex(0);
    } else if (editMode() == EditModify && row_) {
        std::string status = row_->getValue("Status").textOrEmpty();
        for (int i = 0; i < cmbStatus.listCount(); ++i)
            if (cmbStatus.list(i) == status) cmbStatus.setListIndex(i);
    }
}

bool frmCashierEdit::InitializeInputControls() {
    SetControlValue(txtNumber, "");
    SetControlValue(txtName, "");
    SetControlValue(txtPassWord, "");
    return true;
}

bool frmCashierEdit::FillInputInformation() {
    // Setting the boxes raises their change events. Without this flag refreshOkButton would
    // compare half-filled boxes with the notes of the previous load.
    filling_ = true;
    InitializeInputControls();
    loadedGrant_.clear();
    if (row_) {
        SetControlValue(txtNumber, row_->getValue("FCashierNo").textOrEmpty());
        SetControlValue(txtName, row_->getValue("FCashierName").textOrEmpty());
        SetControlValue(txtPassWord, row_->getValue("FCashierPw").textOrEmpty());
        // The row holds the rate as a fraction and the box shows a percentage: 0.85 becomes 85. A
        // row without a rate shows 0, which has to be corrected before saving.
        SetControlValue(txtDiscRate, Variant(row_->getValue("FDiscountRate", Variant(0)).toDouble() * 100).toString());
        loadedGrant_ = row_->getValue("FCashierGrant").textOrEmpty();
        for (int n = 1; n <= CashierRightCount; ++n) chkItem(n - 1).setValue(rightGranted(loadedGrant_, n) ? 1 : 0);
    }
    // The notes are read back from the controls, not from the row, so a difference in how a value
    // is written does not look like an edit.
    loadedRate_ = txtDiscRate.text();
    loadedStatus_ = cmbStatus.text();
    loadedPicker_ = itSamePower.text();
    filling_ = false;
    return true;
}

std::string frmCashierEdit::rightsString() const {
    std::string grant;
    // With the first and third of three boxes ticked this gives 101. Any value other than 1 counts
    // as not granted.
    for (auto* box : chkItem_) grant += box->value() == 1 ? '1' : '0';
    return grant;
}

bool frmCashierEdit::isInputChanged() const {
    if (differs(txtNumber) || differs(txtName) || differs(txtPassWord)) return true;
    if (txtDiscRate.text() != loadedRate_ || cmbStatus.text() != loadedStatus_ || itSamePower.text() != loadedPicker_)
        return true;
    // Hidden rights are compared too, since a group box or the select-all button can change them.
    for (int n = 1; n <= CashierRightCount; ++n)
        if ((chkItem_[static_cast<size_t>(n - 1)]->value() == 1) != rightGranted(loadedGrant_, n)) return true;
    return false;
}

void frmCashierEdit::refreshOkButton() {
    if (filling_) return;
    // The first argument says that a required field is blank, spaces alone included; the second
    // that something differs from what was loaded.
    refreshOk(
        vb::Trim(txtNumber.text()).empty() || vb::Trim(txtName.text()).empty() || vb::Trim(txtPassWord.text()).empty(),
        isInputChanged());
}

bool frmCashierEdit::ValidateInputInformation() {
    // The box checks its number when the focus leaves it; one set while the focus was elsewhere is checked here.
    if (numberRefused(txtNumber)) {
        if (txtNumber.canReceiveFocus()) txtNumber.setFocus();
        return false;
    }
    // Val reads empty text as 0, so an empty rate is refused along with 0.5, while 1 and 100 both
    // pass.
    double rate = vb::Val(txtDiscRate.text());
    if (rate >= 1 && rate <= 100) return true;
    ui::MsgBox("最低折扣只能在1到100之间！", ui::vbInformation, "信息提示");
    if (txtDiscRate.canReceiveFocus()) txtDiscRate.setFocus();
    return false;
}

std::shared_ptr<lumo::Dictionary> frmCashierEdit::GetInputInformation() {
    // The rights are checked before anything is written into the row, so a
    // refusal leaves the list's record as it was loaded.
    std::string grant = rightsString();
    // A null result tells the caller that there is nothing to save.
    if (grant.find('1') == std::string::npos) {
        ui::MsgBox("没有选择任何权限！", ui::vbInformation, "信息提示");
        return nullptr;
    }
    if (!row_) row_ = lumo::Dictionary::create();
    int32_t mode = editMode();
    row_->setItem("FlagValue", Variant(OldFlagValue()));
    row_->setItem("FCashierNo", Variant(txtNumber.text()));
    row_->setItem("FCashierName", Variant(txtName.text()));
    row_->setItem("FCashierPw", Variant(txtPassWord.text()));
    if (mode == EditAdd) row_->setItem("FBranchID", Variant(-1));
    // Rounded to two decimals as a percentage, then stored as a fraction: 85.456 becomes 85.46 and
    // is saved as 0.8546.
    row_->setItem("FDiscountRate", Variant(vb::Val(vb::Format(Variant(vb::Val(txtDiscRate.text())), "0.00")) / 100));
    int status = cmbStatus.listIndex();
    // With nothing selected the index is negative and the status is saved as 1, the second entry
    // of StatusTexts.
    row_->setItem("Status", Variant(std::to_string(status < 0 ? 1 : status)));
    // Numbers are compared as text: a number of letters cannot break the
    // query, and '0001' is not 1.
    std::string number = mode == EditAdd ? vb::Trim(txtNumber.text()) : OldFlagValue();
    // The query looks for a different cashier with the same name. On a change the record is
    // excluded by its old number, because the table still holds it under that one: if 0012 is
    // renumbered to 0015, a search excluding 0015 would find the record itself. It is only stored
    // in the row here, not run.
    row_->setItem("CheckRepeate", Variant("Select 1 from " + moduleState().baseTable + " where FCashierNo<>" +
                                          sqltext::SqlString(number) +
                                          " and FCashierName=" + sqltext::SqlString(vb::Trim(txtName.text()))));
    row_->setItem("FCashierGrant", Variant(grant));
    return row_;
}

void frmCashierEdit::setAllRights(int value) {
    // The groups go first because their click handlers may set rights as well; the second loop
    // then settles every right, whatever those handlers did.
    for (auto* group : chkPowerType_) group->setValue(value);
    for (auto* right : chkItem_) right->setValue(value);
}

void frmCashierEdit::copyCashierRights(const std::string& number) {
    if (number.empty()) {
        ZarVBF::XWF::global().alert("请选择收银员!");
        if (itSamePower.canReceiveFocus()) itSamePower.setFocus();
        return;
    }
    try {
        auto rs = rightsOf(number);
        if (!rs) return;
        if (rs->eof()) {
            ZarVBF::XWF::global().alert("不存在该收银员，请重新输入!");
            if (itSamePower.canReceiveFocus()) itSamePower.setFocus();
            return;
        }
        std::string right = vb::RTrim(rs->value("FRight").textOrEmpty());
        // Stops at the shorter of the two: a string of 101 sets the first three boxes and leaves
        // the rest as they are. Only the boxes change here; row_ gets the rights in
        // GetInputInformation.
        for (size_t n = 1; n <= right.size() && n <= chkItem_.size(); ++n)
            chkItem(static_cast<int>(n - 1)).setValue(right[n - 1] == '1' ? 1 : 0);
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
    }
}

void frmCashierEdit::pickRightsCashier() {
    try {
        auto manage = std::make_shared<BaseDataManage>();
        auto picked = std::dynamic_pointer_cast<ZarVBF::ReturnCollection>(manage->LookupBaseData(49, -1));
        if (!picked || !picked->returnOK()) return;
        auto row = std::dynamic_pointer_cast<lumo::Dictionary>(picked->returnObject());
        if (!row) return;
        // Remembered so that the lost-focus handler recognises this text as a name and does not
        // look it up as a number.
        shownName_ = row->getValue("FCashierName").textOrEmpty();
        itSamePower.setText(shownName_);
        itSamePower.setItemId(row->getValue("FCashierNo").textOrEmpty());
    } catch (...) {
        // A list that could not be opened is said as that, not taken for
        // nothing picked; the picker stays as it was.
        ZarVBF::XWF::global().handleError(automation::TrapError());
    }
}

void frmCashierEdit::resolveRightsCashier(const std::string& text, bool showName) {
    if (text.empty()) return;
    try {
        auto rs = rightsOf(text);
        if (!rs) return;
        if (rs->eof()) {
            // An unknown number empties text and id together, so copyCashierRights then asks for a
            // cashier and does not use the one resolved before.
            itSamePower.setText("");
            itSamePower.setItemId("");
            return;
        }
        // shownName_ changes only when the name goes into the box; when the number is shown, the
        // last name shown is kept.
        if (showName) shownName_ = rs->value("FName").textOrEmpty();
        itSamePower.setText(rs->value(showName ? "FName" : "FItemID").textOrEmpty());
        itSamePower.setItemId(rs->value("FItemID").textOrEmpty());
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
    }
}

}  // namespace QelLSBaseData
