#include "QelMCardManage/HeadOfficeDecision.h"

#include <optional>

#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WriteTransaction.h"
#include "sqldb/DbConnection.h"

namespace QelMCardManage {

HeadOfficeChange HeadOfficeChange::of(const MoneyOperation& operation) {
    return {operation.batch, operation.headOfficeOperation, operation.operationId, operation.parameters,
            operation.cards};
}

HeadOfficeDecision::HeadOfficeDecision() = default;

HeadOfficeDecision::~HeadOfficeDecision() { close(); }

void HeadOfficeDecision::close() {
    // Whatever was not committed is rolled back here.
    unit_.reset();
    if (!headOffice_) return;
    try {
        headOffice_->close();
    } catch (...) {
        // A link that cannot close is dropped all the same.
        automation::DropError(automation::Dropped::Cleanup);
    }
    headOffice_.reset();
}

bool HeadOfficeDecision::apply(const HeadOfficeChange& change) {
    operationId_ = change.operationId;
    cards_ = change.cards;
    for (const auto& card : change.cards) {
        if (HeadOfficeQueue::cardWaits(card)) {
            failure_ = HeadOfficeQueue::waitingText(HeadOfficeQueue::waiting());
            return false;
        }
    }
    headOffice_ = OpenHeadOfficeConnection();
    if (!headOffice_) {
        failure_ = HeadOfficeUnreachableText();
        return false;
    }
    answered_ = true;
    std::string statements = change.statements;
    const std::string log = HeadOfficeQueue::logStatement(change.logOperation, operationId_);
    if (!log.empty()) statements += "\r\n" + log;
    try {
        // Head office's write lock first (after its tables are brought up to date): what is read next is what the
        // statements count from.
        CatchUpHeadOffice(*headOffice_);
        unit_ = std::make_unique<host::WriteTransaction>(headOffice_);
        // (A change that names no card aligns none: read() of no card is every card.)
        if (!change.cards.empty()) figures_ = HeadOfficeAlignment::read(*headOffice_, change.cards);
        // Head office's write checks the change by the rules of every write,
        // but a change of card: it moves the member's data to the new card as
        // the old one holds it, as the branch's own write of it did.
        std::optional<sqldb::DbConnection::CopiedAsHeld> moved;
        if (change.logOperation == CardChange) moved.emplace(headOffice_->connection());
        OperationId::record(*headOffice_, operationId_, statements, change.parameters);
        decided_ = true;
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        refused_ = RaisedByTheBatch(*headOffice_);
        busy_ = host::heldByAnotherWriter(host::failureFactsOf(error));
        failure_ = busy_ ? HeadOfficeBusyText() + "\r\n" + error.description : host::toldFailure(error);
        close();
        if (refused_) automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
        return false;
    }
}

void HeadOfficeDecision::raiseIfBusy(const char* source) const {
    if (busy_) automation::raise(automation::err::InvalidCall, source, failure_);
}

HeadOfficeAlignment HeadOfficeDecision::alignment() const {
    if (decided_) return HeadOfficeAlignment::to(figures_);
    if (answered_) return HeadOfficeAlignment::of(cards_);
    return {};
}

HeadOfficeDecision::Outcome HeadOfficeDecision::commit() {
    try {
        unit_->commit();
        close();
        return Outcome::Committed;
    } catch (...) {
        failure_ = host::toldFailure(automation::TrapError());
    }
    close();
    const auto held = OperationId::onHeadOffice(operationId_);
    if (!held) return Outcome::Unknown;
    return *held ? Outcome::Committed : Outcome::NotCommitted;
}

bool HeadOfficeDecision::commitOrWait(bool mayWait) {
    switch (commit()) {
        case Outcome::Committed: committed_ = true; return false;
        case Outcome::NotCommitted:
            automation::raise(automation::err::InvalidCall, "ZarMCardManage.MCMaintain.ExecuteSQL", failure_);
        case Outcome::Unknown: break;
    }
    // Whether head office has it cannot be told now. A change that takes
    // nothing off a card waits, and the queue finds out by its identifier;
    // any other is not the shop's until head office is known to hold it.
    if (mayWait) return true;
    automation::raise(automation::err::InvalidCall, "ZarMCardManage.MCMaintain.ExecuteSQL",
                      outcomeUnknownText() + "\r\n" + failure_);
}

void HeadOfficeDecision::raiseIfRefused(const automation::ErrorState& error, const char* source) const {
    if (!refused_) return;
    try {
        HeadOfficeAlignment::bringInLine(cards_);
    } catch (...) {
        // The refusal is what the clerk must hear; a copy that cannot be
        // brought in line keeps what it showed.
        automation::DropError(automation::Dropped::Cleanup);
    }
    automation::RaiseAgain(error, source);
}

bool HeadOfficeDecision::takeWhatHeadOfficeHolds() const {
    if (!answered_ || operationId_.empty()) return false;
    return HeadOfficeCopyIn::settle(operationId_, cards_);
}

std::string HeadOfficeDecision::outcomeUnknownText() {
    return host::translate(
        "总部没有回复这次保存的结果，现在还不知道总部是否已经保存：本店没有保存这次操作。与总部联网后执行同步（sync），"
        "本店会按总部的结果补齐。");
}

}  // namespace QelMCardManage
