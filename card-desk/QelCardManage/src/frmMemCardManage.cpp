/*
 * Finds one member card and runs the desk's operations on it. A search fills m_dicCard, from which
 * showCardInfo() fills the boxes and enables the buttons the card's status allows. An operation
 * first takes a lock through a net task, then goes by way of doCardOperation() to its own method,
 * which saves through updateCardRecord() or changeCard(). Both of these drop m_dicCard, so
 * whatever is needed of the old card must be read before saving, and runOperation() then loads the
 * card again. m_bLanded records whether the change was saved and decides how a later failure is
 * told.
 */
#include "frmMemCardManage.h"

#include <cmath>
#include "DeskFormValues.h"
#include "DeskNameList.h"
#include "PickerFailure.h"

#include "ExtensionAnswer.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/InputChecks.h"
#include "QelCardManage/MemberLists.h"
#include "QelCardManage/NetTask.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/CardStatusChange.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "dlgChangeCard.h"
#include "dlgPWD.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::SqlString;

// Used by the name list and the picker, so neither offers cards that are not yet used (9), voided
// (3) or disabled; loadCard() turns down the first two as well when their number is typed.
constexpr const char* kNameListFilter = "(FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)";

// Each operation: the code of its lock and the code the middle tier logs it by.
struct OperationCodes {
    int index;
    const char* lockCode;
    int16_t tierCode;
};
// ChangeCard has tier code 0 because it is saved by changeMemberCard(), which is not given this
// code; the others pass theirs on through m_iOperation.
constexpr OperationCodes kOperations[] = {
    {frmMemCardManage::Loss, "hy0001", 4},    {frmMemCardManage::Restore, "hy0002", 5},
    {frmMemCardManage::Extend, "hy0003", 10}, {frmMemCardManage::ChangeCard, "hy0004", 0},
    {frmMemCardManage::Void, "hy0005", 6},    {frmMemCardManage::Password, "hy0006", 11},
};

const OperationCodes& codesOf(int index) {
    for (const auto& o : kOperations)
        if (o.index == index) return o;
    // An unknown index raises before any lock is asked for, and runOperation() reports it.
    automation::raise(automation::err::SubscriptOutOfRange, "frmMemCardManage");
}

// The buttons a card's status enables (their indices; the others are disabled).
struct StatusButtons {
    int32_t status;
    const char* enabled;
};
// Each character is one button index, so "02356" enables buttons 0, 2, 3, 5 and 6, and an index
// above 9 could not be written here. A status without an entry leaves all the buttons disabled.
constexpr StatusButtons kStatusButtons[] = {{0, "02356"}, {1, "12"}, {2, "13"}, {3, "1"}};

void refusal(const std::string& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, "提示"); }

bool question(const std::string& text, int icon = ui::vbQuestion) {
    return ui::MsgBox(text, ui::vbYesNo | icon, "信息提示") == ui::vbYes;
}

void reportError() { host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant()); }

// Flags can come as words or as numbers: "True", "1" and "-1" count as set, while an empty text,
// "0" and other words do not, since Val gives 0 for a word.
bool isTrue(const std::string& text) {
    if (text.empty()) return false;
    if (text == "True" || text == "true") return true;
    return vb::Val(text) != 0;
}

// The card's points left, counted in whole hundredths (0.3 less 0.1 is 0.2);
// points stored beyond the bound are shown as their doubles give them.
std::string pointsLeftText(const lumo::Dictionary& card) {
    const std::string acc = card.item("FAccNum").textOrEmpty(), dec = card.item("FDecNum").textOrEmpty();
    // Points stored beyond what can be counted exactly give nothing.
    const auto accHundredths = QelMCardManage::countableHundredths(acc),
               decHundredths = QelMCardManage::countableHundredths(dec);
    // Both amounts must be countable; if either is not, the whole subtraction falls back to
    // doubles.
    if (accHundredths && decHundredths) return QelMCardManage::SqlHundredths(*accHundredths - *decHundredths);
    return automation::Variant(vb::Val(acc) - vb::Val(dec)).toString();
}

// The one card of a search's several that is not voided, or none.
std::shared_ptr<lumo::Dictionary> onlyCardNotVoided(const lumo::Vector& found) {
    std::shared_ptr<lumo::Dictionary> kept;
    for (int32_t i = 1; i <= found.count(); ++i) {
        auto card = std::dynamic_pointer_cast<lumo::Dictionary>(found.item(i).toObject());
        if (!card || vb::Trim(card->item("FCardStatus").textOrEmpty()) == "3") continue;
        // A second card that is not voided makes the search ambiguous, so the answer is none. A
        // voided card and its successor with the same mobile give the successor; two cards in use
        // give null.
        if (kept) return nullptr;
        kept = card;
    }
    return kept;
}

}  // namespace

frmMemCardManage::frmMemCardManage() : Form("frmMemCardManage") {
    setCaption("会员卡管理");
    itNumber.setCaption("会员卡号/手机号*");
    itNumber.setToolTipText("可输入手机号码查询");
    itNumber.setMaxLength(20);
    cmdSearch.setCaption("查询(&O)");
    const char* captions[] = {"卡    号", "发卡金额：", "卡面编号", "操 作 员", "剩余积分", "姓    名",
                              "卡 状 态", "有效期至",   "发卡时间", "卡 余 额", "卡 类 别"};
    for (int i = 0; i <= 10; ++i) itItem[i].setCaption(captions[i]);
    cmdLoss.setCaption("挂失");
    cmdRestore.setCaption("恢复");
    cmdExtend.setCaption("延期");
    cmdChange.setCaption("换卡");
    cmdVoid.setCaption("作废");
    cmdPassword.setCaption("设置密码");
    cmdPrint.setCaption("打印(&P)");
    cmdCancel.setCaption("取消(&C)");
    // Makes the Escape key act as this button.
    cmdCancel.setCancel(true);
    // The print grid only lays out the printed card sheet; the boxes show the card.
    Ldg.setVisible(false);
    ui::FormLayout layout;
    layout.field(itNumber).beside(cmdSearch).fields(2);
    for (int i = 0; i <= 10; ++i) layout.field(itItem[i]);
    layout.fields(6);
    for (int i : cmdStatus.indices()) layout.field(cmdStatus[i], 1095);
    layout.fields(1).field(lblHeadOfficeQueue, WaitingChangesWidth);
    layout.buttons({&cmdPrint, &cmdCancel}).applyTo(*this);

    onLoad([this] { formLoad(); });
    cmdSearch.onClick([this] { search(); });
    cmdStatus.onClick([this](int index) { runOperation(index); });
    cmdPrint.onClick([this] { Ldg.print(false); });
    cmdCancel.onClick([this] { unload(); });
    itNumber.onKeyDown([this](int& keyCode, int) {
        // Setting keyCode to 0 marks the key as handled, so the box does not act on it as well.
        if (keyCode == ui::key::Return) {
            keyCode = 0;
            search();
        } else if (keyCode == ui::key::F7) {
            keyCode = 0;
            showCardPicker();
        }
    });
    itNumber.onKeyPress([](int& ascii) {
        if (!letterDigitOrBack(ascii)) ascii = 0;
    });
    itNumber.onGotFocus([this] { attachCardNameList(); });
    itNumber.on("LookUp", [this](std::span<automation::Variant>) { showCardPicker(); });
    itNumber.on("ButtonClick", [this](std::span<automation::Variant>) { showCardPicker(); });
    Ldg.onGetRowText([this](int row, std::string& text, int32_t&) { rowText(row, text); });
    onUnload([this](bool&) {
        // Ends a task that is still held, so the lock on a card does not outlive the window.
        EndNetTask(m_lTaskHandle);
        m_dicCard = nullptr;
        m_oNameList = nullptr;
    });
}

void frmMemCardManage::formLoad() {
    itNumber.setFrameStyle(2);
    for (int i = 0; i <= 10; ++i) {
        itItem[i].setFrameStyle(2);
        // The boxes are for display only; the operations work from m_dicCard and m_vCardID, not
        // from the text shown.
        itItem[i].setEnabled(false);
    }
    for (int i : cmdStatus.indices()) cmdStatus[i].setEnabled(false);
    cmdPrint.setEnabled(false);
    // The card sheet: six rows of four columns (caption, value, caption, value).
    Ldg.setRows(6);
    Ldg.setCols(4);
    const int widths[] = {1200, 3000, 1200, 3000};
    for (int c = 1; c <= 4; ++c) Ldg.setColWidth(c, widths[c - 1]);
    cmlISIC.apply(*this);
    ShowWaitingChanges(lblHeadOfficeQueue);
}

// Clears the boxes and the operation buttons only. m_dicCard and the print button are left to the
// caller.
void frmMemCardManage::clearDisplay() {
    for (int i = 0; i <= 10; ++i) itItem[i].setText("");
    for (int i : cmdStatus.indices()) cmdStatus[i].setEnabled(false);
}

void frmMemCardManage::search() {
    if (itNumber.text().empty()) {
        refusal("请输入会员卡号!");
        clearDisplay();
        backToCardNumber();
        return;
    }
    // At this point the typed text, which may be a mobile number. showCardInfo() replaces it with
    // the card's own number once the card is found.
    m_vCardID = automation::Variant(vb::RTrim(itNumber.text()));
    loadCard();
    // loadCard() empties the box when it turns a card down, and then there is no number to ask
    // about.
    if (!itNumber.text().empty()) updatePasswordButton();
}

void frmMemCardManage::loadCard() {
    // Dropped before anything else, so that after an early return no operation can run on the card
    // of the last search.
    m_dicCard = nullptr;
    const std::string id = m_vCardID.textOrEmpty();
    if (id.empty()) return;
    const std::string quoted = SqlString(id);
    TakeInTypedCard(id);
    auto list = std::dynamic_pointer_cast<lumo::Vector>(
        GetVipList(50, " (FCardId=" + quoted + " or mobile=" + quoted + ") and FDeleted=0 ", "", true));
    if (!list) return;
    // The number on the card's face is tried only when nothing matches by card number or mobile,
    // so a card number wins over an equal face number of another card.
    if (list->count() == 0) {
        list = std::dynamic_pointer_cast<lumo::Vector>(
            GetVipList(50, " FCardFlowno=" + quoted + " or mobile=" + quoted, "", true));
        if (!list) return;
    }
    const std::string typed = itNumber.text();
    // Stays empty for a card that can be shown. Each reason to refuse only sets the text, and one
    // block below clears the page for all of them.
    std::string notice;
    std::shared_ptr<lumo::Dictionary> card;
    if (list->count() == 1) card = std::dynamic_pointer_cast<lumo::Dictionary>(list->item(1).toObject());
    // A member moved to a new card is found at it: the card the change
    // voided keeps the member's mobile, and is no second card of his.
    else if (list->count() > 1) card = onlyCardNotVoided(*list);
    // Tested before the missing card, because card is null in both cases: an empty list means no
    // such card, a longer one means several candidates.
    if (list->count() == 0) {
        notice = "不存在会员卡【" + typed + "】,或该卡已被禁用！";
    } else if (!card) {
        notice = "存在多个对应的卡面卡号，无法查询！";
    } else {
        // Where head office answers the desk shows, and its checks see, the card as head office holds it.
        const std::string found = card->item("FCardId").textOrEmpty();
        // The card is read again by its own number, since the typed text may be a mobile shared
        // with other cards. If that does not give exactly one card, the first reading stands.
        if (BringCardsInLine({found})) {
            auto again = std::dynamic_pointer_cast<lumo::Vector>(
                GetVipList(50, "FCardId=" + SqlString(found) + " and FDeleted=0 ", "", true));
            if (again && again->count() == 1)
                card = std::dynamic_pointer_cast<lumo::Dictionary>(again->item(1).toObject());
        }
        // Taken after the second reading, so that a status just brought in from head office is the
        // one judged.
        const std::string status = vb::Trim(card->item("FCardStatus").textOrEmpty());
        if (status == "9") notice = "会员卡【" + typed + "】还未使用！";
        if (status == "3") notice = "会员卡【" + typed + "】已经作废！";
    }
    if (!notice.empty()) {
        host::NoticeGlobal::instance()->showNotice(notice);
        clearDisplay();
        itNumber.setText("");
        backToCardNumber();
        cmdPrint.setEnabled(false);
        return;
    }
    m_dicCard = card;
    // The text the clerk searched by, not the card number: boxHoldsShownCard() compares the box
    // with it later.
    m_sFoundBy = vb::RTrim(typed);
    try {
        showCardInfo();
    } catch (...) {
        automation::TrapError();
        reportError();
    }
    cmdPrint.setEnabled(true);
}

// Needs m_dicCard to be set. Besides filling the boxes it sets m_vCardID and m_vCardType, which
// the operations go on to use.
void frmMemCardManage::showCardInfo() {
    const lumo::Dictionary& card = *m_dicCard;
    itItem[0].setText(card.item("FCardId").textOrEmpty());
    itItem[2].setText(card.item("FCardFlowno").textOrEmpty());
    itItem[3].setText(card.item("FUserName").textOrEmpty());
    itItem[4].setText(pointsLeftText(card));
    itItem[5].setText(card.item("FVipName").textOrEmpty());
    const int32_t status = static_cast<int32_t>(vb::Val(card.item("FCardStatus").textOrEmpty()));
    itItem[6].setText(QelMCardManage::GetCardStatusName(status));
    // A card without an end date shows an empty box, not a formatted null.
    const automation::Variant end = card.item("FVipEndDate");
    itItem[7].setText(end.isEmptyOrNull() ? std::string() : vb::Format(end, "yyyy-mm-dd"));
    itItem[8].setText(card.item("FOperDate").textOrEmpty());
    const std::string stored = card.item("FResidualAmt").textOrEmpty();
    // The balance is stored scrambled and must be decoded before it is shown.
    itItem[9].setText(MemberCardCodec::DecryptAmount(stored) + "元");
    itItem[10].setText(card.item("FCardTypeName").textOrEmpty());
    // From here on the lock, the saves and the messages use the card's real number, even when the
    // search was made by mobile.
    m_vCardID = card.item("FCardId");
    m_vCardType = card.item("FCardType");

    // All buttons go off first, so that none stays enabled from the card shown before.
    for (int i : cmdStatus.indices()) cmdStatus[i].setEnabled(false);
    for (const auto& row : kStatusButtons)
        if (row.status == status)
            for (const char* i = row.enabled; *i; ++i) cmdStatus[*i - '0'].setEnabled(true);
    // Must follow the status table: it can only take the password button away, from a card whose
    // FSavingFlag is not set.
    if (!isTrue(card.item("FSavingFlag").textOrEmpty())) cmdPassword.setEnabled(false);
}

// Asks for the saving flag again only where cards are shared with head office; elsewhere the state
// set by showCardInfo() stands. A failed lookup is reported and leaves the button unchanged.
void frmMemCardManage::updatePasswordButton() {
    try {
        if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
        cmdPassword.setEnabled(isTrue(GetCardTypeValue(vb::Trim(itNumber.text()), "FSavingFlag")));
    } catch (...) {
        automation::TrapError();
        reportError();
    }
}

// With no card loaded this answers true and leaves the stop to doCardOperation(). A card found by
// mobile passes as long as that mobile is still in the box; changing one digit without a new
// search is refused.
bool frmMemCardManage::boxHoldsShownCard() {
    if (!m_dicCard || vb::RTrim(itNumber.text()) == m_sFoundBy) return true;
    // Every operation acts on the card shown: one typed and not searched yet
    // is neither run on nor told as the card the operation changed.
    refusal(unsearchedNumberText(vb::RTrim(itNumber.text()), m_vCardID.textOrEmpty(), m_sFoundBy));
    return false;
}

void frmMemCardManage::runOperation(int index) {
    // Reset before anything can fail, so that an error ahead of the save is not told as one that
    // came after it.
    m_bLanded = false;
    if (!boxHoldsShownCard()) return;
    try {
        // A task still held from an earlier operation is ended first, so that the page holds one
        // lock at a time.
        if (m_lTaskHandle > 0) EndNetTask(m_lTaskHandle);
        // The lock is asked for by card number and operation code. A handle of 0 or less means it
        // was not granted, and nothing has been changed yet.
        m_lTaskHandle = BeginNetTask(CardTask, m_vCardID, codesOf(index).lockCode);
        if (m_lTaskHandle <= 0) return;
        doCardOperation(index);
        // What the operation changed is told; the card as it was shown leaves
        // the page whatever reading it again answers.
        if (m_bLanded) clearDisplay();
        // Also runs when the clerk declined or the save was refused, because a save attempt drops
        // m_dicCard either way and the record may have changed meanwhile.
        loadCard();
        backToCardNumber();
    } catch (...) {
        auto error = automation::TrapError();
        EndNetTask(m_lTaskHandle);
        // Once the change is saved, the error can only come from a later step, so it must not be
        // told as a failed operation.
        if (m_bLanded) TellRequeryFailure(error);
        else reportError();
    }
}

void frmMemCardManage::doCardOperation(int index) {
    if (!m_dicCard) return;
    if (!QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::CardStatusOperation)) return;
    const int32_t status = static_cast<int32_t>(vb::Val(m_dicCard->item("FCardStatus").textOrEmpty()));
    // Starts with the card number alone; each operation adds only the column it changes.
    auto update = lumo::Dictionary::create();
    update->setItem("FCardId", m_vCardID);
    // Kept in a member because updateCardRecord() passes it on with the change.
    m_iOperation = codesOf(index).tierCode;
    switch (index) {
        case Loss: return reportLoss(status, update);
        case Restore: return restoreCard(status, update);
        case Extend: return extendCard(update);
        case ChangeCard: return changeForNewCard(status);
        case Void: return voidCard(status, update);
        case Password: return setPassword(update);
        default: return;
    }
}

// The message box waits for the clerk, so the waiting changes are sent before it opens.
void frmMemCardManage::succeeded(const std::string& message) {
    sendWaitingChanges();
    refusal(message);
}

void frmMemCardManage::sendWaitingChanges() {
    if (QelMCardManage::SharesCardsWithHeadOffice()) QelMCardManage::ReplayWaitingChanges();
    // Refreshed in either case, so the label shows what still waits after the sending.
    ShowWaitingChanges(lblHeadOfficeQueue);
}

void frmMemCardManage::reportLoss(int32_t status, const std::shared_ptr<lumo::Dictionary>& update) {
    // The status is tested here again and not left to the buttons alone; each operation has its
    // own test of this kind.
    if (status != 0 && status != 1) return refusal("操作失败，会员卡只能在正常或失效状态下挂失！");
    const std::string id = m_vCardID.textOrEmpty();
    if (!question("挂失后会员卡【" + id + "】将暂停使用，是否继续？")) return;
    update->setItem("FCardStatus", "2");
    if (!updateCardRecord(update)) return;
    succeeded("会员卡(" + id + ")" + QelMCardManage::GetCardStatusName(2) + "操作成功！");
}

void frmMemCardManage::restoreCard(int32_t status, const std::shared_ptr<lumo::Dictionary>& update) {
    // All three statuses go back to 0; which one the card had is not kept in the update.
    if (status != 1 && status != 2 && status != 3) return refusal("操作失败，会员卡在该状态下不能恢复！");
    const std::string id = m_vCardID.textOrEmpty();
    update->setItem("FCardStatus", "0");
    if (!question("确定恢复会员卡【" + id + "】?")) return;
    if (!updateCardRecord(update)) return;
    succeeded("会员卡(" + id + ")恢复操作成功！");
}

void frmMemCardManage::extendCard(const std::shared_ptr<lumo::Dictionary>& update) {
    const automation::Variant end = m_dicCard->item("FVipEndDate");
    // The days are added to the present end date, even a past one, and to the current time only
    // when there is no valid date. An end of 2024-03-01 extended by 30 days becomes 2024-03-31,
    // whatever today is.
    const automation::Date from = end.isDate() || vb::IsDate(end) ? end.toDate() : vb::Now();
    // The calendar ends with 9999: a card runs to its last day at most.
    const auto daysLeft =
        static_cast<int32_t>(automation::datePart(automation::makeDate(9999, 12, 31)) - automation::datePart(from));
    if (daysLeft < 1) return refusal("会员卡的有效期已经到9999-12-31，不能再延期！");
    const std::string id = m_vCardID.textOrEmpty();
    ExtensionAnswer answer;
    // Asks until the answer is a number of days that fits or the clerk stops. Exactly daysLeft is
    // still accepted, and each other answer gets its own message before the next try.
    for (;;) {
        answer = readExtensionAnswer(ui::InputBox("请输入会员卡【" + id + "】的延期天数", "会员卡延期"));
        if (answer.kind == ExtensionAnswer::Stop) return;
        if (answer.kind == ExtensionAnswer::Days && answer.days <= daysLeft) break;
        if (answer.kind == ExtensionAnswer::Days)
            refusal("延期" + std::to_string(answer.days) + "天后有效期将超过9999-12-31，这张会员卡最多还能延期" +
                    std::to_string(daysLeft) + "天！");
        else if (answer.kind == ExtensionAnswer::OutOfRange)
            host::NoticeGlobal::instance()->showNotice(answer.message());
        else refusal(answer.message());
    }
    const automation::Date newEnd = vb::DateAdd("d", answer.days, from);
    update->setItem("FVipEndDate", automation::Variant(newEnd));
    // A lost or void card stays so; the tier applies the status only to a card still 0 or 1.
    if (std::floor(newEnd.serial) >= std::floor(vb::Now().serial)) update->setItem("FCardStatus", "0");
    if (!updateCardRecord(update)) return;
    succeeded("会员卡(" + id + ")延期操作成功！");
}

void frmMemCardManage::changeForNewCard(int32_t status) {
    if (status != 0 && status != 2) return;
    const std::string id = m_vCardID.textOrEmpty();
    auto dialog = std::make_shared<dlgChangeCard>();
    // Goes in as the current card and comes back as the new one when OK is set, which is why id is
    // kept apart.
    dialog->MCNum = id;
    dialog->MCTypeID = m_vCardType;
    dialog->show(ui::vbModal);
    if (!dialog->OK) return;
    const std::string newNumber = dialog->MCNum;
    const std::string newType = dialog->MCTypeID.textOrEmpty();
    // The same number and type as before means there is nothing to change.
    if (newNumber == id && newType == m_vCardType.textOrEmpty()) return;
    // changeCard() sends the waiting changes itself, so the message is shown directly and not
    // through succeeded().
    if (changeCard(newNumber, newType)) refusal("会员卡：" + id + " 已更换成：" + newNumber);
}

void frmMemCardManage::voidCard(int32_t status, const std::shared_ptr<lumo::Dictionary>& update) {
    if (status != 0) return refusal("操作失败，会员卡只能在正常状态下作废！");
    const std::string id = m_vCardID.textOrEmpty();
    if (!question("会员卡【" + id + "】作废后，将不能再进行任何操作，确定要作废吗？")) return;
    update->setItem("FCardStatus", "3");
    if (!updateCardRecord(update)) return;
    succeeded("会员卡(" + id + ")作废操作成功！");
}

void frmMemCardManage::setPassword(const std::shared_ptr<lumo::Dictionary>& update) {
    auto dialog = std::make_shared<dlgPWD>();
    dialog->ItemID = m_vCardID;
    dialog->show(ui::vbModal);
    // Flag and password are copied before the unload below, because unloading the dialog sets its
    // cancel flag.
    const bool cancelled = dialog->cancel();
    const std::string password = vb::Trim(dialog->pwd());
    // An accepted dialog is only hidden and must be unloaded here; a cancelled one has already
    // unloaded itself.
    if (dialog->isLoaded()) dialog->unload();
    if (cancelled) return;
    const std::string id = m_vCardID.textOrEmpty();
    update->setItem("password", password);
    if (!question("确定修改会员卡【" + id + "】的密码？")) return;
    if (!updateCardRecord(update)) return;
    sendWaitingChanges();
    host::NoticeGlobal::instance()->showNotice("会员卡(" + id + ")修改密码成功！");
}

// Saves the one change held in update and answers whether it was written; with an empty number box
// nothing is sent and the answer is false. Only a column the operation writes gets an "_old"
// partner: an extension carries FVipEndDate and FVipEndDate_old, a loss report neither. m_dicCard
// must still be loaded here, since the old status and end date come from it.
bool frmMemCardManage::updateCardRecord(const std::shared_ptr<lumo::Dictionary>& update) {
    bool done = false;
    try {
        if (!itNumber.text().empty()) {
            // What the operation writes over goes with it as the card was
            // found: another desk's change since is refused inside the write.
            for (const char* column : {"FVipEndDate", "password"})
                if (update->lookup(column) && m_dicCard && m_dicCard->lookup(column))
                    update->setItem(std::string(column) + "_old", m_dicCard->item(column).value());
            // The change and, at a branch sharing cards, head office's change
            // of its copy stand or fall together; the card as the desk showed
            // it is what head office compares with.
            QelMCardManage::CardStatusChange change{update, m_iOperation,
                                                    vb::Trim(m_dicCard->item("FCardStatus").textOrEmpty()),
                                                    m_dicCard->item("FVipEndDate")};
            // Emptied first, so that an error number found after a refusal belongs to this save.
            automation::Err().clear();
            done = QelMCardManage::SaveCardStatusChange(change);
            // Set at once, so that whatever fails later is told as coming after a saved change.
            m_bLanded = done;
            // A card changed since the search is refused without raising: tell the clerk why.
            if (!done && automation::Err().number() != 0) reportError();
        }
    } catch (...) {
        automation::TrapError();
        reportError();
        done = false;
    }
    // Dropped on success and failure alike, since the copy may no longer match the record;
    // runOperation() reads the card again.
    m_dicCard = nullptr;
    return done;
}

// Moves the member to the new card through the middle tier, which counts as done when it answers
// more than 0. Unlike the other operations it does not go through updateCardRecord().
bool frmMemCardManage::changeCard(const std::string& newNumber, const std::string& newType) {
    bool done = false;
    try {
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        const std::string id = m_vCardID.textOrEmpty();
        automation::Err().clear();
        done = tier->changeMemberCard(m_vCardID, id, newNumber, newType) > 0;
        // Set before the waiting changes are sent, because the card has been changed whether or
        // not the sending works.
        m_bLanded = done;
        // The tier answers a refusal (a card changed meanwhile) without raising: tell the clerk why.
        if (!done && automation::Err().number() != 0) reportError();
        // The change is the shop's now: head office follows.
        if (done) sendWaitingChanges();
    } catch (...) {
        // done is not reset here: when only the sending failed, the card was still changed and the
        // caller must say so.
        automation::TrapError();
        reportError();
    }
    m_dicCard = nullptr;
    return done;
}

void frmMemCardManage::attachCardNameList() {
    // Runs on each focus of the number box. The last value is false while backToCardNumber() is
    // moving the focus, which tells this case apart from a focus the clerk gave.
    attachNameList(m_oNameList, itNumber, {50, kNameListFilter, false, 18, !m_bListQuiet});
}

void frmMemCardManage::backToCardNumber() {
    // Must be set before setFocus(), because the focus handler reads it.
    m_bListQuiet = true;
    struct Done {
        bool& quiet;
        // A destructor takes the flag down again, so it cannot stay set when setFocus() raises.
        ~Done() { quiet = false; }
    } done{m_bListQuiet};
    itNumber.setFocus();
}

void frmMemCardManage::showCardPicker() {
    try {
        const std::string typed = itNumber.text();
        auto picked = ShowMCPicker(50, typed, false, kNameListFilter);
        // A closed or cancelled picker leaves the number box and the shown card as they were.
        if (!picked || !picked->get("ReturnOK").toBool()) return;
        automation::Variant rows = picked->get("ReturnObject");
        if (!rows.isObject() || !rows.obj()) return;
        // Only the first returned row is used; its items count from 1.
        automation::ObjectPtr first = rows.obj()->get("Item", 1).toObject();
        if (!first) return;
        itNumber.setText(first->get("Item", "FCardId").textOrEmpty());
        // A picked card goes through the same search as a typed one, with the same refusals.
        search();
    } catch (...) {
        if (!PickerMissing()) reportError();
    }
}

void frmMemCardManage::rowText(int row, std::string& text) {
    // The box indices for sheet rows 2 to 6, two to a row, with -1 for an empty place. Row 2
    // prints boxes 2 and 5 as caption, value, caption, value, which fills the four columns; row 6
    // has only box 4 and fills two.
    static const int kSheet[][2] = {{2, 5}, {0, 6}, {7, 8}, {3, 9}, {4, -1}};
    // Row 1 gets no text from here, and the check keeps row - 2 within the table.
    if (row < 2 || row > 6) return;
    for (int box : kSheet[row - 2]) {
        if (box < 0) continue;
        text += vb::Trim(itItem[box].caption()) + "|" + itItem[box].text() + "|";
    }
}

}  // namespace QelCardManage
