#pragma once
// The user's language and the translation of ZarVBF's texts. Every text the
// library shows is written in Simplified Chinese, which is also the key of
// its translation. The language comes from the host's language service
// ("ZarLangInfo.LangInfo"), asked once per process; single texts are
// translated by the host's resource-string loader ("D8AdeZiduza.Loader"),
// form captions and fonts by its form-resource loader
// ("ZarFrmRes.FrmResLoader"). Nothing here raises: without a language
// service the language is Simplified Chinese, without a loader texts stay
// as written.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ZarVBF {

// Language codes.
constexpr int32_t LanguageSimplifiedChinese = 1;
constexpr int32_t LanguageEnglish = 2;
constexpr int32_t LanguageTraditionalChinese = 3;

// Asks the language service now: "cht" 3, "en" 2, anything else (or no
// service) 1.
int32_t getLanguageCode();
// The process's language: asked once, then remembered.
int32_t languageCode();
// "chs", "en" or "cht".
std::string languageName();

// Into the current language.
std::string translate(std::string_view text);
// Into the language given ("chs", "cht", "en"); an empty id means the
// current language. Blanks around the text survive, and an error pending in
// Err() is still there afterwards.
std::string translateTo(std::string_view text, std::string_view languageId);

// Has the form-resource loader set the form's texts for the current
// language; the texts it reports, one per line, or the error's description.
std::string loadFormTexts(automation::Object& form, const automation::Variant& extra = automation::Variant::nothing());
// Has the form-resource loader set the form's fonts; its answer or the
// error's description.
std::string setFormFont(automation::Object& form);

// Forgets the language and the loaders, so that the next use asks the host
// again (tests; a host that switched its language service).
void resetLanguage();

}  // namespace ZarVBF
