#pragma once
// For tests that run part of themselves under a limit of its own, such as a
// disk that takes no more (limitFileSize), which must not reach the rest of
// the test program: the part runs in a forked copy of the test process and
// hands back a text.
//
//     std::string told = testsupport::inChildProcess([&] {
//         testsupport::limitFileSize(0);
//         try { check(); } catch (const std::exception& e) { return std::string(e.what()); }
//         return std::string("accepted");
//     });
//
// Connections the test process holds are the child's too: the part opens its
// own (a login is per process). The child ends when the part returns or
// throws (a throw answers "failed: " and what it says), never going back into
// the test program.
#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

std::string inChildProcess(const std::function<std::string()>& part);

// From now on, a file this process writes may grow to `bytes` at most: a
// write beyond fails as on a full disk instead of ending the process.
void limitFileSize(std::uintmax_t bytes);

// From now on, this process is refused what the rights of a file or folder
// refuse its user, the administrator too (who may otherwise write into a
// folder nobody may write into), as a clerk's process is.
void keepToFileRights();

}  // namespace testsupport
