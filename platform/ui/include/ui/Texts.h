#pragma once
// The runtime's own words to a person at the terminal (a dialog's prompt,
// a form's help, the end of input) in the user's language. They are written
// in Simplified Chinese, the default language; a program that speaks others
// installs the translation of its texts when it starts (the host's texts,
// where platform/ui/resources/ui.<language>.txt joins them).
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ui {

using TextTranslator = std::function<std::string(std::string_view)>;
// Empty: the texts as written.
void setTextTranslator(TextTranslator translator);
// `chinese` in the user's language, each "{}" in it replaced by the next of
// `values` (which are not translated).
std::string uiText(std::string_view chinese, std::initializer_list<std::string> values = {});

}  // namespace ui
