#include "QelMCardManage/HeadOfficeQueue.h"

#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/DataSourceGlobal.h"
#include "host/Language.h"
#include "host/LoginProperties.h"
#include "host/WriteTransaction.h"
#include "host/WriterConnections.h"
#include "schema/DatabaseCreator.h"
#include "system/FileLock.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// What the head-office log row says the branch did, by operation code.
constexpr std::array<const char*, 7> kLoggedOperations = {
    "进行积分管理---积分冲减",
    "进行积分管理---礼品兑换",
    "进行储值管理---会员卡充值",
    "进行储值管理---积分转储值",
    "进行卡状态管理---修改密码",
    "发卡---修改密码",
    "换卡",
};

// Now, to the minute (the log keeps no seconds).
automation::Date logTime() {
    auto parts = automation::splitDate(vb::Now());
    return automation::makeDate(parts.year, parts.month, parts.day, parts.hour, parts.minute);
}

// The head-office t_Log row of an operation code; "" for a code without one.
std::string logStatement(int16_t operation) {
    if (operation < 0 || operation >= static_cast<int16_t>(kLoggedOperations.size())) return {};
    auto parse = host::DataSourceGlobal::instance()->dataSource()->parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    std::string description = "分店[" + GetBranchNum() + "]" + kLoggedOperations[static_cast<size_t>(operation)];
    return "INSERT INTO t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress) VALUES (" +
           SqlString(automation::formatGeneralDate(logTime())) + "," + std::to_string(parse->userID()) +
           ",'MCM0001',5," + SqlString(description) + "," + SqlString(vb::Trim(GetLocalHostName())) + "," +
           SqlString(vb::Trim(GetLocalIP())) + ")";
}

bool sharingBranch() { return IsBranch() && IsCardShareType(); }

std::shared_ptr<ado::Connection> accountSet() { return host::AccountSet::open(GetPropsString()); }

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
// the senders each other's clashes there.
std::unique_ptr<sys::FileLock> sendingLock(const std::string& database) {
    char name[64];
    std::snprintf(name, sizeof name, "retail-head-office-send-%016zx.lock", std::hash<std::string>{}(database));
    auto lock = std::make_unique<sys::FileLock>(std::filesystem::temp_directory_path() / name, sys::FileLock::Wait::No);
    return lock->held() ? std::move(lock) : nullptr;
}

int64_t countOf(ado::Connection& connection, const std::string& sql, const std::vector<sqldb::Value>& params) {
    auto value = host::firstValue(connection, sql, params);
    return value && !value->isNull() ? value->toInteger() : 0;
}

// Head office made by an earlier version gets the table of applied
// operations before the first change is sent there; once per database and
// process.
void catchUpHeadOffice(ado::Connection& headOffice) {
    static std::mutex mutex;
    static std::set<std::string> done;
    const std::string name = host::WriterConnections::databaseOf(headOffice);
    std::lock_guard lock(mutex);
    if (done.contains(name)) return;
    schema::upgradeAccountSet(headOffice.connection());
    done.insert(name);
}

// Applies one change on head office with its identifier, in one transaction.
// The identifier goes in first: a sender that finds it there already waits
// for the other's transaction and then fails on the key, never applying the
// change a second time.
bool applyOnHeadOffice(const std::shared_ptr<ado::Connection>& headOffice, const std::string& operationId,
                       const std::string& statements, std::string& failure) {
    try {
        host::WriteTransaction unit(headOffice);
        RecordOperation(*headOffice, operationId, statements);
        unit.commit();
        return true;
    } catch (...) {
        failure = automation::TrapError().description;
        return false;
    }
}

// Asked on a connection of its own after a failure: the failed one may have
// broken while head office committed, or another sender of this shop may
// have sent the change meanwhile.
bool appliedOnHeadOffice(const std::string& operationId) {
    try {
        auto headOffice = OpenHeadOfficeConnection();
        if (!headOffice) return false;
        const bool applied = countOf(*headOffice, "select count(*) from T_Pos_VipOperation where FOperationID = ?",
                                     {sqldb::Value(operationId)}) > 0;
        headOffice->close();
        return applied;
    } catch (...) {
        automation::TrapError();
        return false;
    }
}

}  // namespace

namespace {

// Forks of this process seen by its child: a child's first identifier
// fetches bytes of its own (asking the process id at every identifier would
// cost a system call, the one the block saves).
std::atomic<unsigned> operationIdForks{0};
void countOperationIdFork() { operationIdForks.fetch_add(1, std::memory_order_relaxed); }

// Bytes straight from the system, fetched a block at a time for this thread
// and used once each. A process started by fork fetches its own before its
// first identifier: it never takes the bytes its parent has yet to use.
void bytesFromSystem(unsigned char* into, size_t count) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::getrandom(into + got, count - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
}

void operationIdRandomBytes(unsigned char* into, size_t count) {
    static const bool forksCounted = ::pthread_atfork(nullptr, nullptr, countOperationIdFork) == 0;
    if (!forksCounted) {
        bytesFromSystem(into, count);
        return;
    }
    thread_local struct {
        unsigned forks = 0;
        std::array<unsigned char, 1000> bytes{};
        size_t used = 1000;
    } block;
    const unsigned forks = operationIdForks.load(std::memory_order_relaxed);
    if (block.forks != forks) {
        block.forks = forks;
        block.used = block.bytes.size();
    }
    if (block.bytes.size() - block.used < count) {
        bytesFromSystem(block.bytes.data(), block.bytes.size());
        block.used = 0;
    }
    std::copy_n(block.bytes.begin() + static_cast<std::ptrdiff_t>(block.used), count, into);
    block.used += count;
}

}  // namespace

std::string NewOperationId() {
    // The time in milliseconds first, so that the identifiers of one shop
    // follow each other in the key of the operations' table (each new row
    // goes to its last page, not to a page anywhere in it); then 80 bits
    // from the system for every identifier: processes started by fork share
    // no generator state that could repeat one.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 6; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(now >> (8 * (5 - i)));
    operationIdRandomBytes(bytes.data() + 6, bytes.size() - 6);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kHex[bytes[i] >> 4];
        text[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return text;
}

namespace {
constexpr std::string_view kRecordOperation =
    "insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate) values (?, ?, getdate())";
}  // namespace

void RecordOperation(ado::Connection& connection, const std::string& operationId) {
    host::runSql(connection, kRecordOperation, {sqldb::Value(operationId), sqldb::Value(GetBranchNum())});
}

void RecordOperation(ado::Connection& connection, const std::string& operationId, std::string_view statements,
                     const std::vector<sqldb::Value>& parameters) {
    // Joined on the statements' first line: an error in them names the same
    // line as when they run alone.
    std::string text;
    text.reserve(kRecordOperation.size() + 1 + statements.size());
    text.append(kRecordOperation).append(" ").append(statements);
    std::vector<sqldb::Value> values;
    values.reserve(2 + parameters.size());
    values.emplace_back(operationId);
    values.emplace_back(GetBranchNum());
    values.insert(values.end(), parameters.begin(), parameters.end());
    host::runSql(connection, text, values);
}

bool OperationSaved(const std::string& operationId) {
    auto connection = accountSet();
    return countOf(*connection, "select count(*) from T_Pos_VipOperation where FOperationID = ?",
                   {sqldb::Value(operationId)}) > 0;
}

void QueueHeadOfficeChange(ado::Connection& connection, const std::string& statements, int16_t operation,
                           std::string operationId) {
    if (!sharingBranch()) return;
    if (operationId.empty()) operationId = NewOperationId();
    // The log row is made now: its date, user and computer are the change's.
    std::string text = statements;
    const std::string log = logStatement(operation);
    if (!log.empty()) text += "\r\n" + log;
    host::runSql(connection,
                 "insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement, FCreateDate) values (?, ?, "
                 "?, getdate())",
                 {sqldb::Value(operationId), sqldb::Value(static_cast<int64_t>(operation)), sqldb::Value(text)});
}

HeadOfficeSendResult SendHeadOfficeQueue() {
    HeadOfficeSendResult result;
    try {
        if (!sharingBranch()) return result;
        auto local = accountSet();
        const std::string database = accountSetName();
        std::unique_ptr<sys::FileLock> sending;
        if (!insideUnitOfWork(database)) sending = sendingLock(database);
        if (sending) {
            std::shared_ptr<ado::Connection> headOffice;
            for (;;) {
                auto next = host::runSql(*local,
                                         "select top 1 FQueueID, FOperationID, FStatement from T_Pos_HeadOfficeQueue "
                                         "order by FQueueID");
                const auto* rows = next.lastResultSet();
                if (!rows || rows->rowCount() == 0) break;
                const int64_t queueId = rows->at(0, 0).toInteger();
                const std::string operationId = rows->at(0, 1).toText();
                const std::string statements = rows->at(0, 2).toText();
                if (!headOffice) {
                    headOffice = OpenHeadOfficeConnection();
                    if (!headOffice) {
                        result.failure = HeadOfficeUnreachable;
                        break;
                    }
                    catchUpHeadOffice(*headOffice);
                }
                std::string failure;
                if (!applyOnHeadOffice(headOffice, operationId, statements, failure)) {
                    headOffice.reset();
                    if (!appliedOnHeadOffice(operationId)) {
                        host::runSql(*local, "update T_Pos_HeadOfficeQueue set FLastError = ? where FQueueID = ?",
                                     {sqldb::Value(TrimToByteLen(failure, 500)), sqldb::Value(queueId)});
                        result.failure = failure;
                        break;
                    }
                }
                host::runSql(*local, "delete from T_Pos_HeadOfficeQueue where FQueueID = ?", {sqldb::Value(queueId)});
                ++result.sent;
            }
            if (headOffice) headOffice->close();
        }
        result.waiting = static_cast<int32_t>(countOf(*local, "select count(*) from T_Pos_HeadOfficeQueue", {}));
    } catch (...) {
        result.failure = automation::TrapError().description;
        try {
            result.waiting = WaitingHeadOfficeChanges();
        } catch (...) {
            automation::TrapError();
        }
    }
    return result;
}

std::string WaitingChangesText(int32_t waiting) {
    return host::translate("待发送到总部的操作：{} 笔", {std::to_string(waiting)});
}

int32_t WaitingHeadOfficeChanges() {
    if (!sharingBranch()) return 0;
    auto local = accountSet();
    return static_cast<int32_t>(countOf(*local, "select count(*) from T_Pos_HeadOfficeQueue", {}));
}

bool CardChangesWait(const std::string& cardId) {
    if (!sharingBranch()) return false;
    auto local = accountSet();
    return countOf(*local,
                   "select count(*) from T_Pos_HeadOfficeQueue q where exists (select 1 from T_Pos_AddMoneyList j "
                   "where j.FOperationID = q.FOperationID and j.FCardId = ?) or exists (select 1 from "
                   "T_Pos_VipGiftList g where g.FOperationID = q.FOperationID and g.FCardId = ?)",
                   {sqldb::Value(cardId), sqldb::Value(cardId)}) > 0;
}

}  // namespace QelMCardManage
