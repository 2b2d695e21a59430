#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/AppProperties.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "ado/ErrorNumbers.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/LoginProperties.h"
#include "host/WriteTransaction.h"
#include "host/WriterConnections.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "system/FileLock.h"
#include "system/PrivateFiles.h"

namespace QelMCardManage {

namespace {

// The account set's database as the host's services name it ("" unknown).
std::string accountSetName() {
    const auto login = host::LoginProperties::parse(GetPropsString());
    return host::WriterConnections::databaseOf(login.value(host::LoginProperties::ConnectString)).value_or("");
}

// Whether a unit of work of this process holds the account set's write
// transaction now: what it queued may still be undone.
bool insideUnitOfWork(const std::string& database) {
    return !database.empty() && host::WriterConnections::find(database);
}

// One process of this computer sends a shop's queue at a time: another that
// finds one sending leaves the work to it, which sends until nothing waits.
// Head office's key keeps every change single without it; the lock spares
// the senders each other's clashes there. The lock lives in the user's
// private folder: in a folder every user may write, anyone could take it
// first and hold it, and the shop's changes would wait for ever unsent.
// Where no private folder can be had, this process sends without it.
bool maySend(const std::string& database, std::unique_ptr<sys::FileLock>& lock, bool wait) {
    const auto folder = sys::privateRuntimeFolder();
    if (!folder) return true;
    char name[64];
    std::snprintf(name, sizeof name, "head-office-send-%016zx.lock", std::hash<std::string>{}(database));
    lock = std::make_unique<sys::FileLock>(*folder / name, wait ? sys::FileLock::Wait::Yes : sys::FileLock::Wait::No);
    if (lock->held()) return true;
    lock.reset();
    return false;
}

// A change head office refused because it holds its identifier already:
// another sender took it there.
bool heldAlready(const automation::ErrorState& error) {
    const auto facts = host::failureFactsOf(error);
    return facts.number == ado::err::IntegrityViolation || facts.code == sqldb::ErrorCode::Constraint;
}

}  // namespace

HeadOfficeSender::HeadOfficeSender(std::shared_ptr<ado::Connection> local, Road road)
    : local_(std::move(local)), road_(road) {}

void HeadOfficeSender::sendAll(Result& result) {
    // The cards of the changes head office refused: their later changes wait.
    std::set<std::string> refusedCards;
    while (takeNext()) {
        const std::set<std::string> cards = cardsOfChange();
        if (std::any_of(cards.begin(), cards.end(), [&](const auto& card) { return refusedCards.contains(card); }))
            continue;
        std::string failure;
        const Sent sent = send(failure);
        if (sent == Sent::No) {
            recordFailure(failure);
            if (result.failure.empty()) result.failure = failure;
            else if (result.failure.find(failure) == std::string::npos) result.failure += "\r\n" + failure;
            // Unreachable, or a change of no card: nothing later may pass it.
            if (!refused_ || cards.empty()) break;
            refusedCards.insert(cards.begin(), cards.end());
            continue;
        }
        host::runSql(*local_, "delete from T_Pos_HeadOfficeQueue where FQueueID = ?", {sqldb::Value(queueId_)});
        ++(sent == Sent::Now ? result.sent : result.alreadyHeld);
        if (road_ == Road::Installation) followHeadOffice();
    }
    if (headOffice_) headOffice_->close();
}

// The oldest change after the last one taken: a change whose row stayed
// (however it came to stay) is not taken a second time by this pass.
bool HeadOfficeSender::takeNext() {
    auto next = host::runSql(*local_,
                             "select top 1 FQueueID, FOperationID, FStatement, FOperation from "
                             "T_Pos_HeadOfficeQueue where FQueueID > ? order by FQueueID",
                             {sqldb::Value(queueId_)});
    const auto* rows = next.lastResultSet();
    if (!rows || rows->rowCount() == 0) return false;
    queueId_ = rows->at(0, 0).toInteger();
    operationId_ = rows->at(0, 1).toText();
    statements_ = rows->at(0, 2).toText();
    operation_ = rows->at(0, 3).isNull() ? 0 : rows->at(0, 3).toInteger();
    return true;
}

std::set<std::string> HeadOfficeSender::cardsOfChange() {
    auto read = host::runSql(*local_,
                             "select rtrim(FCardId) from T_Pos_HeadOfficeQueue where FQueueID = ? and FCardId is not "
                             "null union select rtrim(FCardId) from T_Pos_AddMoneyList where FOperationID = ? union "
                             "select rtrim(FCardId) from T_Pos_VipGiftList where FOperationID = ?",
                             {sqldb::Value(queueId_), sqldb::Value(operationId_), sqldb::Value(operationId_)});
    std::set<std::string> cards;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r)
        if (!rows->at(r, 0).isNull()) cards.insert(rows->at(r, 0).toText());
    return cards;
}

// Head office for this pass: the installation's, or, handing over, the
// enrolment's, once head office says this installation was taken over.
std::shared_ptr<ado::Connection> HeadOfficeSender::openHeadOffice() {
    if (road_ == Road::Installation) return OpenHeadOfficeConnection();
    auto headOffice = OpenHeadOfficeConnectionToEnrol();
    if (headOffice && !BranchInstallation::takenOver(*headOffice)) {
        headOffice->close();
        automation::raise(automation::err::InvalidCall, "QelMCardManage.HeadOfficeSender",
                          host::translate("总部没有记录本店被另一个安装接替：本店不能交出等待发送的操作。"
                                          "本店若是分店现在的安装，执行 retail-host sync 发送它们。"));
    }
    return headOffice;
}

// Applies the change on head office with its identifier, in one
// transaction. The identifier goes in first: a sender that finds it there
// already waits for the other's transaction and then fails on the key,
// never applying the change a second time.
HeadOfficeSender::Sent HeadOfficeSender::send(std::string& failure) {
    if (!headOffice_) {
        try {
            headOffice_ = openHeadOffice();
        } catch (...) {
            failure = host::toldFailure(automation::TrapError());
            return Sent::No;
        }
        if (!headOffice_) {
            failure = HeadOfficeUnreachableText();
            return Sent::No;
        }
        CatchUpHeadOffice(*headOffice_);
    }
    bool keyTaken = false;
    refused_ = false;
    try {
        host::WriteTransaction unit(headOffice_);
        // Head office's write checks the change by the rules of every write
        // (the records it names there, a face number no other card holds),
        // but a change of card: it moves the member's data to the new card
        // as the old one holds it, as the shop's own write of it did.
        std::optional<sqldb::DbConnection::CopiedAsHeld> moved;
        if (operation_ == CardChange) moved.emplace(headOffice_->connection());
        try {
            OperationId::record(*headOffice_, operationId_, statements_);
        } catch (...) {
            // Read before the rollback, which clears the connection's errors.
            refused_ = RaisedByTheBatch(*headOffice_);
            throw;
        }
        unit.commit();
        return Sent::Now;
    } catch (...) {
        const auto error = automation::TrapError();
        keyTaken = heldAlready(error);
        // Head office's own check, in its own words: no failure of the database.
        failure =
            refused_ ? host::translate("总部没有接受这笔操作：{}", {error.description}) : host::toldFailure(error);
    }
    headOffice_.reset();
    // Asked on a connection of its own: the failed one may have broken while
    // head office committed, or another sender of this shop may have sent
    // the change meanwhile.
    if (!OperationId::onHeadOffice(operationId_, road_ == Road::HandOver).value_or(false)) return Sent::No;
    return keyTaken ? Sent::Before : Sent::Now;
}

// Head office may have put a change kept in the queue on other cards than
// the shop did (the card's successor, where the card was changed meanwhile):
// the shop's journal rows of it follow head office's. The change is sent
// whatever happens here; the shop's rows stay as the shop wrote them where
// they cannot follow now.
void HeadOfficeSender::followHeadOffice() {
    try {
        if (!headOffice_) {
            headOffice_ = OpenHeadOfficeConnection();
            if (!headOffice_) return;
        }
        HeadOfficeCopyIn::follow(headOffice_, local_, operationId_);
    } catch (...) {
        automation::DropError(automation::Dropped::Record);
    }
}

// Why the change did not go stays with it, for whoever looks at the queue.
void HeadOfficeSender::recordFailure(const std::string& failure) {
    host::runSql(*local_, "update T_Pos_HeadOfficeQueue set FLastError = ? where FQueueID = ?",
                 {sqldb::Value(TrimToByteLen(failure, 500)), sqldb::Value(queueId_)});
}

HeadOfficeSender::Result HeadOfficeSender::sendFrom(Road road, bool waitForOthers) {
    Result result;
    try {
        if (!SharesCardsWithHeadOffice()) return result;
        auto local = host::AccountSet::open(GetPropsString());
        const std::string database = accountSetName();
        std::unique_ptr<sys::FileLock> sending;
        const bool inside = insideUnitOfWork(database);
        const bool mine = !inside && maySend(database, sending, waitForOthers);
        if (mine) HeadOfficeSender(local, road).sendAll(result);
        result.waiting = HeadOfficeQueue::waiting(*local);
        result.othersSending = !inside && !mine;
    } catch (...) {
        result.failure = host::toldFailure(automation::TrapError());
        try {
            result.waiting = HeadOfficeQueue::waiting();
        } catch (...) {
            // Not counted, which the caller says with the failure: never "none waits".
            result.counted = false;
            automation::DropError(automation::Dropped::Probe);
        }
    }
    return result;
}

HeadOfficeSender::Result HeadOfficeSender::sendQueue(bool waitForOthers) {
    return sendFrom(Road::Installation, waitForOthers);
}

HeadOfficeSender::Result HeadOfficeSender::handOver() { return sendFrom(Road::HandOver, true); }

}  // namespace QelMCardManage
