#pragma once
// Why a failure happened, said in the user's language by its cause: the one
// table of causes by which the windows, the runs and the programs tell a
// failure (a full disk, a database that is read-only, damaged or out of
// reach, a file the user may not read, a text longer than its column...),
// with the engine's or the system's own number and text as the detail. A
// failure of no known cause is told as its own description where that is
// the program's own sentence in the user's language (a component's
// refusal); the engine's, the driver's, the runtime's and the system's own
// words are never told alone: an unforeseen failure says so in the user's
// language, its words as the detail.
//
//   catch (...) {
//       auto error = automation::TrapError();
//       ui::MsgBox(host::toldFailure(error), ...);
//       // 磁盘已满，数据写不进去：请腾出磁盘空间后重试。
//       // 详细信息: -2147467259 database or disk is full
//   }
//
// The causes are written in Simplified Chinese, the key of their
// translation (host::translate).
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "automation/Error.h"
#include "sqldb/DbError.h"

namespace host {

// What a failure is, as far as the words for it go.
struct FailureFacts {
    int32_t number = 0;                    // the automation error's number (0: none)
    int32_t nativeNumber = 0;              // the database's own number of an error of the database layer
    std::string text;                      // the engine's or the system's own words
    std::optional<sqldb::ErrorCode> code;  // the kind of an error of the database layer
    bool fromDatabase = false;             // raised by the database, whatever its kind
    std::string settingsFile;              // a settings file whose text is damaged
    // The detail line: the number (where there is one) and the text.
    std::string detail() const;
};

FailureFacts failureFactsOf(const automation::ErrorState& error);
// Of an automation error, an error of the database layer or any other
// failure (a file system's, whose text names the path).
FailureFacts failureFactsOf(const std::exception& error);

// Whether another connection held what the failure waited for past the
// lock timeout (or the wait ran out the command's time), or what it needed
// in a deadlock or a clash the server could not serialise (the transaction
// was undone whole): the database answered and is busy.
bool heldByAnotherWriter(const FailureFacts& failure);

// Whether the failure's own text says all there is, in the user's language:
// a value refused by its column (sqldb::ErrorCode::Refused), which names the
// field; it is told alone, without a detail line repeating it.
bool toldAsItStands(const FailureFacts& failure);
// The cause in the user's language; nothing for a failure of no known cause.
std::optional<std::string> failureCause(const FailureFacts& failure);
// Whether the cause stands for every write that follows it (a full disk, a
// database that is read-only, damaged or out of reach, or held by another
// writer past the lock wait): a run of many writes stops at the first such
// failure instead of failing each, each after its own wait.
bool stopsEveryWrite(const FailureFacts& failure);

// Whether the failure's own words are the program's, in the user's
// language, so that they can be told as they stand: a component's refusal,
// a value refused by its column. An error of the database layer, the
// runtime's own text for its number and a text whose first line holds no
// word of the user's language (outside what it quotes) are not.
bool inTheProgramsWords(const FailureFacts& failure);

// The cause (where it is known) and, on a line of its own, the detail
// ("详细信息: " and the detail): what a message says below its own sentence.
std::string causeAndDetail(const automation::ErrorState& error);
// The same for a failure of a known cause; nothing for the others.
std::optional<std::string> knownFailure(const automation::ErrorState& error);
// What the clerk reads of a failure, the one wording every message of a
// failure passes through: the cause and the detail where the cause is
// known; else the error's own description where it is the program's own
// sentence (inTheProgramsWords); else that the step failed unforeseen, in
// the user's language, and the detail.
std::string toldFailure(const automation::ErrorState& error);
std::string toldFailure(const std::exception& error);

}  // namespace host
