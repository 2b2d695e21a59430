/*
 * Shows one POS terminal in four text boxes tied to the columns of its row. FillInputInformation
 * first runs InitializeInputControls, which locks the boxes and hides OK, and then copies the row
 * in. The checks and the record building of an edit window are implemented as well:
 * ValidateInputInformation tests the texts before it queries for duplicates, and
 * GetInputInformation writes the boxes back into the row.
 */
#include "frmPosEdit.h"

#include <tuple>

#include "FormProcedures.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

frmPosEdit::frmPosEdit() : EditWindow("frmPosEdit", "POS机") {
    // Labels at the left, boxes from 1320 (wide enough a column for the
    // caption "网卡MAC地址" the boxes get), the separator and the buttons
    // under the rows; a dialog of fixed size.
    setClientArea(4020, 2580);
    setBorderStyle(3);
    const std::tuple<ui::Label*, ui::TextBox*, const char*, int, int> rows[] = {
        {&LbV0, &txtID, "编    码*", 200, 2},
        {&LbV1, &txtHostName, "名    称", 620, 50},
        {&LbV3, &txtIP, "IP 地 址*", 1040, 15},
        {&LbV4, &txtPOSDesc, "备    注", 1460, 100},
    };
    // Tab order follows the order of the table, and a change in one of these boxes has the OK
    // state worked out again.
    int tab = 0;
    for (auto [label, box, caption, top, maxLength] : rows) {
        label->setCaption(caption);
        label->move(60, top + 30, 1200, 240);
        box->move(1320, top, 2475, 300);
        box->setMaxLength(maxLength);
        box->setTabIndex(tab++);
        box->onChange([this] { refreshOkButton(); });
    }
    feedsColumn(txtID, "PosID");
    feedsColumn(txtHostName, "HostName");
    feedsColumn(txtIP, "HostIP");
    feedsColumn(txtPOSDesc, "POSDesc");
    ImgLine.move(60, 1880, 3735, 30);
    btnOk.move(1500, 2070, 1185, 330);
    btnCancel.move(2790, 2070, 1185, 330);
    // Setting the code to 0 swallows the key. Digits pass, and so does 8, the backspace, without
    // which a typed digit could not be removed; "a" (97) lies above "9" (57) and is dropped.
    txtID.onKeyPress([](int& keyAscii) {
        if (keyAscii != 8 && (keyAscii > '9' || keyAscii < '0')) keyAscii = 0;
    });
    onLoad([this] {
        SetControlValue(txtIP, "");
        cmlISIC.apply(*this);
    });
}

bool frmPosEdit::InitializeInputControls() {
    SetControlValue(txtID, "");
    SetControlValue(txtIP, "");
    SetControlValue(txtPOSDesc, "");
    // A terminal is registered by its till: the window shows it and saves
    // nothing, so its boxes take no typing (their texts may still be copied).
    btnOk.setVisible(false);
    for (ui::TextBox* box : {&txtID, &txtHostName, &txtIP, &txtPOSDesc}) box->setLocked(true);
    // These two captions replace the ones the constructor set for the same labels.
    LbV0.setCaption("机号");
    LbV4.setCaption("网卡MAC地址");
    return true;
}

bool frmPosEdit::FillInputInformation() {
    InitializeInputControls();
    if (row_) {
        SetControlValue(txtID, row_->getValue("PosID").textOrEmpty());
        SetControlValue(txtHostName, row_->getValue("HostName").textOrEmpty());
        SetControlValue(txtIP, row_->getValue("HostIP").textOrEmpty());
        SetControlValue(txtPOSDesc, row_->getValue("POSDesc").textOrEmpty());
    }
    return true;
}

void frmPosEdit::refreshOkButton() {
    bool requiredEmpty = txtID.text().empty() || txtIP.text().empty();
    refreshOk(requiredEmpty, differs(txtID) || differs(txtHostName) || differs(txtIP) || differs(txtPOSDesc));
}

// The first failure ends the checks. Those on the text alone come before the two that query the
// server, so a number such as "5" is refused for its length without a query.
bool frmPosEdit::ValidateInputInformation() {
    if (vb::Len(vb::Trim(txtID.text())) != 2) {
        refuse("POS机编码必须为2位数字!", &txtID);
        return false;
    }
    if (!CheckTextLength(txtID, false, true) || !CheckTextLength(txtHostName, true, true) ||
        !CheckTextLength(txtIP, false, true) || !CheckTextLength(txtPOSDesc, true, true))
        return false;
    if (!isPosIDUnique()) {
        refuse("当前编码已经存在!", &txtID);
        return false;
    }
    if (!isHostIPUnique()) {
        refuse("当前IP地址已经存在!", &txtIP);
        return false;
    }
    return true;
}

// A failing query counts as a value that exists: the error is shown and the
// validation's own message follows.
bool frmPosEdit::noRowMatches(const std::string& filter) {
    try {
        // No vector in the answer is read as no match, the same as an empty one.
        auto rows = rowsOf(retailTier(47)->call("GetList", 0, filter, Variant::missing(), true));
        return !rows || rows->count() < 1;
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return false;
    }
}

// The second condition leaves out the terminal being edited. For terminal 05 kept as 05 the filter
// asks for PosID 05 and not 05, which matches nothing; renumbered to 07, it finds another terminal
// that already has 07.
bool frmPosEdit::isPosIDUnique() {
    return noRowMatches("PosID=" + SqlString(vb::Trim(txtID.text())) + " And PosID<>" + SqlString(OldFlagValue()));
}

bool frmPosEdit::isHostIPUnique() {
    // The terminal's own number, so that its own address does not count as a duplicate. Without a
    // row, or with one that lacks PosID, it is empty.
    std::string own = row_ && row_->lookup("PosID") ? row_->getValue("PosID").textOrEmpty() : std::string();
    return noRowMatches("PosID<>" + SqlString(own) + " And HostIP=" + SqlString(txtIP.text()));
}

// Unlike a plain read of the boxes, this changes row_: a missing row is created and kept, and an
// existing one is overwritten in place, with fields not set here left as they were.
std::shared_ptr<lumo::Dictionary> frmPosEdit::GetInputInformation() {
    if (!row_) row_ = lumo::Dictionary::create();
    int32_t mode = editMode();
    // The number to leave out of the name check below: the typed one for a new terminal, otherwise
    // the one it had before editing, which differs from the box if the number was changed.
    std::string number = mode == EditAdd ? vb::Trim(txtID.text()) : OldFlagValue();
    row_->setItem("FlagValue", Variant(OldFlagValue()));
    row_->setItem("PosID", Variant(vb::Trim(txtID.text())));
    row_->setItem("HostName", Variant(vb::Trim(txtHostName.text())));
    row_->setItem("HostIP", Variant(vb::Trim(txtIP.text())));
    row_->setItem("POSDesc", Variant(vb::Trim(txtPOSDesc.text())));
    // A query text handed on with the record and not run here. It yields a row when a terminal
    // with another number already has this host name.
    row_->setItem("CheckRepeate",
                  Variant("Select 1 from " + moduleState().baseTable + " where PosID<>" + SqlString(number) +
                          " and HostName=" + SqlString(vb::Trim(txtHostName.text()))));
    return row_;
}

}  // namespace QelLSBaseData
