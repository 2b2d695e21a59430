/*
 * Translates the service's Simplified Chinese messages by using the trimmed text itself as the
 * lookup key in a text loader. The language number and the loader are made on first use and kept
 * per thread, so threads share neither. Automation errors on the way are swallowed and the
 * original text comes back, with the caller's pending error restored.
 */
#include "Language.h"

#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "automation/Variant.h"

namespace Sorvin123 {
namespace {

// 0 means not read yet; ReadLanguageNumber answers 1 to 3, so a language once read is not asked
// for again until the state is reset.
thread_local int32_t languageNumber = 0;
thread_local automation::ObjectPtr loader;

// Puts the thread's pending error back when the translation ends.
class KeepPendingError {
public:
    KeepPendingError() : saved_(automation::Err().save()) {}
    ~KeepPendingError() {
        // Needed because the lookup clears the thread's error when it fails, which would wipe out
        // the one the caller is about to report.
        if (saved_.number != 0) automation::Err().restore(saved_);
    }

private:
    automation::ErrorState saved_;
};

std::string translateText(std::string_view text, std::string_view languageCode) {
    KeepPendingError keep;
    // Chinese text is its own key, so no loader is created for it.
    if ((languageCode.empty() && CurrentLanguageNumber() == 1) || languageCode == "chs") return std::string(text);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string(text);
    size_t last = text.find_last_not_of(' ');
    std::string_view trimmed = text.substr(first, last - first + 1);
    try {
        automation::Variant answer = GetResLoader(languageCode)->call("LoadString", std::string(trimmed));
        if (!answer.isString()) return std::string(text);
        // Puts back the outer spaces that were cut off for the lookup. For "  abc " (size 6) first
        // is 2 and last is 4, which gives two spaces, the answer, and 6 - 4 - 1 = 1 space.
        return std::string(first, ' ') + answer.str() + std::string(text.size() - last - 1, ' ');
    } catch (const automation::AutomationError&) {
        automation::Err().clear();
        return std::string(text);
    }
}

}  // namespace

int32_t CurrentLanguageNumber() {
    if (languageNumber == 0) languageNumber = ReadLanguageNumber();
    return languageNumber;
}

int32_t ReadLanguageNumber() {
    std::string language;
    try {
        language = automation::CreateObject("QelLangInfo.LangInfo")->get("CurrentLanguage").toString();
    } catch (const automation::AutomationError&) {
        // No language service: Simplified Chinese.
        automation::DropError(automation::Dropped::Probe);
    }
    // Any other answer, including the empty text left by a failed call, counts as 1.
    if (language == "cht") return 3;
    if (language == "en") return 2;
    return 1;
}

std::string CurrentLanguageCode() {
    switch (CurrentLanguageNumber()) {
        case 2: return "en";
        case 3: return "cht";
        default: return "chs";
    }
}

automation::ObjectPtr GetResLoader(std::string_view languageCode) {
    if (!loader) {
        auto created = automation::CreateObject("D8AdeZiduza.Loader");
        created->let("ResDirectory", automation::Variant(""));
        created->let("ResFileBaseName", automation::Variant("J8Base"));
        // Kept only after both properties are set, so a failure above leaves the thread without a
        // loader and the next call starts over.
        loader = std::move(created);
    }
    // Set on every call, since the shared loader may still carry the language of an earlier
    // TranslateTo.
    loader->let("LanguageID",
                automation::Variant(languageCode.empty() ? CurrentLanguageCode() : std::string(languageCode)));
    return loader;
}

std::string Translate(std::string_view text) { return translateText(text, {}); }

std::string TranslateTo(std::string_view text, std::string_view languageCode) {
    return translateText(text, languageCode);
}

void resetLanguageState() {
    languageNumber = 0;
    loader.reset();
}

}  // namespace Sorvin123
