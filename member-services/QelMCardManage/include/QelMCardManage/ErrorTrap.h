#pragma once
// The error handlers of the member tiers: what VB's "On Error GoTo" gives a
// handler, and raising it again under the member's own source.
//
//     try {
//         ...
//     } catch (...) {
//         auto error = QelMCardManage::TrapError();
//         ds.setAbort();
//         QelMCardManage::RaiseAgain(error, "ZarMCardManage.MCMaintain.ExecuteSQL");
//     }
#include <string_view>

#include "automation/Error.h"

namespace QelMCardManage {

// The error in flight (to be called inside a catch block), with the number,
// source and description an automation error carries; database errors that
// reached here unconverted count as unspecified database errors. It becomes
// the thread's last error (Err). Exceptions that are no run-time errors (a
// failed test script, ended input) are thrown on unchanged.
automation::ErrorState TrapError();

// Raises the trapped error again with its number and description and the
// given source.
[[noreturn]] void RaiseAgain(const automation::ErrorState& error, std::string_view source);

}  // namespace QelMCardManage
