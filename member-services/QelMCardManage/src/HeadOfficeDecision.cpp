#include "QelMCardManage/HeadOfficeDecision.h"

#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "ado/Connection.h"
#include "ado/Errors.h"
#include "automation/ErrorTrap.h"
#include "host/WriteTransaction.h"

namespace QelMCardManage {

namespace {

// The native number of an error a batch raised itself (RAISERROR): a check
// of the statements refused the operation.
constexpr int32_t kRaisedByTheBatch = 50000;

bool raisedByTheBatch(ado::Connection& connection) {
    const auto errors = connection.errors();
    if (!errors) return false;
    for (const auto& error : errors->items())
        if (error && error->nativeError() == kRaisedByTheBatch) return true;
    return false;
}

}  // namespace

HeadOfficeDecision::HeadOfficeDecision() = default;

HeadOfficeDecision::~HeadOfficeDecision() { close(); }

void HeadOfficeDecision::close() {
    // Whatever was not committed is rolled back here.
    unit_.reset();
    if (!headOffice_) return;
    try {
        headOffice_->close();
    } catch (...) {
        automation::TrapError();
    }
    headOffice_.reset();
}

bool HeadOfficeDecision::apply(const MoneyOperation& operation) {
    for (const auto& card : operation.cards) {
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
    operationId_ = operation.operationId;
    std::string statements = operation.batch;
    const std::string log = HeadOfficeQueue::logStatement(operation.headOfficeOperation);
    if (!log.empty()) statements += "\r\n" + log;
    try {
        // Head office's write lock first (after its tables are brought up to date): what is read next is what the
        // statements count from.
        CatchUpHeadOffice(*headOffice_);
        unit_ = std::make_unique<host::WriteTransaction>(headOffice_);
        // (An operation that names no card aligns none: read() of no card is every card.)
        if (!operation.cards.empty()) figures_ = HeadOfficeAlignment::read(*headOffice_, operation.cards);
        OperationId::record(*headOffice_, operationId_, statements, operation.parameters);
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        refused_ = raisedByTheBatch(*headOffice_);
        failure_ = error.description;
        close();
        if (refused_) automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
        return false;
    }
}

HeadOfficeDecision::Outcome HeadOfficeDecision::commit() {
    try {
        unit_->commit();
        close();
        return Outcome::Committed;
    } catch (...) {
        failure_ = automation::TrapError().description;
    }
    close();
    const auto held = OperationId::onHeadOffice(operationId_);
    if (!held) return Outcome::Unknown;
    return *held ? Outcome::Committed : Outcome::NotCommitted;
}

}  // namespace QelMCardManage
