/*
 * Turns message keys into texts of the wanted language through the host's loader object.
 * LoadResString looks up a plain key and hands a joined one to LoadCompositeResString, which calls
 * back for the pieces that need a lookup. Both work with one loader per thread.
 */
#include "LanguageTexts.h"

#include "automation/Error.h"
#include "host/ProxyGlobal.h"
#include "vb/Strings.h"

namespace QelMHookBill {
namespace {

constexpr std::string_view kComposite = "^|^";
constexpr std::string_view kLookup = "~$~";

thread_local automation::ObjectPtr t_loader;
thread_local int t_creations = 0;

std::string upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

automation::ObjectPtr makeLoader() {
    ++t_creations;
    return host::ProxyGlobal::instance()->createInstance("D8ADEZIDUZA.Loader");
}

automation::ObjectPtr loaderFor(const std::string& language) {
    if (!t_loader) t_loader = makeLoader();
    // The comparison ignores case for a to z. A new loader is tested as well, so the first call on
    // a thread makes two loaders if the default language is not the wanted one.
    if (upper(t_loader->get("LanguageID").toString()) != upper(language)) {
        t_loader->call("Unload");
        t_loader.reset();
        t_loader = makeLoader();
        t_loader->let("LanguageID", automation::Variant(language));
        t_loader->let("ResFileBaseName", automation::Variant("D8UVIRIVAR"));
    }
    return t_loader;
}

}  // namespace

std::string LoadResString(const std::string& key, const std::string& language) {
    // Saved because the loader calls may change it; a handler can thus translate its message
    // without losing the error it reports.
    const auto pending = automation::Err().save();
    std::string result;
    const std::string k = trimmed(key);
    try {
        if (k.find(kComposite) == std::string::npos) {
            automation::Variant arg(k);
            result = loaderFor(language)->call("LoadString", automation::byRef(arg)).toString();
        } else {
            result = LoadCompositeResString(k, language);
        }
    } catch (const automation::AutomationError&) {
        // The key goes back as it came, with the blanks that the lookup trimmed.
        result = key;
    }
    automation::Err().restore(pending);
    return result;
}

std::string LoadCompositeResString(const std::string& key, const std::string& language) {
    std::string result;
    size_t start = 0;
    while (true) {
        auto at = key.find(kComposite, start);
        std::string piece = key.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (piece.starts_with(kLookup)) result += LoadResString(piece.substr(kLookup.size()), language);
        else result += piece;
        // The last piece has no mark behind it, so the loop ends only after adding it.
        if (at == std::string::npos) break;
        start = at + kComposite.size();
    }
    return result;
}

int loaderCreationsOnThisThread() { return t_creations; }

}  // namespace QelMHookBill
