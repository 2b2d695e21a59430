/*
 * Chooses the language of the program's texts and translates them from tab-separated files.
 * currentLanguage takes the login's language, then the user's setting, then "chs"; translate hands
 * it to a ResourceLoader, which finds the folder and looks the text up in a table shared by the
 * process. Simplified Chinese texts serve as the keys, so that language needs no file. A text
 * without a translation comes back from translate unchanged, whereas loadString raises an error
 * for it.
 */
#include "host/Language.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "host/LoginProperties.h"
#include "host/ShareProps.h"
#include "system/SettingsStore.h"
#include "vb/Strings.h"

#ifndef HOST_RESOURCE_DIR
// The build may define this folder; it is the last one resourceDirectory falls back on.
#define HOST_RESOURCE_DIR ""
#endif

namespace host {
namespace {

// Lowers the case and lets through only the languages that have files: "EN" gives "en", while
// "chs" and unknown names give an empty string, which callers turn into "chs".
std::string known(std::string language) {
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language == "cht" || language == "en" ? language : std::string();
}

using Table = std::map<std::string, std::string>;

// Translation files read once per process and kept.
const Table& translations(const std::filesystem::path& file) {
    // The lock covers lookup and reading, so two threads cannot fill the same table. The returned
    // reference stays valid after unlocking, because map nodes do not move and entries are never
    // removed.
    static std::mutex mutex;
    static std::map<std::string, Table> cache;
    std::lock_guard lock(mutex);
    // The entry is made before the file is opened: a file that cannot be read leaves an empty
    // table, and it is not tried again in this process.
    auto [it, added] = cache.try_emplace(file.string());
    if (added) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // getline leaves the carriage return of files with Windows line ends; without this it
            // would become part of the translation.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.front() == '#') continue;
            auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0) continue;
            // The first tab separates key and translation; later tabs belong to the translation.
            // With a repeated key the first line wins, as emplace does not overwrite.
            it->second.emplace(line.substr(0, tab), line.substr(tab + 1));
        }
    }
    return it->second;
}

}  // namespace

std::string currentLanguage() {
    auto props = ShareProps::current(ShareProps::PropsString);
    if (props.isString() && !props.str().empty()) {
        // Every text a window translates asks: the login's language is read
        // again only when the login properties are another text.
        struct LastLogin {
            std::string props, language;
        };
        // One copy per thread, so it needs no lock.
        thread_local LastLogin last;
        if (last.props == props.str() && !last.language.empty()) return last.language;
        try {
            auto lang = known(LoginProperties::parse(props.str()).value(LoginProperties::Language));
            // A login that parses but names no known language settles on "chs" here; the setting
            // below is not asked.
            if (lang.empty()) lang = "chs";
            last = LastLogin{props.str(), lang};
            return lang;
        } catch (const automation::AutomationError&) {
            automation::DropError(
                automation::Dropped::Probe);  // unreadable login properties: the setting, else Simplified Chinese
        }
    }
    auto setting = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail", "Language");
    if (setting && std::holds_alternative<std::string>(*setting)) {
        // A setting of "chs" fails this test too and reaches the same result through the last
        // return.
        if (auto lang = known(std::get<std::string>(*setting)); !lang.empty()) return lang;
    }
    return "chs";
}

namespace {

std::string& programResourceDirectory() {
    static std::string directory;
    return directory;
}

}  // namespace

void setProgramResourceDirectory(std::string directory) { programResourceDirectory() = std::move(directory); }

// The first source that names a folder wins: environment variable, machine-wide setting, folder
// set by the program, folder from the build.
std::string resourceDirectory() {
    if (const char* d = std::getenv("RETAIL_RESOURCE_DIR"); d && *d) return d;
    auto setting = sys::SettingsStore::current().value("HKLM\\SOFTWARE\\Tessary\\Retail", "ResourceDir");
    if (setting && std::holds_alternative<std::string>(*setting) && !std::get<std::string>(*setting).empty())
        return std::get<std::string>(*setting);
    if (!programResourceDirectory().empty()) return programResourceDirectory();
    return HOST_RESOURCE_DIR;
}

// Looks up the text without its outer spaces and puts them back round the translation, so "  Key "
// finds the entry "Key" and keeps its two leading spaces and one trailing space. A text of spaces
// alone is returned at once.
std::string translate(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string(text);
    const size_t last = text.find_last_not_of(' ');
    ResourceLoader loader;
    loader.setLanguageID(currentLanguage());
    auto found = loader.find(std::string(text.substr(first, last - first + 1)));
    // An empty translation counts as none, so a window shows the original text and not a blank.
    if (!found || found->empty()) return std::string(text);
    return std::string(text.substr(0, first)) + *found + std::string(text.substr(last + 1));
}

std::string translate(std::string_view text, std::initializer_list<std::string> values) {
    // The values go in after the lookup, so the key in the file holds the placeholders and one
    // entry serves all values.
    return vb::fillPlaceholders(translate(text), values);
}

const automation::ClassInfo& LangInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LangInfo>(
        "LangInfo", [](auto& c) { c.property("CurrentLanguage", &LangInfo::currentLanguageMember); });
    return info;
}

std::optional<std::string> ResourceLoader::find(const std::string& key) {
    // Simplified Chinese texts are their own keys: no folder to look up.
    std::string language = known(language_).empty() ? "chs" : known(language_);
    if (language == "chs") return key;
    // A directory set on the loader itself takes precedence over the program-wide one.
    std::string dir = directory_.empty() ? resourceDirectory() : directory_;
    auto file = std::filesystem::path(dir) / (baseName_ + "." + language + ".txt");
    const Table& table = translations(file);
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string ResourceLoader::loadString(const std::string& key) {
    // Tests whether an entry exists, not its length, so an empty translation is returned here.
    if (auto text = find(key)) return *text;
    automation::raise(automation::err::InvalidCall, "D8AdeZiduza.Loader.LoadString",
                      "No " + language_ + " text for \"" + key + "\" in " + baseName_ + ".");
}

const automation::ClassInfo& ResourceLoader::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ResourceLoader>("Loader", [](auto& c) {
        c.property("ResDirectory", &ResourceLoader::resDirectory, &ResourceLoader::setResDirectory);
        c.property("ResFileBaseName", &ResourceLoader::resFileBaseName, &ResourceLoader::setResFileBaseName);
        c.property("LanguageID", &ResourceLoader::languageID, &ResourceLoader::setLanguageID);
        c.method("LoadString", &ResourceLoader::loadString);
        c.method("Unload", &ResourceLoader::unload);
    });
    return info;
}

void registerLanguageServices() {
    auto& registry = automation::Registry::instance();
    registry.addClass<LangInfo>("QelLangInfo.LangInfo", {"ZarLangInfo.LangInfo"});
    registry.addClass<ResourceLoader>("D8AdeZiduza.Loader");
}

}  // namespace host
