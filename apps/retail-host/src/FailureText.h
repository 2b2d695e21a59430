#pragma once
// A failure as the user reads it: what did not happen (the caller's
// sentence, already in the user's language), why, in the user's language
// (the host's table of causes, host/FailureCauses.h), and the engine's error
// number and text as the detail line.
//
//   retail-host: 没有打开门店。
//     数据库出错。
//     详细信息: -2147467259 database disk image is malformed
//
// The detail keeps the engine's lines and tabs as a terminal lays them out.
#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "automation/Error.h"
#include "ui/Label.h"

namespace retailhost {

std::string failureText(const std::string& what, const std::exception& error);
// The reason and the detail of an error a component caught, when its kind
// has a reason of its own (a server that cannot be reached); nothing
// otherwise. What the host's notice service shows for such an error.
std::optional<std::string> knownFailureText(const automation::ErrorState& error);

// A window's message line shows `text` (an outcome, or a failure in the one
// wording of failures, host::toldFailure), and the record of what the clerk
// was told notes it.
void showOnMessageLine(ui::Label& line, const std::string& text);
// A command's line of outcome at the terminal (`sync` and the start's send
// to head office), written on `out` and noted as told on the command line.
void sayOnCommandLine(std::ostream& out, const std::string& text);

// An error of the host program whose text is already in the user's language.
class HostFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace retailhost
