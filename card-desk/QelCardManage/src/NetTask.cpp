/*
 * Takes and releases network tasks through the shared login object, so that conflicting functions
 * do not run together. BeginNetTask asks through ExecFunc and gives a handle, which the caller
 * keeps and passes to EndNetTask when done. Those two keep errors from the caller; ExecFunc and
 * CommitNetTask raise them.
 */
#include "QelCardManage/NetTask.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "system/ComputerName.h"

namespace QelCardManage {

namespace {
constexpr const char* kConflict =
    "当前使用的功能与当前或其他用户有冲突,可能无法使用! 请在软件的【系统工具】--【网络控制工具】中进行处理。";
}

// A missing login raises here, so callers can use the result without a null test.
automation::ObjectPtr GetLoginObject() {
    automation::Variant login = QelMCardManage::GetSharePropsValue("QelLogin");
    if (!login.isObject() || !login.obj())
        automation::raise(automation::err::ObjectNotSet, "QelCardManage.GetLoginObject");
    return login.obj();
}

// Only a result above 0 is a held task: -1 means the task number was below 1 and nothing was
// asked, 0 that the request failed and the clerk was told.
int32_t BeginNetTask(int32_t taskNumber, const automation::Variant& key, const std::string& operation) {
    if (taskNumber < 1) return -1;
    try {
        return ExecFunc(taskNumber, operation, 0, 0, key);
    } catch (...) {
        automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
        return 0;
    }
}

bool EndNetTask(int32_t& handle) {
    try {
        return CommitNetTask(handle);
    } catch (...) {
        // A task left held is ended with its login or taken over by the next one.
        automation::DropError(automation::Dropped::Cleanup);
        return false;
    }
}

int32_t ExecFunc(int32_t taskNumber, const std::string& operation, int16_t a, int16_t b,
                 const automation::Variant& key) {
    auto login = GetLoginObject();
    // The arguments passed by reference need variables that live through the call, hence these
    // local copies.
    automation::Variant task(taskNumber), op(operation), first(a), second(b), lockKey(key);
    automation::Variant answer =
        key.isMissing()
            ? login->call("taskexec", automation::byRef(task), automation::byRef(op), GetMachineName(), int16_t(3),
                          automation::byRef(first), automation::byRef(second))
            : login->call("taskexec", automation::byRef(task), automation::byRef(op), GetMachineName(), int16_t(3),
                          automation::byRef(first), automation::byRef(second), automation::byRef(lockKey));
    const int32_t handle = answer.toLong();
    // A handle below 1 is the login object's refusal; it becomes an error so that it cannot be
    // taken for a held task.
    if (handle < 1) automation::raise(TaskConflictError, "modPublicBranch.ExecFunc", kConflict);
    return handle;
}

bool CommitNetTask(int32_t& handle) {
    // 0 means that nothing is held. A release sets the handle to 0, so a second call does nothing;
    // a refused release keeps it for another try.
    if (handle == 0) return false;
    automation::Variant h(handle);
    const bool released = GetLoginObject()->call("CommitTask", automation::byRef(h)).toBool();
    if (released) handle = 0;
    return released;
}

std::string GetMachineName() { return sys::computerName("NoName"); }

}  // namespace QelCardManage
