#pragma once
// Error numbers of the host services beyond the runtime's own.
#include <cstdint>

namespace host::errors {

// The login names no user of the account set, or the user is forbidden.
constexpr int32_t LoginFailed = static_cast<int32_t>(0x80040E4D);

}  // namespace host::errors
