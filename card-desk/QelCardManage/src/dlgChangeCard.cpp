/*
 * Takes the number of a replacement card from the clerk and hands it back once a question has been
 * answered with yes. Leaving the number box looks up the card's type name, and Return in either
 * box or the OK button leads to accept(), where a typed number goes through the middle tier's
 * checks. MCNum works both ways: it holds the current card until acceptance and the new one
 * afterwards. A failure raised by the tier is shown and leaves the dialog open.
 */
#include "dlgChangeCard.h"

#include "DeskFormValues.h"
#include "QelCardManage/InputChecks.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TextColumns.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Types.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

// Raises instead of returning null, so callers use the result unchecked; both of them call it
// inside a try block that shows the error.
std::shared_ptr<QelMCardManage::MCMaintain> memberTier() {
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    if (!tier) automation::raise(automation::err::ObjectNotSet, "QelCardManage.dlgChangeCard");
    return tier;
}

}  // namespace

dlgChangeCard::dlgChangeCard() : Form("dlgChangeCard") {
    setCaption("换卡");
    Label1.setCaption("提示：新卡与旧卡类别要相同且未使用");
    itNewNumber.setCaption("新 卡 号");
    itNewType.setCaption("新卡类别");
    itNewType.setLocked(true);
    cmdOK.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    ui::FormLayout()
        .field(itNewNumber)
        .field(itNewType)
        .field(Label1, 4800)
        .buttons({&cmdOK, &cmdCancel})
        .applyTo(*this);
    onLoad([this] {
        itNewNumber.setFrameStyle(2);
        host::limitToColumn(itNewNumber, "T_Pos_VipRecord", "FCardId");
        itNewType.setFrameStyle(2);
        cmdOK.setEnabled(false);
    });
    itNewNumber.onChange([this] { numberChanged(); });
    itNewNumber.onLostFocus([this] { fillTypeName(); });
    // Setting ascii to 0 swallows the key. Return is swallowed too, because here it means accept
    // and not a character.
    itNewNumber.onKeyPress([this](int& ascii) {
        if (ascii == ui::key::Return) {
            ascii = 0;
            accept();
        } else if (!letterDigitOrBack(ascii)) {
            ascii = 0;
        }
    });
    itNewType.onKeyPress([this](int& ascii) {
        if (ascii == ui::key::Return) {
            ascii = 0;
            accept();
        }
    });
    cmdOK.onClick([this] { accept(); });
    cmdCancel.onClick([this] {
        OK = false;
        unload();
    });
}

void dlgChangeCard::numberChanged() {
    if (itNewNumber.text().empty()) {
        itNewType.setText("");
        cmdOK.setEnabled(false);
    } else {
        cmdOK.setEnabled(true);
    }
}

// A blank number leaves the type box alone. Errors are caught here because this also runs from the
// lost-focus event, where no caller would handle them.
void dlgChangeCard::fillTypeName() {
    const std::string number = vb::Trim(itNewNumber.text());
    if (number.empty()) return;
    try {
        itNewType.setText(memberTier()->getCardTypeName(number));
    } catch (...) {
        automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
    }
}

// The result is false in every case; accept() discards it and uses the call to tell, refocus and
// leave in one statement.
bool dlgChangeCard::refuse(const std::string& text) {
    host::NoticeGlobal::instance()->showNotice(text);
    itNewNumber.setFocus();
    return false;
}

void dlgChangeCard::accept() {
    const std::string number = vb::Trim(itNewNumber.text());
    if (!number.empty()) {
        if (!CheckCardNo(automation::Variant(number), &itNewNumber, true)) return;
        // MCNum still holds the current card here, so a card cannot be chosen to replace itself.
        if (number == MCNum) {
            refuse("不允许对自己进行换卡操作！");
            return;
        }
        if (itNewType.text().empty()) fillTypeName();
        try {
            auto tier = memberTier();
            // The calls go from general to particular, so the clerk hears the first reason that
            // applies. A card with status 0 exists but stops at the second call; one with status 9
            // and FDeleted 1 stops at the third. A null FDeleted counts as not disabled.
            if (!tier->checkCardExist(number)) return (void)refuse("新卡号【" + number + "】不存在!");
            if (!tier->checkCardExist(number, "FCardStatus=9"))
                return (void)refuse("新卡号【" + number + "】不是未使用的卡!");
            // A card disabled in the card list is one no window opens: what
            // the change moves onto it would be out of every clerk's reach.
            if (!tier->checkCardExist(number, "isnull(FDeleted,0)=0"))
                return (void)refuse("新卡号【" + number + "】" + QelMCardManage::kCardDisabled.why + "!");
            // Compares with the type the caller put in MCTypeID, which must therefore be set
            // before the dialog is shown.
            if (!tier->checkCardTypeEqual(number, MCTypeID.textOrEmpty()))
                return (void)refuse("新卡号必须与原卡号为同一类别！");
        } catch (...) {
            automation::TrapError();
            host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
            return;
        }
    }
    if (ui::MsgBox("确定将会员卡【" + MCNum + "】 更换成【" + number + "】?", ui::vbYesNo | ui::vbInformation,
                   "信息提示") != ui::vbYes)
        return;
    // Overwritten only after the question, whose text needs the old number. MCTypeID stays as it
    // was, since the new card has just been checked to have the same type.
    if (!number.empty()) MCNum = number;
    if (!itNewType.text().empty()) MCTypeName = itNewType.text();
    OK = true;
    unload();
}

}  // namespace QelCardManage
