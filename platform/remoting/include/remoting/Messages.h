#pragma once
// The conversation between a client proxy and the object server: the
// client's first request creates the one object the connection serves,
// every later request calls one of its members; each request has one reply.
#include <cstdint>
#include <string>
#include <vector>

#include "automation/Error.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace remoting {

inline constexpr const char* kProtocol = "retail-remoting/1";

struct Request {
    enum class Kind : uint8_t { Create = 1, Call = 2 };
    Kind kind = Kind::Call;
    std::string progId;  // Create
    std::string member;  // Call; empty for the default member
    automation::CallType callType = automation::CallType::Method;
    std::vector<automation::Variant> args;
};

struct Reply {
    bool ok = true;
    automation::Variant result;
    std::vector<automation::Variant> args;  // after the call: by-reference results
    automation::ErrorState error;
};

std::string encodeRequest(const Request& request);
Request decodeRequest(std::string_view bytes);
std::string encodeReply(const Reply& reply);
Reply decodeReply(std::string_view bytes);

}  // namespace remoting
