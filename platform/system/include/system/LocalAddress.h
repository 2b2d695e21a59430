#pragma once
// The computer's own IPv4 address, as the operation logs record it: the
// address of the first interface that is up and is not a loopback, in
// dotted decimal ("192.168.1.20"); the empty text when there is none.
#include <string>

namespace sys {

std::string localIPv4Address();

}  // namespace sys
