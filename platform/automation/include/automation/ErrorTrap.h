#pragma once
// The one error policy of the system: how a handler catches, what it may
// swallow and what must pass it.
//
// The rule:
//   1. Only the trap catches everything. A handler that goes on after a
//      failure (shows it, logs it, answers a default, raises it again under
//      its own source) catches AutomationError, or catches everything and
//      calls TrapError() first. `catch (...)` without the trap is only for
//      cleanup that throws on (`catch (...) { undo(); throw; }`) and in
//      destructors, which must not throw.
//   2. A stop of the session passes every handler. When the driver of the
//      forms (a test script, the terminal) cannot go on, it throws a
//      SessionStop; the trap throws it on unchanged, so the stop unwinds to
//      whoever runs the driver and no component mistakes it for its own
//      error.
//   3. Programming errors are errors, not answers. A failure that carries no
//      number (std::logic_error and the like, a library's runtime_error)
//      becomes error 51 "Internal error" with its own text, so that it
//      reaches the user or the caller as an error. No handler turns a
//      trapped error into something that reads as the user's choice
//      (cancelled, no, nothing picked); running out of memory is error 7.
//   4. "Skip the failing step and go on" is one handler per step, never one
//      around a whole block.
//
//     try {
//         ...
//     } catch (...) {
//         auto error = automation::TrapError();   // stops go on from here
//         dataSource.setAbort();
//         automation::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
//     }
//
// Exceptions that are no std::exception (the forced unwinding of a
// cancelled thread, a foreign exception) pass the trap unchanged as well.
//
// A layer above this one whose failures carry numbers of their own (the
// database layer's errors, which ADO numbers) adds a translator once; the
// trap asks the translators before it calls a failure an internal error,
// so that such a failure reaching any handler unconverted keeps its number.
#include <optional>
#include <stdexcept>
#include <string_view>

#include "automation/Error.h"

namespace automation {

namespace err {
// A failure that carries no number of its own.
constexpr int32_t InternalError = 51;
}  // namespace err

// The session is ending: the driver of the forms stopped (a test script
// failed or ran out, the terminal's input ended). The user interface layer
// derives its stops from it, so that every layer below it can let them pass
// without knowing it.
class SessionStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error in flight, to be called inside a catch block: its number,
// source and description as VB's Err gives them to a handler. It becomes the
// thread's last error (Err). Throws session stops and exceptions that are no
// std::exception on unchanged. A failure without a number of its own
// (error 51) gets defaultSource as its source, as VB gives an error the
// project's name.
ErrorState TrapError(std::string_view defaultSource = {});

// Raises the trapped error again with its number and description and the
// given source.
[[noreturn]] void RaiseAgain(const ErrorState& error, std::string_view source);
// Raises the trapped error again as it is.
[[noreturn]] void RaiseAgain(const ErrorState& error);

// The error state of a failure of a layer above, or nothing when the failure
// is not of that layer's kind. Translators are added at the start of the
// program (a static initialiser of the layer) and kept for its life.
using ErrorTranslator = std::optional<ErrorState> (*)(const std::exception& failure);
// Returns true, so that a layer can add its translator in the initialiser
// of a namespace-scope constant.
bool addErrorTranslator(ErrorTranslator translator);

}  // namespace automation
