#pragma once
// A failure as the user reads it: what did not happen (the caller's
// sentence, already in the user's language), why, in the user's language,
// and the engine's error number and text as the detail line.
//
//   retail-host: 没有打开门店。
//     数据库出错。
//     详细信息: -2147467259 database disk image is malformed
#include <exception>
#include <stdexcept>
#include <string>

namespace retailhost {

std::string failureText(const std::string& what, const std::exception& error);

// An error of the host program whose text is already in the user's language.
class HostFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace retailhost
