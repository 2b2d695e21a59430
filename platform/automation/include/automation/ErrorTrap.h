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
//   5. A failure someone needs is told: the trap raises it again, shows it
//      by its cause, or answers a failure value that its caller tells. A
//      trap lets a failure go unsaid only in one of the cases of Dropped
//      below, and names it by calling DropError with it. A destructor, which
//      must not throw and so cannot let a stop pass either, catches
//      everything with a one-line comment on what it leaves behind (in its
//      body: the handler of a destructor's function-try-block throws the
//      failure on at its end); nothing else catches a failure, of whatever
//      type, to do nothing with it, or clears Err and answers.
//   6. No case covers the failure of a read of rows that a clerk or a
//      command then reports on (a list, the landings sync names, a report's
//      rows): dropped, or answered as a default without a word, it would
//      pass for "there are none". Its trap tells it, or keeps it in Err for
//      a caller that tells it (FailureValue). Only a setting
//      (t_SystemProfile, a user's ICClassUserProfile) and a table's shape
//      (where 1 = 0) are read as a Probe.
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

// The cases in which a trap may let a failure go without telling anyone.
enum class Dropped {
    // The step only changes how a window looks: a caption, a colour, the
    // focus, a progress bar, a line of a report's title. Nothing saved,
    // answered or shown as a figure depends on it.
    Look,
    // An offer beside the way the work is done, whose absence the person
    // sees and can do without: a list that drops down beside a box that
    // takes typing, values remembered for the next time.
    Convenience,
    // A question whose failure is taken as an answer that hides nothing and
    // writes nothing: no such column, a member the object lacks, a setting
    // that cannot be read where the caller's default stands. Never rows that
    // are then shown or reported on (rule 6).
    Probe,
    // Tidying up on a path that is ending or already failing: closing,
    // unloading, releasing, dropping what may not exist, ending the
    // connection of a client that went away. The first failure goes on, or
    // the next use of what was not tidied tells.
    Cleanup,
    // A record kept beside the work (a log line, the list of open logins):
    // a record that cannot be written must not become the work's failure.
    Record,
    // The member answers the failure value its interface gives (False, -1,
    // Nothing) and leaves the failure in Err, where its caller reads it and
    // tells it.
    FailureValue,
};

// To be called inside a catch block: traps the error in flight as
// TrapError does (a stop of the session and an exception that is no
// std::exception go on) and lets it go for the reason given. Err keeps the
// failure for Dropped::FailureValue and is cleared for the other cases.
void DropError(Dropped reason);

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
