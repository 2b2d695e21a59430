// MCMaintain: the change of a member's card.
#include <optional>

#include "ChangeOfCardBatch.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/HeadOfficeSender.h"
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
#include "sqldb/DbConnection.h"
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
    // At a branch sharing cards head office decides the move inside its own
    // write: the cards as that write sees them are the ones checked and moved.
    std::unique_ptr<HeadOfficeDecision> decision;
    try {
        try {
            resetDataSource(propsString());
            dataSource().setAbort();
            // A refused right stops the change; the security service said so.
            if (!CheckAccess(dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.UpdateMCList")) return -1;
            if (oldNumber != newNumber && SharesCardsWithHeadOffice()) {
                // A card head office made (the new one, unissued) is the
                // shop's too before the move is checked here.
                HeadOfficeCards::takeIn({oldNumber, newNumber});
                // What waited goes first: head office decides on figures that
                // hold every earlier change of the shop.
                HeadOfficeSender::sendQueue();
                decision = std::make_unique<HeadOfficeDecision>();
            }
            auto connection = dataSource().connection();
            host::WriteTransaction save(connection);
            const std::string operationId = OperationId::make();
            std::string batch;
            bool decided = false;
            if (oldNumber == newNumber) {
                batch = ChangeOfCardBatch::cardTypeText(itemID.toString(), newCardType);
            } else {
                auto member = oldCardOf(oldNumber);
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
                // Head office's refusal raises here, with the batch's own message.
                if (decision) {
                    decided = decision->apply({batch, CardChange, operationId, {}, {oldNumber, newNumber}});
                    decision->raiseIfBusy(kChangeSource);
                    // The cards' figures and status as head office holds them,
                    // so that the checks and the move are of what head office holds.
                    const auto align = decision->alignment();
                    if (!align.empty()) host::runSql(*connection, align.statements, align.parameters);
                }
                checkCards(oldNumber, newNumber);
                OperationId::record(*connection, operationId);
            }
            {
                // The member's data moves to the new card as the old one holds
                // it (the salesman, the customer ...): a move, not a choice. A
                // change of type chooses one, which the write checks.
                std::optional<sqldb::DbConnection::CopiedAsHeld> moved;
                if (oldNumber != newNumber) moved.emplace(connection->connection());
                try {
                    openQuery(batch);
                } catch (...) {
                    auto error = automation::TrapError();
                    // A refusal the batch raised on purpose (a card used,
                    // disabled or changed since the checks) is told in its
                    // own words, as the tier's own refusals are; a failure
                    // of the database stays the database's.
                    if (RaisedByTheBatch(*connection)) automation::RaiseAgain(error, kChangeSource);
                    automation::RaiseAgain(error);
                }
            }
            logMoneyOperation(5, "会员卡换卡");
            // Head office commits first: the shop's change stands only where
            // head office's did, and one whose outcome there is not known is
            // not the shop's. Where head office did not decide, it applies the
            // same move to its own copies: queued with the change, sent once
            // the change is the shop's.
            if (!decided || decision->commitOrWait(false))
                HeadOfficeQueue::add(*connection, batch, CardChange, operationId);
            save.commit();
            dataSource().setComplete();
            // A unit of the caller's still open sends nothing; the caller sends
            // after it (a refusal there is told and leaves the shop's change).
            ReplayWaitingChanges();
            return 1;
        } catch (...) {
            auto error = automation::TrapError();
            if (decision) {
                decision->raiseIfRefused(error, kChangeSource);
                if (decision->takeWhatHeadOfficeHolds()) return 1;
            }
            automation::RaiseAgain(error);
        }
    } catch (...) {
        markSaveFailed();
        return -1;
    }
}

std::shared_ptr<lumo::Dictionary> MCMaintain::oldCardOf(const std::string& oldNumber) {
    // Read inside the write transaction: the member's data the new card takes.
    auto oldCard = openQuery("Select * From T_Pos_VipRecord Where FCardId=" + SqlString(oldNumber));
    if (!oldCard || oldCard->state() == 0 || oldCard->eof()) refuse("换卡失败：原会员卡不存在。");
    return RecordsetToDictionary(*oldCard);
}

void MCMaintain::checkCards(const std::string& oldNumber, const std::string& newNumber) {
    // Read inside the write transaction, after head office's figures: what is
    // checked here is what the batch moves.
    auto oldCard =
        openQuery("Select FCardStatus, FResidualAmt From T_Pos_VipRecord Where FCardId=" + SqlString(oldNumber));
    if (!oldCard || oldCard->state() == 0 || oldCard->eof()) refuse("换卡失败：原会员卡不存在。");
    if (oldCard->value("FCardStatus").toString() == "3") refuse("换卡失败：原会员卡已作废。");
    auto newCard = openQuery("Select FResidualAmt From T_Pos_VipRecord Where FCardId=" + SqlString(newNumber));
    if (!newCard || newCard->state() == 0 || newCard->eof()) refuse("换卡失败：新会员卡不存在。");
    if (!decrypts(oldCard->value("FResidualAmt")) || !decrypts(newCard->value("FResidualAmt")))
        refuse("换卡失败：会员卡储值余额已损坏，不能换卡。");
}

}  // namespace QelMCardManage
