#pragma once
// The server's language: the service keeps its messages in Simplified
// Chinese, which is also the key the host's text loader ("D8AdeZiduza.Loader",
// resource file "J8Base") finds the translation under. The language is read
// once per thread from the host's language service ("QelLangInfo.LangInfo");
// each thread keeps one loader.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Object.h"

namespace Sorvin123 {

// The text in the current language; never fails (any failure gives the text
// back as it came). A pending error of the thread is kept.
std::string Translate(std::string_view text);
// The text in the named language ("chs", "en", "cht"; empty: the current one).
std::string TranslateTo(std::string_view text, std::string_view languageCode);

// 1 "chs", 2 "en", 3 "cht": read once per thread, then kept.
int32_t CurrentLanguageNumber();
// Asks the host's language service; 1 when it cannot tell.
int32_t ReadLanguageNumber();
std::string CurrentLanguageCode();
// The thread's loader with "LanguageID" set (empty code: the current language).
automation::ObjectPtr GetResLoader(std::string_view languageCode);

// Forgets the thread's language and loader (tests that switch the language).
void resetLanguageState();

}  // namespace Sorvin123
