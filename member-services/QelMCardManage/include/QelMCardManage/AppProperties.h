#pragma once
// Readers of the host's process-wide property bag (the system's module
// QelPublic): the shop's role and branch. The bag is borrowed, never kept.
// When the host has published no bag for the process every reader fails with
// error 91 (object not set), to the caller.
#include <cstdint>
#include <string>

#include "automation/Variant.h"

namespace QelMCardManage {

// The bag's value of the key; when absent the default, or Empty when the
// default is left out (Missing).
automation::Variant GetAppProperty(const std::string& key,
                                   const automation::Variant& defaultValue = automation::Variant::missing());

// "ISBranch": this installation is a branch shop (False when absent).
bool IsBranch();
// "SVCardShareType": stored-value cards are shared with head office (False when absent).
bool IsCardShareType();
// A branch that shares stored-value cards with head office (IsBranch and
// IsCardShareType): the shop whose cards head office's copies are.
bool SharesCardsWithHeadOffice();
// "BranchNum": the branch's number ("" when absent).
std::string GetBranchNum();
// "BranchID": the branch's id, the text's number rounded to a whole number (0 when absent or empty).
int32_t GetBranchID();

}  // namespace QelMCardManage
