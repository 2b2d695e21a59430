/*
 * Hands out named task locks, kept as rows of t_TaskLock so that processes on different machines
 * see them. taskExec inserts a row and returns its FTaskID as the handle, or 0 when another holder
 * has the task; commitTask deletes the row again. Each row names its holder as computer and
 * process id, which lets a later request clear away the lock of a process that has ended. The
 * handles taken are remembered in held_, guarded by mutex_, and the destructor releases those
 * still open.
 */
#include "host/LoginObject.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/LoginProperties.h"
#include "system/ComputerName.h"
#include "vb/Clock.h"

namespace host {
namespace {

// Missing, empty, null and object arguments become an empty text, so optional parameters need no
// checks of their own.
std::string textOf(const automation::Variant& v) {
    return v.isMissing() || v.isEmptyOrNull() || v.isObject() ? std::string() : v.toString();
}

bool processAlive(long pid) {
    if (pid <= 0) return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user, so it counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

LoginObject::LoginObject(std::string propsString) : props_(std::move(propsString)) {}

LoginObject::~LoginObject() {
    std::set<int32_t> held;
    {
        std::lock_guard lock(mutex_);
        // Taking the handles out under the lock lets the database work below run without holding
        // it.
        held.swap(held_);
    }
    if (held.empty()) return;
    // An exception must not leave a destructor, as that would end the program.
    try {
        auto db = AccountSet::open(props_);
        for (int32_t handle : held)
            runSql(*db, "delete from t_TaskLock where FTaskID = ? and FHolder = ?", {handle, holderOfThisProcess()});
    } catch (...) {
        // The process is going away; a lock left behind is taken over later.
    }
}

std::string LoginObject::holderOfThisProcess() {
    return sys::computerName() + ":" + std::to_string(static_cast<long>(::getpid()));
}

int32_t LoginObject::tryTake(const std::string& taskName, int32_t taskNumber, const std::string& machine) {
    auto db = AccountSet::open(props_);
    int32_t userId = 0;
    auto login = LoginProperties::parse(props_);
    // A login without UserID locks as user 0; a UserID that is no number raises an error before
    // anything is inserted.
    if (login.find(LoginProperties::UserID)) userId = login.userId();
    // The values follow the order of the question marks, which is why taskName is given three
    // times: for the test, the insert and the reading back. If the task is already locked, @id
    // stays 0.
    auto id = firstValue(*db,
                         "declare @id int\n"
                         "set @id = 0\n"
                         "if not exists (select 1 from t_TaskLock where FTaskName = ?)\n"
                         "begin\n"
                         "  insert into t_TaskLock (FTaskName, FTaskType, FHolder, FUserID, FMachineName, FSince) "
                         "  values (?, ?, ?, ?, ?, ?)\n"
                         "  select @id = FTaskID from t_TaskLock where FTaskName = ?\n"
                         "end\n"
                         "select @id",
                         {taskName, taskName, taskNumber, holderOfThisProcess(), userId, machine,
                          toSqlValue(automation::Variant(vb::Clock::instance().now())), taskName});
    return id && !id->isNull() ? static_cast<int32_t>(id->toInteger()) : 0;
}

bool LoginObject::releaseIfStale(const std::string& taskName) {
    auto db = AccountSet::open(props_);
    auto holder = firstValue(*db, "select FHolder from t_TaskLock where FTaskName = ?", {taskName});
    if (!holder || holder->isNull()) return true;  // released meanwhile
    std::string h = holder->toText();
    auto colon = h.rfind(':');
    // A process id means something only on its own machine, so locks from other computers are left
    // alone. The last colon is the separator: "SHOP1:4321" gives the computer SHOP1 and the
    // process 4321.
    if (colon == std::string::npos || h.substr(0, colon) != sys::computerName()) return false;
    long pid = std::strtol(h.c_str() + colon + 1, nullptr, 10);
    // A lock held by this very process is not stale, so asking twice for the same task gives 0 the
    // second time.
    if (pid == static_cast<long>(::getpid()) || processAlive(pid)) return false;
    // The holder just read is part of the condition; if another process has taken the lock in
    // between, its row stays.
    runSql(*db, "delete from t_TaskLock where FTaskName = ? and FHolder = ?", {taskName, h});
    return true;
}

int32_t LoginObject::taskExec(int32_t taskNumber, const std::string&, const automation::Variant& machineName,
                              const automation::Variant&, const automation::Variant&, const automation::Variant&,
                              const automation::Variant& key) {
    // The key separates locks of the same task: number 12 with key "A" locks "12|A", and without a
    // key "12|".
    std::string taskName = std::to_string(taskNumber) + "|" + textOf(key);
    std::string machine = textOf(machineName);
    if (machine.empty()) machine = sys::computerName();
    int32_t handle = tryTake(taskName, taskNumber, machine);
    // One second attempt, made only after a stale or meanwhile released lock; it can still fail if
    // someone else is quicker.
    if (handle <= 0 && releaseIfStale(taskName)) handle = tryTake(taskName, taskNumber, machine);
    if (handle > 0) {
        std::lock_guard lock(mutex_);
        held_.insert(handle);
    }
    return handle > 0 ? handle : 0;
}

bool LoginObject::commitTask(int32_t handle) {
    if (handle <= 0) return false;
    auto db = AccountSet::open(props_);
    auto result =
        runSql(*db, "delete from t_TaskLock where FTaskID = ? and FHolder = ?", {handle, holderOfThisProcess()});
    // True only if a row was deleted, so a handle of another process or one already released gives
    // false.
    bool released = result.recordsAffected() > 0;
    std::lock_guard lock(mutex_);
    // Forgotten in either case, so the destructor does not try it again.
    held_.erase(handle);
    return released;
}

const automation::ClassInfo& LoginObject::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LoginObject>("Login", [](auto& c) {
        c.method("taskexec", &LoginObject::taskExec);
        c.method("CommitTask", &LoginObject::commitTask);
    });
    return info;
}

}  // namespace host
