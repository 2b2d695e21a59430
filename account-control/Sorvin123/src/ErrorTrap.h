#pragma once
// The handlers of the service: the error in flight as VB's Err gives it to
// a handler, and raising it again unchanged.
//
//     try {
//         ...
//     } catch (...) {
//         auto error = Sorvin123::trapError();
//         LogError("AcctMgr::AddCompany()", error);
//         Sorvin123::raiseAgain(error);
//     }
#include "automation/Error.h"

namespace Sorvin123 {

// The error in flight (call it inside a catch block): automation errors as
// they are, database errors that reached here unconverted as unspecified
// database errors, everything else by automation::TrapError (stops of the
// session and exceptions that are no std::exception pass on unchanged,
// other library failures are error 51 with their text). It becomes the
// thread's last error.
automation::ErrorState trapError();

// Raises the error again with its own number, source and description.
[[noreturn]] void raiseAgain(const automation::ErrorState& error);

// The default source of errors the service raises without a source of its own.
inline constexpr const char* kDefaultSource = "QelSvrmgr";

}  // namespace Sorvin123
