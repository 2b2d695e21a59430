#pragma once
// The computer's own IPv4 address, as the operation logs record it: the
// address of the first interface that is up and is not a loopback, in
// dotted decimal ("192.168.1.20"); the empty text when there is none.
// Asking the system for its interfaces costs more than writing the log row
// that wants the address, so the answer is kept for ten seconds: an address
// that changes reaches the logs that much later.
#include <string>

namespace sys {

std::string localIPv4Address();

}  // namespace sys
