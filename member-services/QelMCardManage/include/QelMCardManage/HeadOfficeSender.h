#pragma once
// Sends the changes a branch sharing cards keeps for head office (see
// HeadOfficeQueue.h), oldest first, each at most once: head office applies a
// change in one transaction together with its operation identifier, and a
// change leaves the queue only once head office has that identifier.
//
//   auto sent = QelMCardManage::SendHeadOfficeQueue();   // after the commit, never inside a unit
//   if (!sent.failure.empty()) ... sent.waiting ...      // told by the caller
#include <cstdint>
#include <string>

namespace QelMCardManage {

struct HeadOfficeSendResult {
    int32_t sent = 0;     // changes head office took now
    int32_t waiting = 0;  // changes still in the queue
    std::string failure;  // why the oldest of them did not go ("" when none waits)
};

// Sends what waits, oldest first, each at most once, and stops at the first
// change head office does not take: unreachable, or refusing it. The reason
// is kept with the change (FLastError) either way. Each change is taken
// once per call, so a call ends after the changes it found, whatever
// becomes of them. Shows nothing and raises nothing. While a unit of work of
// this process holds the account set's write transaction nothing is sent
// (what it queued is not the shop's until it commits). Away from a branch
// sharing cards nothing is sent.
HeadOfficeSendResult SendHeadOfficeQueue();

}  // namespace QelMCardManage
