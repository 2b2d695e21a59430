#pragma once
// The message of a name search that found nothing: the template with "%1"
// replaced by the searched text, in a message box with the information
// icon, one OK button and the title "沃朗提示".
#include <string_view>

namespace glnamelist {

void tellNothingFound(std::string_view messageTemplate, std::string_view searched);

}  // namespace glnamelist
