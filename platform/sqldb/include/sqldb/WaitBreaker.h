#pragma once
// What ends a wait for another writer before its time, for every connection
// of the process: a stop the program was asked for (an interrupt) does not
// wait the lock wait out first. The layer above names the question once; a
// wait on a file asks it between two of its sleeps, a wait for a server's
// answer at each of its looks (cancelling the statement on the server), and,
// answered yes, either ends as a wait that ran out does (ErrorCode::Busy).
//
//     sqldb::setWaitBreaker([]() noexcept { return stopWasAsked(); });
namespace sqldb {

using WaitBreaker = bool (*)() noexcept;

void setWaitBreaker(WaitBreaker breaker) noexcept;
// Whether the breaker, where one is named, answers yes.
bool waitBroken() noexcept;

}  // namespace sqldb
