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

// A failure as the person reads it, from the one wording of failures a
// program installs when it starts (host::toldFailure): its cause in the
// user's language ("磁盘已满……") or the program's own sentence, the engine's
// words only as the detail below it. Without one installed (the runtime's
// own tests), the error's description. The terminal tells what a command
// met by it.
using FailureWording = std::function<std::string(const automation::ErrorState& error)>;
void setFailureWording(FailureWording wording);
std::string failureWording(const automation::ErrorState& error);

}  // namespace ui
