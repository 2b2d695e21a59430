/*
 * Keeps settings by application and section in the SettingsStore, with each application as a key
 * under HKCU and each section as a subkey. The calls build that key through vbSettingsKey and work
 * on the store that is current at that moment. An empty name that a call cannot do without raises
 * InvalidCall before the store is touched.
 */
#include "system/VbSettings.h"

#include "automation/Error.h"
#include "system/SettingsStore.h"

namespace sys {

namespace {
void require(std::string_view part) {
    if (part.empty()) automation::raise(automation::err::InvalidCall);
}
}  // namespace

// An empty section gives the application's own key, through which DeleteSetting drops the
// application as a whole.
std::string vbSettingsKey(std::string_view application, std::string_view section) {
    std::string key = "HKCU\\Software\\VB and VBA Program Settings\\" + std::string(application);
    if (!section.empty()) key += "\\" + std::string(section);
    return key;
}

std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view fallback) {
    require(application);
    require(section);
    require(key);
    return SettingsStore::current().text(vbSettingsKey(application, section), key).value_or(std::string(fallback));
}

void SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                 std::string_view setting) {
    require(application);
    require(section);
    require(key);
    SettingsStore::current().setValue(vbSettingsKey(application, section), key, std::string(setting));
}

void DeleteSetting(std::string_view application, std::string_view section, std::string_view key) {
    require(application);
    auto& store = SettingsStore::current();
    bool deleted;
    if (section.empty()) {
        // A key without a section names no value; it is refused rather than read as a wish to
        // delete everything.
        if (!key.empty()) automation::raise(automation::err::InvalidCall);
        deleted = store.deleteKey(vbSettingsKey(application, {}));
    } else if (key.empty()) {
        deleted = store.deleteKey(vbSettingsKey(application, section));
    } else {
        deleted = store.deleteValue(vbSettingsKey(application, section), key);
    }
    // Deleting what is not there is an error, while GetSetting quietly answers its fallback.
    if (!deleted) automation::raise(automation::err::InvalidCall);
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view application,
                                                                std::string_view section) {
    require(application);
    require(section);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [name, value] : SettingsStore::current().values(vbSettingsKey(application, section))) {
        // A value that is not text is a whole number, given out in decimal: 4 becomes "4".
        if (auto s = std::get_if<std::string>(&value)) out.emplace_back(name, *s);
        else out.emplace_back(name, std::to_string(std::get<int64_t>(value)));
    }
    return out;
}

}  // namespace sys
