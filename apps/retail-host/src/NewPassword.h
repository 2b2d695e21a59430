#pragma once
// Asks for a user's new password twice, without echo; three tries. Nothing
// when the input ended or the tries were used up (said on the prompter's
// output); an empty password is never taken.
#include <optional>
#include <string>

#include "Prompter.h"

namespace retailhost {

std::optional<std::string> askForNewPassword(Prompter& prompter, const std::string& userName);

}  // namespace retailhost
