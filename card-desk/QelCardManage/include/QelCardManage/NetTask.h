#pragma once
// The network task lock that keeps two clerks (two windows, two processes)
// from working on one card at once, taken from the host login object that
// the host publishes in its shared properties as "QelLogin".
//
//   int32_t handle = QelCardManage::BeginNetTask(2002, Variant(cardId), "hy0001");
//   if (handle <= 0) return;                 // refused: the clerk was told
//   ...                                      // the operation
//   QelCardManage::EndNetTask(handle);       // handle is 0 again
//
// BeginNetTask never raises: a refused lock (or a missing login object) is
// shown through the notice service's error report and answers 0.
// EndNetTask never raises either.
#include <cstdint>
#include <string>

#include "automation/Variant.h"

namespace QelCardManage {

// The task numbers and operation codes of the card windows.
constexpr int32_t CardTask = 2002;

// The conflict error raised by ExecFunc.
constexpr int32_t TaskConflictError = 16390;

// The host login object; error 91 when the host published none.
automation::ObjectPtr GetLoginObject();

// The handle (> 0); -1 when the task number is below 1 (nothing taken); 0
// when the lock was refused or could not be asked for.
int32_t BeginNetTask(int32_t taskNumber, const automation::Variant& key, const std::string& operation);
// True when the lock was released; the handle becomes 0. A handle of 0
// answers False without asking the login object.
bool EndNetTask(int32_t& handle);
// The login object's taskexec; error 16390 when it answers below 1.
int32_t ExecFunc(int32_t taskNumber, const std::string& operation, int16_t a, int16_t b,
                 const automation::Variant& key = automation::Variant::missing());
// The login object's CommitTask; errors go to the caller.
bool CommitNetTask(int32_t& handle);

// The computer name; "NoName" when it cannot be read.
std::string GetMachineName();

}  // namespace QelCardManage
