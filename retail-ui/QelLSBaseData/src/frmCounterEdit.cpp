/*
 * Edits one counter: the boxes are filled from row_, watched for changes, checked and written back
 * into the same dictionary for saving. The lessee box carries an id, a number and a name beside
 * its text; the id is what gets saved, while the text switches between number and name with the
 * focus. It is filled from the stored row, the picker or the drop-down name list, and lesseeTaken
 * checks it on leaving the box and again on saving. For an existing counter the box is switched
 * off, which also skips the lessee checks and leaves the stored lessee untouched.
 */
#include "frmCounterEdit.h"

#include "FormProcedures.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ZarNLLib2/NameList.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/LookupSource.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

namespace {

// Callers append further conditions beginning with " and ", so this text has to end inside its
// where clause.
constexpr const char* Lessees = "select * from t_supplier where Fsaleway='D'";
// An area has to stay below this: 9999999999999 passes and 10000000000000 is refused, both on
// leaving the box and on saving.
constexpr double AreaLimit = 1e13;

std::string trimmedField(ado::Recordset& rs, const char* field) { return vb::Trim(rs.value(field).textOrEmpty()); }

}  // namespace

frmCounterEdit::frmCounterEdit() : EditWindow("frmCounterEdit", "柜台") {
    ui::FormLayout layout;
    int tab = addFields(layout,
                        {{&LbV0, &txtID, "编    码*", 4, "FNumber"},
                         {&LbV1, &txtName, "名    称*", 20, "FName"},
                         {&LbV2, &txtArea, "面    积", 100},
                         {&LbV3, &txtStation, "位    置", 100, "FStation"},
                         {&LbV4, &txtDesc, "备    注", 100, "FNote"}},
                        [this] { refreshOkButton(); });
    itSup.setCaption("承 租 人*");
    layout.field(itSup);
    itSup.setPopButton(true);
    itSup.setTabIndex(tab);
    layout.buttons({&btnOk, &btnCancel}).applyTo(*this);

    txtID.onKeyPress([](int& keyAscii) { FilterCodeKey(keyAscii); });
    // Backspace (8), digits and the point get through. Setting the key to 0 swallows the rest, so
    // a minus sign cannot be typed.
    txtArea.onKeyPress([](int& keyAscii) {
        if (keyAscii != 8 && keyAscii != '.' && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    });
    // Told once, as the box is left: the box keeps the focus, and a click of
    // 确定 that left it stops there instead of telling it again.
    txtArea.onValidate([this](bool& cancel) {
        if (vb::Val(txtArea.text()) < AreaLimit) return;
        refuse("面积超过了最大值，请重新输入!", &txtArea);
        cancel = true;
    });
    // The box shows the number while it has the focus and the name otherwise. Both handlers take
    // the text from the item fields, so code that changes the lessee has to set those fields too,
    // or the next change of focus puts the old text back.
    itSup.onGotFocus([this] { itSup.setText(itSup.itemNumber()); });
    itSup.onLostFocus([this] { itSup.setText(itSup.itemName()); });
    itSup.onValidate([this](bool& cancel) { cancel = !lesseeTaken(); });
    itSup.onChange([this] { refreshOkButton(); });
    host::bindToRecords(itSup, "承租人");
    itSup.on("ButtonClick", [this](std::span<Variant>) { lessee(); });
    itSup.onKeyDown([this](int& keyCode, int) {
        // 118 is the key code of F7, which opens the same picker as the button.
        if (keyCode == 118) lessee();
    });
    itSup.on("LookUp", [this](std::span<Variant>) { showSupplierList(); });
    onLoad([this] {
        itSup.setDisplayStyle(2);
        cmlISIC.apply(*this);
    });
}

frmCounterEdit::~frmCounterEdit() {
    // The list is attached to the window of the lessee box and its handler holds this form, so it
    // is let go before the form is gone.
    if (nl_) nl_->detach();
}

bool frmCounterEdit::InitializeInputControls() {
    for (auto* box : {&txtID, &txtName, &txtArea, &txtStation, &txtDesc}) SetControlValue(*box, "");
    // The id "0" stands for no lessee; ValidateInputInformation tests for it when a counter is
    // added.
    itSup.setItemId("0");
    itSup.setText("");
    itSup.setItemNumber("");
    itSup.setItemName("");
    return true;
}

bool frmCounterEdit::FillInputInformation() {
    // Everything is emptied first: a new counter then starts blank, and viewSupData need not touch
    // the text when it finds no lessee.
    InitializeInputControls();
    if (!row_) return true;
    SetControlValue(txtID, row_->getValue("FNumber").textOrEmpty());
    SetControlValue(txtName, row_->getValue("FName").textOrEmpty());
    SetControlValue(txtArea, row_->getValue("FArea").textOrEmpty());
    SetControlValue(txtStation, row_->getValue("FStation").textOrEmpty());
    SetControlValue(txtDesc, row_->getValue("FNote").textOrEmpty());
    viewSupData(row_->getValue("FSupID", Variant(0)).toLong());
    // ValidateInputInformation goes by this enabled state, so an existing counter can be saved
    // even when its supplier no longer leases.
    if (editMode() != EditAdd) itSup.setEnabled(false);
    return true;
}

bool frmCounterEdit::lesseeTaken() {
    host::TakenRecord taken;
    try {
        // The lessee shown is found again by its id, never by the name shown,
        // which a namesake may share: one another clerk deleted, disabled or
        // no longer leases to since it was chosen is refused as such.
        taken = host::takeIntoBox(itSup, &host::AccountSet::openCurrent, *host::LookupSources::itemClass(8),
                                  "Fsaleway = 'D'");
    } catch (...) {
        // A check that fails counts as not taken: the focus stays in the box, or the save stops.
        ZarVBF::XWF::global().handleError(automation::TrapError());
        return false;
    }
    if (taken.taken()) return true;
    ZarVBF::XWF::global().alert(host::refusalText(taken, itSup.fieldName(), itSup.text()));
    return false;
}

// Reads the stored lessee again under the Lessees condition, so an id that is gone or whose sale
// way has changed leaves the box without a lessee. The row keeps its FSupID all the same, because
// saving a change does not write that field.
void frmCounterEdit::viewSupData(int32_t id) {
    auto rs = QelMCardManage::ExecMCQuery(std::string(Lessees) + " and FItemID=" + std::to_string(id));
    if (!rs || rs->eof()) {
        itSup.setItemId("0");
        itSup.setItemNumber("");
        itSup.setItemName("");
        return;
    }
    itSup.setItemId(std::to_string(id));
    itSup.setItemNumber(rs->value("FNumber").textOrEmpty());
    itSup.setItemName(rs->value("FName").textOrEmpty());
    itSup.setText(itSup.itemName());
}

void frmCounterEdit::refreshOkButton() {
    // A name of blanks only counts as empty. A missing lessee does not hold 确定 back;
    // ValidateInputInformation asks for it instead.
    bool empty = txtID.text().empty() || txtName.text().empty() || vb::Trim(txtName.text()).empty();
    // A lessee is chosen only for a new counter.
    const bool lesseeTyped = editMode() == EditAdd && !vb::Trim(itSup.text()).empty();
    bool changed = differs(txtID) || differs(txtName) || differs(txtArea) || differs(txtStation) || differs(txtDesc) ||
                   lesseeTyped;
    // What was typed is asked about on closing, whether or not it can be saved yet.
    moduleState().editChanged = changed;
    btnOk.setEnabled(!empty && changed);
}

void frmCounterEdit::lessee() {
    try {
        auto options = lumo::Dictionary::create();
        options->setItem("BeShortNumber", Variant(false));
        options->setItem("GetDataType", Variant(int16_t(1)));
        options->setItem("MultiSlt", Variant(0));
        options->setItem("Refresh", Variant(0));
        options->setItem("fromBill", Variant(false));
        if (!itSup.itemNumber().empty()) {
            // What the box holds is where the picker starts searching.
            options->setItem("Search", Variant(itSup.itemNumber()));
            itSup.setItemNumber("");
        }
        Variant search(""), opts(options);
        // Item class 8 with this sale way is the same set of suppliers that lesseeTaken accepts,
        // so the two conditions have to be changed together.
        auto answer = GetGLView()->call("ItemLookUp", int16_t(8), automation::byRef(search), "Fsaleway='D'",
                                        automation::byRef(opts));
        auto& result = automation::objectOf(answer);
        if (!result.get("ReturnOK").toBool()) return;
        Variant picked = result.get("ReturnObject");
        if (!picked.isObject() || picked.isNothing()) return;
        auto& chosen = automation::objectOf(picked);
        itSup.setItemId(chosen.get("ItemID").textOrEmpty());
        itSup.setItemNumber(chosen.get("Number").textOrEmpty());
        itSup.setItemName(chosen.get("Name").textOrEmpty());
        // Shown as the number, as the box does while it has the focus; leaving it puts the name
        // there.
        itSup.setText(itSup.itemNumber());
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().alert(host::toldFailure(error));
    }
}

// The list is a convenience beside F7: a step of building it that fails is
// passed over, but the lessees the clerk asked for are never shown as none
// when they cannot be read.
void frmCounterEdit::showSupplierList() {
    std::shared_ptr<ado::Recordset> rs;
    try {
        std::string sql = Lessees;
        // With a lessee already held the list narrows to that one: id 12 adds " and FItemID=12".
        // An id of 0, or one that is not a number, lists every lessee.
        if (vb::IsNumeric(Variant(itSup.itemId())) && vb::Val(itSup.itemId()) != 0)
            sql += " and FItemID=" + std::to_string(static_cast<long long>(vb::Val(itSup.itemId())));
        rs = QelMCardManage::ExecMCQuery(sql + " order by FNumber");
    } catch (...) {
        ZarVBF::XWF::global().alert(host::toldFailure(automation::TrapError()));
        return;
    }
    if (!rs || rs->recordCount() == 0) return;
    try {
        // The list is built once and kept for later calls, so ReturnName is connected a single
        // time and a choice does not reach nameChosen twice.
        if (!nl_) {
            nl_ = std::make_shared<ZarNLLib2::NameList>();
            nl_->setReturnItemInfo(true);
            nl_->events().connect("ReturnName", [this](std::span<Variant> a) {
                if (a.size() >= 3) nameChosen(a[0].textOrEmpty(), a[1].textOrEmpty(), a[2].textOrEmpty());
            });
        }
        nl_->detach();
        Variant font(itSup.textFont());
        nl_->attach(itSup.subHWnd(), font);
    } catch (...) {
        automation::DropError(automation::Dropped::Convenience);
        return;
    }
    // Without a held id, whatever was typed is no lessee yet, so the box is cleared before the
    // list opens.
    if (vb::Val(itSup.itemId()) <= 0) {
        itSup.setItemNumber("");
        itSup.setItemName("");
        itSup.setText("");
    }
    try {
        auto data = nl_->data();
        data->setBoundCol2(2);
        data->setCols(2);
        data->setRows(rs->recordCount());
        // Rows are filled from 1, with the id in column 0, the number in 1 and the name in 2. The
        // three values that nameChosen receives are id, number and name as well.
        int32_t i = 1;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++i) {
            data->setText(i, 0, trimmedField(*rs, "FItemID"));
            data->setText(i, 1, trimmedField(*rs, "FNumber"));
            data->setText(i, 2, trimmedField(*rs, "FName"));
            // The row of the lessee already held gives the box its number again, in case the
            // number was emptied while the id stayed.
            if (data->storedText(i, 0) == itSup.itemId()) itSup.setItemNumber(data->storedText(i, 1));
        }
        nl_->show();
    } catch (...) {
        automation::DropError(automation::Dropped::Convenience);
    }
}

void frmCounterEdit::nameChosen(const std::string& itemId, const std::string& number, const std::string& name) {
    // The choice goes to the control that has the focus, and only if it is an input box with a
    // pop-up button; otherwise it is dropped. The text is not set here: the focus handlers take it
    // from the item fields.
    auto* box = dynamic_cast<ui::InputTool*>(activeControl());
    if (!box || !box->popButton()) return;
    box->setItemId(itemId);
    box->setItemNumber(number);
    box->setItemName(name);
}

bool frmCounterEdit::isCounterCodeUnique() {
    try {
        std::string filter = "FNumber=" + SqlString(vb::Trim(txtID.text()));
        // A counter being changed must not collide with itself, so its own id is left out of the
        // search. For a new counter any row with the code counts.
        if (editMode() != EditAdd)
            filter += " And FItemID<>" + std::to_string(static_cast<long long>(vb::Val(OldFlagValue())));
        auto rows = rowsOf(retailTier(621)->call("GetList", 0, filter, Variant::missing(), true));
        return !rows || rows->count() < 1;
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return false;
    }
}

bool frmCounterEdit::ValidateInputInformation() {
    // Counted after trimming, so "12 " has two characters and is refused while " 0012" passes and
    // is saved as 0012.
    if (vb::Len(vb::Trim(txtID.text())) != 4) {
        refuse("柜台编码必须为四个字符!", &txtID);
        return false;
    }
    if (txtName.text().find('\'') != std::string::npos) {
        refuse("柜台营业员名称不允许特殊字符!", &txtName);
        return false;
    }
    // Measured in GBK bytes, where a Chinese character takes two: ten of them make 20 and pass,
    // eleven make 22 and are refused. The position below is measured the same way against 40.
    if (vb::gbk::byteLength(vb::Trim(txtName.text())) > 20) {
        refuse("柜台名称长度不能超过20!", nullptr);
        txtName.setFocus();
        return false;
    }
    if (vb::gbk::byteLength(vb::Trim(txtStation.text())) > 40) {
        refuse("位置长度不能超过40!", nullptr);
        txtStation.setFocus();
        return false;
    }
    if (!CheckTextLength(txtID, false, true)) return false;
    if (!isCounterCodeUnique()) {
        refuse("当前编码已经存在!", &txtID);
        return false;
    }
    if (vb::Val(txtArea.text()) >= AreaLimit) {
        refuse("面积超过了最大值，请重新输入!", &txtArea);
        return false;
    }
    // Both are needed: text without an id names nobody, and an id whose text was emptied is no
    // longer chosen.
    if (itSup.enabled() && (itSup.text().empty() || vb::Val(itSup.itemId()) == 0)) {
        refuse("请选择承租人!", nullptr);
        if (itSup.canReceiveFocus()) itSup.setFocus();
        return false;
    }
    // The lessee chosen may have gone while the clerk typed the rest.
    if (itSup.enabled() && !lesseeTaken()) {
        if (itSup.canReceiveFocus()) itSup.setFocus();
        return false;
    }
    return true;
}

std::shared_ptr<lumo::Dictionary> frmCounterEdit::GetInputInformation() {
    // An existing row is changed in place, so fields that have no box here go back as they were
    // loaded.
    if (!row_) row_ = lumo::Dictionary::create();
    std::string code = vb::Trim(txtID.text());
    row_->setItem("FlagValue", Variant(OldFlagValue()));
    row_->setItem("FNumber", Variant(code));
    row_->setItem("FName", Variant(vb::Trim(txtName.text())));
    row_->setItem("FDeleted", Variant("0"));
    row_->setItem("FArea", Variant(vb::Val(txtArea.text())));
    row_->setItem("FStation", Variant(vb::Trim(txtStation.text())));
    row_->setItem("FNote", Variant(vb::Trim(txtDesc.text())));
    // The lessee is chosen when the counter is added; a change keeps the
    // stored one, also when it is no longer a leasable supplier.
    if (editMode() == EditAdd) row_->setItem("FSupID", Variant(itSup.itemId()));
    // Builds the query that looks for another counter with this code. Changing the counter with id
    // 7 to code 0012 asks for rows with FItemID<>7 and that code; for a new counter the id
    // condition falls away. The code is the trimmed one also put in FNumber, so what is checked is
    // what is saved.
    std::string check = "Select 1 from " + moduleState().baseTable + " where ";
    if (editMode() != EditAdd)
        check += "FItemID<>" + std::to_string(static_cast<long long>(vb::Val(OldFlagValue()))) + " and ";
    row_->setItem("CheckRepeate", Variant(check + "FNumber=" + SqlString(code)));
    return row_;
}

}  // namespace QelLSBaseData
