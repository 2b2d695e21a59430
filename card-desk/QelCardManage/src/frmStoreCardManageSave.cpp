// The stored-value window's save: one batch for the page, confirmed by the
// clerk, run with its log row through the member-card middle tier, and
// replayed on head office at a branch sharing cards.

#include "DeskFormValues.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/MemberLists.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "QelMCardManage/StoredValueBatch.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "frmStoreCardManage.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqldb/Value.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

double storeSaveNumber(const automation::Variant& v) {
    if (v.isEmptyOrNull()) return 0;
    if (v.isString()) {
        const std::string t = vb::Trim(v.toString());
        if (t.empty()) return 0;
        if (!vb::IsNumeric(automation::Variant(t)))
            automation::raise(13, "frmStoreCardManage.Save", "类型不匹配：" + t);
        // Rounded to the cent on the digits typed, as the checks count them;
        // what lies beyond the bound goes on for the batch to refuse by its field.
        if (auto cents = QelMCardManage::countableHundredths(t)) return QelMCardManage::amountOfHundredths(*cents);
        return automation::Variant(t).toDouble();
    }
    return v.toDouble();
}

}  // namespace

std::string frmStoreCardManage::headOfficeBalanceOrStop(const std::string& cardId) {
    // An empty answer means head office could not be read or has no such
    // card: the save stops rather than counting the balance as 0.
    const automation::Variant stored = QelMCardManage::GetHeadOfficeFieldValue(
        "select FResidualAmt from T_Pos_VipRecord where FCardId=" + QelMCardManage::SqlString(cardId), "FResidualAmt");
    const std::string text = stored.textOrEmpty();
    if (text.empty())
        automation::raise(automation::err::InvalidCall, "frmStoreCardManage.Save",
                          "无法从总部读取会员卡【" + cardId + "】的余额，未保存，请稍后重试！");
    return MemberCardCodec::DecryptAmount(text);
}

bool frmStoreCardManage::Save(int16_t page) {
    // Asked once for the whole save: each answer is a call to the host's
    // properties. Elsewhere than at a branch sharing cards head office is
    // not needed (CheckHeadOfficeOnline answers yes there at once).
    const bool sharing = QelMCardManage::SharesCardsWithHeadOffice();
    if (sharing && !QelMCardManage::CheckHeadOfficeOnline(headOfficeOperation(page))) return false;
    const std::string caption = sstbStoreCard.tabCaption(page);
    // One identifier for the page's save until it is known to have landed:
    // a save tried again after a failure is the same operation.
    if (m_strOperationId.empty()) m_strOperationId = QelMCardManage::OperationId::make();
    std::string sql, headOfficeSql;
    std::vector<sqldb::Value> values;
    std::vector<std::string> cards;
    // Whether the save takes stored value or points off a card.
    bool spends = page == ConversionPage;
    QelMCardManage::MoneySaved saved = QelMCardManage::MoneySaved::Now;
    try {
        QelMCardManage::StoredValueBatch batch;
        batch.userId = m_strLoginUserID;
        batch.branchId = m_strBranchIDText;
        batch.branchNumber = m_strBranchNumber;
        batch.now = vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss");
        batch.operationId = m_strOperationId;
        // Head office's copy takes the same change (see StoredValueBatch.h), as a
        // text with its values written in: it waits in the queue until it is sent.
        QelMCardManage::StoredValueBatch headOffice = batch;
        headOffice.headOffice = true;

        if (page == SingleCardPage) {
            QelMCardManage::StoredValueTopUpLine line;
            line.cardId = itCardID0.text();
            line.charge = storeSaveNumber(automation::Variant(itCharge0.text()));
            line.paid = storeSaveNumber(automation::Variant(itAmt0.text()));
            line.remark = itMemo0.text();
            line.operDate = itOperateDate0.text() + QelMCBaseData::GetTimeText();
            line.balanceStyle = itBalanceStyle0.itemId();
            if (sharing) headOfficeBalanceOrStop(line.cardId);
            spends = spends || line.charge < 0;
            cards.push_back(line.cardId);
            sql += batch.topUp(1, line, &values);
            if (sharing) headOfficeSql += headOffice.topUp(1, line);
        } else if (page == TopUpPage || page == ConversionPage) {
            std::shared_ptr<lumo::Vector> saveRows;
            GetGiftSaveInfo(2, vsDetail[page], 1, saveRows);
            auto group = saveRows && saveRows->count() > 0
                             ? std::dynamic_pointer_cast<lumo::Vector>(saveRows->item(1).toObject())
                             : nullptr;
            const int rows = group ? group->count() - 1 : 0;  // the last entry is the header
            for (int j = 1; j <= rows; ++j) {
                auto row = std::dynamic_pointer_cast<lumo::Dictionary>(group->item(j).toObject());
                const std::string card = row->item("FCardId").textOrEmpty();
                if (page == TopUpPage) {
                    QelMCardManage::StoredValueTopUpLine line;
                    line.cardId = card;
                    line.charge = storeSaveNumber(row->item("FChargeAmt"));
                    if (line.charge == 0) {
                        host::NoticeGlobal::instance()->showNotice("充值金额不能为0");
                        auto& grid = vsDetail[page];
                        grid.setActiveCell(chargeColumn("FChargeAmt"), j);
                        try {
                            grid.setFocus();
                        } catch (...) {
                            automation::DropError(automation::Dropped::Look);
                        }
                        return false;
                    }
                    line.paid = storeSaveNumber(row->item("FActualAmt"));
                    line.remark = row->item("other1").textOrEmpty();
                    line.operDate = batch.now;
                    line.balanceStyle = row->item("FBalanceStyleID").textOrEmpty();
                    m_dblCardBalance = storeSaveNumber(row->item("FResidualAmt"));
                    if (sharing) headOfficeBalanceOrStop(card);
                    spends = spends || line.charge < 0;
                    cards.push_back(card);
                    sql += batch.topUp(j, line, &values);
                    if (sharing) headOfficeSql += headOffice.topUp(j, line);
                } else {
                    QelMCardManage::StoredValueConversionLine line;
                    line.cardId = card;
                    line.amount = storeSaveNumber(row->item("FAmt"));
                    if (line.amount == 0) continue;
                    line.points = storeSaveNumber(row->item("FPoint"));
                    m_dblCardBalance = storeSaveNumber(row->item("FResidualAmt"));
                    if (sharing) headOfficeBalanceOrStop(card);
                    cards.push_back(card);
                    sql += batch.conversion(j, line, &values);
                    if (sharing) headOfficeSql += headOffice.conversion(j, line);
                }
            }
        }
        if (sql.empty()) {
            TellNothingToSave();
            return false;
        }

        m_strMessageText = "是否确认【" + caption + "】?";
        if (page != SingleCardPage) m_strMessageText += cardCountText(cards);
        m_iLastAnswer = static_cast<int16_t>(
            host::NoticeGlobal::instance()->showQuestion(m_strMessageText, automation::Variant(0)));
        if (m_iLastAnswer == 0) return false;

        QelMCardManage::MoneyOperation operation{sql, "储值管理---" + caption, 1, m_strOperationId};
        operation.parameters = std::move(values);
        operation.cards = std::move(cards);
        operation.spends = spends;
        if (sharing) {
            operation.headOfficeBatch = headOfficeSql;
            operation.headOfficeOperation = headOfficeOperation(page);
        }
        saved = QelMCardManage::SaveMoneyOperation(operation);
    } catch (...) {
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
        if (sharing) {
            try {
                showFiguresRefusedAgainst(page);
            } catch (...) {
                // The refusal is told already; the page keeps what it showed.
                automation::DropError(automation::Dropped::Cleanup);
            }
        }
        return false;
    }

    // The batch ran with its log row: whatever follows, the save counts, and
    // the clerk is told so before anything else (SaveOutcome.h).
    m_strOperationId.clear();
    TellSaveOutcome(saved, sharing);
    ShowWaitingChanges(lblHeadOfficeQueue, sharing);
    return true;
}

}  // namespace QelCardManage
