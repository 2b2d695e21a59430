/*
 * Finds the user's language and translates texts and forms through automation objects created by
 * name. The language code and both loaders are kept in one process-wide state, filled on first use
 * and emptied by resetLanguage. Simplified Chinese is the language the texts are written in, so it
 * needs no loader. Automation errors raised by the services are absorbed: a text then stays as it
 * was, and the form functions return the error's description.
 */
#include "ZarVBF/Language.h"
#include "KeepCallersError.h"

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/SafeArray.h"

namespace ZarVBF {

using automation::ObjectPtr;
using automation::Variant;

namespace {

constexpr const char* LanguageService = "ZarLangInfo.LangInfo";
constexpr const char* StringLoader = "D8AdeZiduza.Loader";
constexpr const char* FormLoader = "ZarFrmRes.FrmResLoader";
constexpr const char* ResourceBaseName = "J8Base";

struct LanguageState {
    int32_t code = 0;  // 0 until first needed
    ObjectPtr stringLoader;
    ObjectPtr formLoader;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

// One loader serves every language, so LanguageID is set again on each call; an empty id means the
// current language.
ObjectPtr resLoader(std::string_view languageId) {
    auto& s = state();
    if (!s.stringLoader) {
        ObjectPtr loader = automation::CreateObject(StringLoader);
        loader->let("ResDirectory", Variant(""));
        loader->let("ResFileBaseName", Variant(ResourceBaseName));
        // Stored only after both properties are set, so a loader whose setup failed is not kept
        // and the next call tries again.
        s.stringLoader = loader;
    }
    s.stringLoader->let("LanguageID", Variant(languageId.empty() ? languageName() : std::string(languageId)));
    return s.stringLoader;
}

ObjectPtr formResLoader() {
    auto& s = state();
    if (!s.formLoader) s.formLoader = automation::CreateObject(FormLoader);
    return s.formLoader;
}

std::string translateText(std::string_view text, std::string_view languageId) {
    // Translating must not disturb the error a handler is about to report.
    KeepCallersError keep;

    // An explicit language decides alone, whatever the current language is.
    if (languageId.empty() ? languageCode() == LanguageSimplifiedChinese : automation::iequals(languageId, "chs"))
        return std::string(text);
    // The lookup key has no outer spaces; they are counted and put back. For "  abc " lead is 2,
    // trail is 6 - 1 - 4 = 1 and the key is "abc".
    size_t lead = text.find_first_not_of(' ');
    if (lead == std::string_view::npos) return std::string(text);
    size_t trail = text.size() - 1 - text.find_last_not_of(' ');
    std::string_view key = text.substr(lead, text.size() - lead - trail);
    try {
        std::string loaded = resLoader(languageId)->call("LoadString", Variant(key)).toString();
        // A loader that knows no translation may answer with nothing: the
        // text then stays as written rather than vanish.
        if (loaded.empty()) return std::string(text);
        return std::string(lead, ' ') + loaded + std::string(trail, ' ');
    } catch (const automation::AutomationError&) {
        return std::string(text);
    }
}

}  // namespace

// Asks the service anew on each call; languageCode keeps the answer. The names are compared with
// case, and any other name counts as Simplified Chinese.
int32_t getLanguageCode() {
    KeepCallersError keep;
    try {
        std::string name = automation::CreateObject(LanguageService)->get("CurrentLanguage").toString();
        if (name == "cht") return LanguageTraditionalChinese;
        if (name == "en") return LanguageEnglish;
    } catch (const automation::AutomationError&) {
        // No language service: Simplified Chinese.
        automation::DropError(automation::Dropped::Probe);
    }
    return LanguageSimplifiedChinese;
}

int32_t languageCode() {
    auto& s = state();
    // The fallback after a failed query is kept as well, until resetLanguage.
    if (s.code == 0) s.code = getLanguageCode();
    return s.code;
}

std::string languageName() {
    switch (languageCode()) {
        case LanguageEnglish: return "en";
        case LanguageTraditionalChinese: return "cht";
        default: return "chs";
    }
}

std::string translate(std::string_view text) { return translateText(text, {}); }

std::string translateTo(std::string_view text, std::string_view languageId) { return translateText(text, languageId); }

// Returns the loaded texts, one per line with CR LF after each, whether the loader answers with an
// array or a collection. Any other answer gives "", and on an error the result is its description,
// so callers cannot tell the two apart by type.
std::string loadFormTexts(automation::Object& form, const Variant& extra) {
    KeepCallersError keep;
    try {
        Variant texts = formResLoader()->call("LoadFrmResStrings", Variant(form.shared_from_this()),
                                              Variant(languageName()), Variant(""), Variant(ResourceBaseName), extra);
        std::string joined;
        if (texts.isArray()) {
            const auto& list = *texts.arr();
            // The upper bound is itself a valid index, hence "<=".
            for (int32_t i = list.lbound(); i <= list.ubound(); ++i) joined += list.at(i).toString() + "\r\n";
        } else if (texts.isObject() && !texts.isNothing()) {
            // A collection object: Count and Item counted from 1.
            automation::Object& list = automation::objectOf(texts);
            int32_t n = list.get("Count").toLong();
            for (int32_t i = 1; i <= n; ++i) joined += list.get("Item", i).toString() + "\r\n";
        }
        return joined;
    } catch (const automation::AutomationError& e) {
        return e.description();
    }
}

std::string setFormFont(automation::Object& form) {
    KeepCallersError keep;
    try {
        return formResLoader()
            ->call("SetFrmFont", Variant(form.shared_from_this()), Variant(languageName()))
            .toString();
    } catch (const automation::AutomationError& e) {
        return e.description();
    }
}

// Drops both loaders too, so the next use creates them again.
void resetLanguage() { state() = LanguageState{}; }

}  // namespace ZarVBF
