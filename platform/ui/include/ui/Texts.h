#pragma once
// The runtime's own words to a person at the terminal (a dialog's prompt,
// a form's help, the end of input) in the user's language. They are written
// in Simplified Chinese, the default language; a program that speaks others
// installs the translation of its texts when it starts (the host's texts,
// where platform/ui/resources/ui.<language>.txt joins them).
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "automation/Error.h"

namespace ui {

using TextTranslator = std::function<std::string(std::string_view)>;
// Empty: the texts as written.
void setTextTranslator(TextTranslator translator);
// `chinese` in the user's language, each "{}" in it replaced by the next of
// `values` (which are not translated).
std::string uiText(std::string_view chinese, std::initializer_list<std::string> values = {});

// The cause of a failure in the user's language ("磁盘已满……"), from the
// table of causes a program installs when it starts; nothing for a failure
// of no known cause, or when no table is installed. The terminal and the
// error dialogs tell a failure by it, the error's own text as the detail.
using FailureCauses = std::function<std::optional<std::string>(const automation::ErrorState& error)>;
void setFailureCauses(FailureCauses causes);
std::optional<std::string> failureCause(const automation::ErrorState& error);

}  // namespace ui
