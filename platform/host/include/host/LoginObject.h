#pragma once
// The host login object, published in the shared properties as "QelLogin".
// It holds the network task locks: rows of t_TaskLock in the account set,
// one per task and key, so that two windows or two processes (on one
// computer or several) cannot run the same task on the same record.
//
//   taskexec(TaskNumber, Operation, MachineName, Mode, A, B, [Key]) -> Long
//       takes the lock of the task for the key and answers its handle (> 0);
//       answers 0 when another window (of this process too) or another
//       process holds it. Operation, Mode, A and B are accepted and kept out
//       of the lock's identity. A lock left by
//       a process of this computer that has ended is taken over.
//   CommitTask(Handle) -> Boolean: releases a lock this process holds;
//       False for a handle it does not hold.
// Locks still held when the object ends are released.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class LoginObject : public automation::Object {
public:
    explicit LoginObject(std::string propsString);
    ~LoginObject() override;

    int32_t taskExec(int32_t taskNumber, const std::string& operation, const automation::Variant& machineName,
                     const automation::Variant& mode, const automation::Variant& a, const automation::Variant& b,
                     const automation::Variant& key);
    bool commitTask(int32_t handle);

    const std::string& propsString() const { return props_; }
    // What this process writes as the holder of its locks ("HOST:4711").
    static std::string holderOfThisProcess();

    const automation::ClassInfo& classInfo() const override;

private:
    int32_t tryTake(const std::string& taskName, int32_t taskNumber, const std::string& machine);
    bool releaseIfStale(const std::string& taskName);

    std::string props_;
    std::mutex mutex_;
    std::set<int32_t> held_;
};

}  // namespace host
