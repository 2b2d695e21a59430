// MCMaintain: the change of a member's card.
#include "ChangeOfCardBatch.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/DateTime.h"

namespace QelMCardManage {

namespace {

constexpr const char* kChangeSource = "ZarMCardManage.MCMaintain.ChangeMemberCard";

[[noreturn]] void refuse(const std::string& message) {
    automation::raise(automation::err::InvalidCall, kChangeSource, message);
}

// A stored balance that does not read as an amount was damaged.
bool decrypts(const automation::Variant& stored) {
    if (stored.isEmptyOrNull()) return true;
    try {
        MemberCardCodec::DecryptAmount(stored.toString());
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

}  // namespace

int32_t MCMaintain::userID() {
    auto parse = dataSource().parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    return parse->userID();
}

int32_t MCMaintain::changeMemberCard(const automation::Variant& itemID, const std::string& oldNumber,
                                     const std::string& newNumber, const std::string& newCardType) {
    automation::CallScope scope(*this, "ChangeMemberCard");
    try {
        resetDataSource(propsString());
        dataSource().setAbort();
        // A refused right stops the change; the security service said so.
        if (!CheckAccess(dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.UpdateMCList")) return -1;
        auto connection = dataSource().connection();
        host::WriteTransaction save(connection);
        const std::string operationId = OperationId::make();
        std::string batch;
        if (oldNumber == newNumber) {
            batch = ChangeOfCardBatch::cardTypeText(itemID.toString(), newCardType);
        } else {
            // At a branch sharing cards the cards are head office's: their
            // figures and status are taken from it first, so that the checks
            // and the move are of what head office holds.
            const auto align = HeadOfficeAlignment::of({oldNumber, newNumber});
            if (!align.empty()) host::runSql(*connection, align.statements, align.parameters);
            // Read inside the write transaction: what is checked here is what the batch moves.
            auto oldCard = openQuery("Select * From T_Pos_VipRecord Where FCardId=" + SqlString(oldNumber));
            if (!oldCard || oldCard->state() == 0 || oldCard->eof()) refuse("换卡失败：原会员卡不存在。");
            auto member = RecordsetToDictionary(*oldCard);
            if (member->item("FCardStatus").toString() == "3") refuse("换卡失败：原会员卡已作废。");
            auto newCard = openQuery("Select FResidualAmt From T_Pos_VipRecord Where FCardId=" + SqlString(newNumber));
            if (!newCard || newCard->state() == 0 || newCard->eof()) refuse("换卡失败：新会员卡不存在。");
            if (!decrypts(member->item("FResidualAmt")) || !decrypts(newCard->value("FResidualAmt")))
                refuse("换卡失败：会员卡储值余额已损坏，不能换卡。");
            ChangeOfCardBatch move;
            move.oldNumber = oldNumber;
            move.newNumber = newNumber;
            move.userId = userID();
            move.branchId = GetBranchID();
            move.branchNumber = GetBranchNum();
            move.now = automation::formatGeneralDate(vb::Now());
            if (move.now.size() == 10) move.now += " 00:00:00";
            move.operationId = operationId;
            batch = move.moveText(*member);
            OperationId::record(*connection, operationId);
        }
        openQuery(batch);
        logMoneyOperation(5, "会员卡换卡");
        // Head office applies the same move to its own copies: queued with
        // the change, sent once the change is the shop's.
        HeadOfficeQueue::add(*connection, batch, CardChange, operationId);
        save.commit();
        dataSource().setComplete();
        // A unit of the caller's still open sends nothing; the caller sends
        // after it (a refusal there is told and leaves the shop's change).
        ReplayWaitingChanges();
        return 1;
    } catch (...) {
        markSaveFailed();
        return -1;
    }
}

}  // namespace QelMCardManage
