// The stored-value window's checks before a save: the single card of page 0,
// the amounts of each page, and the batch fill that copies a value down a grid.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "QelCardManage/MemberLists.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/SqlText.h"
#include "WaitingChanges.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "frmStoreCardManage.h"
#include "host/NoticeGlobal.h"
#include "lumo/Dictionary.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

// Used for refusals that end a check: a box with only an OK button. storeCheckNotice takes the
// softer way through the notice object, which cardPassesTests and the grid checks use.
void storeCheckRefusal(const std::string& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, "提示"); }

void storeCheckNotice(const std::string& text) { host::NoticeGlobal::instance()->showNotice(text); }

// The reply is written into the caller's variable and any reply other than 0 counts as yes. The
// int16_t reference lets callers pass m_iLastAnswer, so the last answer stays readable after the
// check.
bool storeCheckQuestion(const std::string& text, int16_t& answer) {
    answer = static_cast<int16_t>(host::NoticeGlobal::instance()->showQuestion(text, automation::Variant(0)));
    return answer != 0;
}

// Moving the focus is only a help after a message. An error from it is dropped here, because in
// CheckAmounts it would otherwise reach the catch block and be shown as a second message.
void storeCheckFocus(ui::Control& control) {
    try {
        control.setFocus();
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

std::string storeCheckMaxFillMessage(double maxFill) {
    return "充值金额已经大于会员设置画面设定的最大充值金额" + automation::Variant(maxFill).toString() + "，请修正！";
}

// A cell or box text in whole cents (points: hundredths), rounded on the
// digits typed; a text that is no number raises error 13.
std::int64_t storeCheckCents(const std::string& text, std::string_view what) {
    // Blank text counts as 0, so an empty amount meets the same tests as a typed zero. Working in
    // whole cents keeps comparisons exact: 12.50 becomes 1250.
    const std::string t = vb::Trim(text);
    if (t.empty()) return 0;
    if (!vb::IsNumeric(automation::Variant(t))) automation::raise(13, "frmStoreCardManage", "类型不匹配：" + text);
    return QelMCardManage::hundredthsOfText(t, what);
}

// The shop's most for a top-up in whole cents; one too large to count is
// above every amount that can be counted.
std::int64_t storeCheckLimitCents(double limit) {
    return vb::scaledDecimal(limit, 2).value_or(QelMCardManage::kMostHundredths);
}

}  // namespace

// Tests run in the order saving flag, status, expiry, and the first failure decides the message.
// With testStatus false a card in another status still passes, so that it can be displayed; the
// check before a save passes true. With showMessages false the answer is the same but nothing is
// said and the focus stays.
bool frmStoreCardManage::cardPassesTests(const std::shared_ptr<lumo::Dictionary>& row, bool testStatus,
                                         bool showMessages) {
    auto fail = [&](const std::string& text) {
        if (showMessages) {
            storeCheckNotice(text);
            storeCheckFocus(itNo0);
        }
        return false;
    };
    const automation::Variant saving = row->item("FSavingFlag");
    const std::string savingText = vb::Trim(saving.textOrEmpty());
    // The flag may arrive as a word or as a number. Val gives 0 for "True", hence the two text
    // comparisons, while 1 and -1 both pass through Val. An empty or null flag reads as 0 and is
    // refused.
    if (!(savingText == "True" || savingText == "true" || vb::Val(savingText) != 0))
        return fail("该会员卡不是储值卡，不能充值！");
    if (testStatus && vb::Val(row->item("FCardStatus").textOrEmpty()) != 0)
        return fail("该会员卡不在正常使用状态，不能充值！");
    const automation::Variant end = row->item("FVipEndDate");
    // Both sides lose their time of day, so a card is still good on its end date. With an end
    // serial of 45000 and now at 45000.6, 45000 < 45000 is false and it passes; from 45001 on it
    // is refused. A missing end date, or one that is no date, is not tested.
    if (!end.isEmptyOrNull() && vb::IsDate(end) && std::floor(end.toDate().serial) < std::floor(vb::Now().serial))
        return fail("该会员卡已经过期，不能充值！");
    return true;
}

// Looks up the card typed on page 0 and hands its row to ShowCardInfo, or no row when the card is
// refused. The result tells whether the caller may go on.
bool frmStoreCardManage::querySingleCard(bool showMessages) {
    if (itNo0.text().empty()) {
        ui::Control* active = activeControl();
        // With the box empty and the Cancel button active the answer is true, so a clerk who is
        // leaving is not stopped by a demand for a card number.
        if (active && vb::LCase(active->name()) == "cmdcancel") return true;
        if (showMessages) {
            storeCheckRefusal("请输入会员卡号!");
            storeCheckFocus(itNo0);
        }
        ShowCardInfo(0, nullptr, true);
        return false;
    }
    TakeInTypedCard(vb::RTrim(itNo0.text()));
    const std::string typed = QelMCardManage::SqlString(vb::RTrim(itNo0.text()));
    // This clause starts with "and" and is appended, so m_strCardFilter must already hold a
    // condition when the method is called. The typed text may be a mobile number or a card number.
    m_strCardFilter += "  and (Mobile=" + typed + " or FCardId=" + typed + ")";
    auto rs = GetVipRecordset(50, m_strCardFilter, "", false);
    // A read that failed was told as it failed, never as "no such card".
    if (!rs || rs->state() == 0 || rs->eof()) {
        if (showMessages && rs) {
            storeCheckRefusal("不存在该会员卡！");
            storeCheckFocus(itNo0);
        }
        ShowCardInfo(0, nullptr, true);
        return false;
    }
    auto row = QelMCardManage::RecordsetToDictionary(*rs);
    // Status is left untested here, so a card that is not in normal status can still be shown;
    // CheckSingleCard refuses it before a save.
    if (!cardPassesTests(row, false, showMessages)) {
        ShowCardInfo(0, nullptr, true);
        return false;
    }
    ShowCardInfo(0, row, false);
    return true;
}

// Reads the card again at save time instead of relying on what the window shows, and leaves
// m_strCardFilter untouched.
bool frmStoreCardManage::CheckSingleCard() {
    if (itNo0.text().empty()) {
        ui::Control* active = activeControl();
        if (active && vb::LCase(active->name()) == "cmdcancel") return true;
        storeCheckRefusal("请输入会员卡号!");
        storeCheckFocus(itNo0);
        return false;
    }
    // A fresh filter: the card typed now, among cards in normal status.
    TakeInTypedCard(vb::RTrim(itNo0.text()));
    const std::string typed = QelMCardManage::SqlString(vb::RTrim(itNo0.text()));
    // This filter has no status condition. A card in another status is therefore found and refused
    // by cardPassesTests with its own message, not reported as missing.
    auto rs = GetVipRecordset(50, "1=1  and (Mobile=" + typed + " or FCardId=" + typed + ")", "", false);
    if (!rs || rs->state() == 0 || rs->eof()) {
        if (rs) storeCheckRefusal("不存在该会员卡！");
        storeCheckFocus(itNo0);
        return false;
    }
    return cardPassesTests(QelMCardManage::RecordsetToDictionary(*rs), true, true);
}

// Returns true when the page may be saved. On page 0 the tests leave their refusal in
// m_strMessageText, which is shown once at the end; the grid pages tell their own refusals and
// just return false. An error, such as a cell that holds no number, is shown and also stops the
// save.
bool frmStoreCardManage::CheckAmounts(int16_t page) {
    m_strMessageText.clear();
    try {
        // The sign and maximum rules of both top-up pages rest on the fill settings. The
        // conversion page uses neither, so it is not held up by them.
        if ((page == SingleCardPage || page == TopUpPage) && !fillSettingsKnown()) return false;
        if (page == SingleCardPage) {
            if (!CheckSingleCard()) return false;
            // CheckSingleCard also answers true for an empty box while Cancel is active, so the
            // card id is tested too before any amount is looked at.
            if (itCardID0.text().empty()) return false;
            const std::int64_t charge = storeCheckCents(itCharge0.text(), "充值金额");
            ui::Control* focus = &itChargeAmt;
            // The first rule that fails wins. Where deductions are allowed, a balance of 30.00 and
            // a charge of -50.00 give 3000 < 5000 and are refused, while -30.00 passes and empties
            // the card. A maximum of 0 or less means no limit, and a charge equal to the maximum
            // passes.
            if (charge == 0) m_strMessageText = "充值金额不能为0！";
            else if (charge < 0 && !m_blnAllowFillPlusAmt) m_strMessageText = "充值金额不允许为负数！";
            else if (charge < 0 && QelMCardManage::hundredthsOf(m_dblCardBalance, "余额") < -charge)
                m_strMessageText = "扣减的充值金额不能大于卡余额！";
            else if (m_dblMaxFillAmount > 0 && charge > storeCheckLimitCents(m_dblMaxFillAmount))
                m_strMessageText = storeCheckMaxFillMessage(m_dblMaxFillAmount);
            // The paid amount is looked at only once the charge has passed, so one message appears
            // and the focus goes to the box it is about. Paying 120 for a charge of 100 is a
            // question, not a refusal, and a No ends the check without another message.
            if (m_strMessageText.empty()) {
                focus = &itActualAmt;
                const std::int64_t paid = storeCheckCents(itAmt0.text(), "实付金额");
                if (paid == 0 && !m_blnAllowFillPlusAmt) m_strMessageText = "实付金额不能为0！";
                else if (paid < 0 && !m_blnAllowFillPlusAmt) m_strMessageText = "实付金额不允许为负数！";
                else if (paid > charge && !storeCheckQuestion("充值金额小于实付金额，是否确认充值？", m_iLastAnswer)) {
                    storeCheckFocus(itActualAmt);
                    return false;
                }
            }
            if (!m_strMessageText.empty()) storeCheckFocus(*focus);
        } else if (page == TopUpPage) {
            if (!checkTopUpRows()) return false;
        } else if (page == ConversionPage) {
            if (!checkConversionRows()) return false;
        }
        if (!m_strMessageText.empty()) {
            storeCheckRefusal(m_strMessageText);
            return false;
        }
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
        return false;
    }
}

// Applies the page 0 rules row by row and stops at the first row that fails. One rule differs: a
// row with both charge and paid amount at 0 passes here.
bool frmStoreCardManage::checkTopUpRows() {
    auto& grid = vsDetail1;
    const int chargeCol = chargeColumn("FChargeAmt");
    const int paidCol = chargeColumn("FActualAmt");
    const int balanceCol = chargeColumn("FResidualAmt");
    for (int row = 1; row <= grid.dataRowCnt(); ++row) {
        const std::int64_t charge = storeCheckCents(grid.getText(chargeCol, row), "充值金额");
        const std::int64_t paid = storeCheckCents(grid.getText(paidCol, row), "实付金额");
        const std::int64_t balance = storeCheckCents(grid.getText(balanceCol, row), "余额");
        // The cursor goes to the charge cell unless one of the paid rules below moves it to the
        // paid cell.
        int errorCol = chargeCol;
        if (charge < 0 && !m_blnAllowFillPlusAmt) m_strMessageText = "充值金额不允许为负数！";
        else if (charge < 0 && balance < -charge) m_strMessageText = "扣减的充值金额不能大于卡余额！";
        else if (m_dblMaxFillAmount > 0 && charge > storeCheckLimitCents(m_dblMaxFillAmount))
            m_strMessageText = storeCheckMaxFillMessage(m_dblMaxFillAmount);
        else if (paid == 0 && charge != 0 && !m_blnAllowFillPlusAmt) {
            // As the single-card page refuses it: a top-up is never recorded as unpaid.
            m_strMessageText = "实付金额不能为0！";
            errorCol = paidCol;
        } else if (paid < 0 && !m_blnAllowFillPlusAmt) {
            m_strMessageText = "实付金额不允许为负数！";
            errorCol = paidCol;
        } else if (paid > charge && !storeCheckQuestion("充值金额小于实付金额，是否确认？", m_iLastAnswer)) {
            return false;
        }
        // A Yes accepts this row; the rows after it are still checked.
        if (!m_strMessageText.empty()) {
            // The message is told here, while the row is known, and then cleared. CheckAmounts
            // returns on the false before it reaches its own message box.
            storeCheckRefusal(m_strMessageText);
            m_strMessageText.clear();
            grid.setActiveCell(errorCol, row);
            storeCheckFocus(grid);
            return false;
        }
    }
    return true;
}

// Using all the points is allowed: with 80.00 left, 80.00 passes and 80.01 is refused. The first
// failing row ends the check.
bool frmStoreCardManage::checkConversionRows() {
    auto& grid = vsDetail2;
    const int pointCol = convertColumn("FPoint");
    const int currentCol = convertColumn("cur_num");
    for (int row = 1; row <= grid.dataRowCnt(); ++row) {
        if (storeCheckCents(grid.getText(currentCol, row), "剩余积分") <
            storeCheckCents(grid.getText(pointCol, row), "本次使用积分")) {
            storeCheckNotice("本次使用积分已经超过结余积分，不能转换!");
            grid.setActiveCell(pointCol, row);
            storeCheckFocus(grid);
            return false;
        }
    }
    return true;
}

// Copies the active cell's value into the rows below it, for the charge, paid or points column
// only. Other columns and pages are left alone.
void frmStoreCardManage::BatchAdd(int16_t page) {
    try {
        auto& grid = vsDetail[page];
        const int col = grid.activeCol();
        const int from = grid.activeRow();
        const int last = grid.maxRows();
        // On the last row there is nothing below to fill, and row 0 is the heading.
        if (from < 1 || from >= last) return;
        std::string value;
        if (page == TopUpPage) {
            if (col != chargeColumn("FChargeAmt") && col != chargeColumn("FActualAmt")) return;
            value = grid.getText(col, from);
            if (col == chargeColumn("FChargeAmt") && m_dblMaxFillAmount != 0 &&
                storeCheckCents(value, "充值金额") > storeCheckLimitCents(m_dblMaxFillAmount)) {
                storeCheckNotice(storeCheckMaxFillMessage(m_dblMaxFillAmount));
                grid.setActiveCell(col, from);
                return;
            }
        } else if (page == ConversionPage) {
            if (col != convertColumn("FPoint")) return;
            value = grid.getText(col, from);
            m_strMessageText = "确定批量更新【本次使用积分】栏位值为：" + value + "?";
            if (!storeCheckQuestion(m_strMessageText, m_iLastAnswer)) return;
        } else {
            return;
        }
        // The loop includes the source row, so its follow-up work runs as well. The value was read
        // beforehand: if leaving a points cell rewrites 250 as 200, the next row still receives
        // 250 and is worked out against its own card.
        for (int row = from; row <= last; ++row) {
            grid.setText(col, row, automation::Variant(value));
            // setText alone does not do the work tied to leaving a cell, so the handler is called
            // by hand. It copies a positive charge to the paid column or turns points into stored
            // value. It works on the tab that is showing, so that tab must be the page being
            // filled.
            gridLeaveCell(page, col, row, 0, 1);
        }
    } catch (...) {
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
    }
}

}  // namespace QelCardManage
