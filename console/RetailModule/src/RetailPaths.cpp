/*
 * Builds the edition's settings key and the install folders. The edition comes from the property
 * bag, its name completes the registry key, and that key's "Path" value gives the edition folder,
 * while the other folders come from the environment.
 */
#include "RetailModule/RetailPaths.h"

#include <cstdlib>
#include <variant>

#include "RetailModule/AppProperties.h"
#include "automation/Error.h"
#include "system/SettingsStore.h"
#include "vb/Strings.h"

namespace RetailModule {

namespace {

constexpr const char* RetailKey = "SOFTWARE\\Tessary\\Retail\\";

std::string environmentOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v ? std::string(v) : std::string(fallback);
}

}  // namespace

std::string readMachineRegValue(std::string_view keyPath, std::string_view valueName) {
    try {
        auto value = sys::SettingsStore::current().value("HKLM\\" + std::string(keyPath), valueName);
        if (!value || !std::holds_alternative<std::string>(*value)) return {};
        return vb::Trim(std::get<std::string>(*value));
    } catch (const automation::AutomationError&) {
        // An unreadable store reads as a missing value, as a missing key does.
        return {};
    }
}

std::string editionKeyName(int32_t appType, bool rt) {
    switch (appType) {
        case 1: return EditionKeyStandard;
        case 2: return EditionKeyProfessional;
        case 4: return rt ? EditionKeyEnterpriseRT : EditionKeyEnterprise;
        default: return EditionKeyOther;
    }
}

std::string getRetailRegKey() {
    int32_t appType = getAppType();
    // ISRT is looked up only for type 4, since the other editions ignore it.
    return std::string(RetailKey) + editionKeyName(appType, appType == 4 && isRT());
}

std::string getRetailPath(int32_t kind) {
    switch (kind) {
        case 1:
            return joinWindowsPath(environmentOr("CommonProgramFiles", "C:\\Program Files\\Common Files"), "Tessary\\");
        case 2:
            return joinWindowsPath(environmentOr("ProgramFiles", "C:\\Program Files"),
                                   "Tessary\\Qel\\Retail\\Common\\");
        // The key is built outside the reader's try block, so a missing bag raises here while a
        // missing value does not.
        case 3: return readMachineRegValue(getRetailRegKey(), "Path") + "\\";
        default: return {};
    }
}

std::string joinWindowsPath(std::string_view folder, std::string_view file) {
    // Only the separators at the joint go; a trailing one on the file part stays, which the
    // folders of kinds 1 and 2 rely on for their final "\".
    auto isSep = [](char c) { return c == '\\' || c == '/'; };
    while (!folder.empty() && isSep(folder.back())) folder.remove_suffix(1);
    while (!file.empty() && isSep(file.front())) file.remove_prefix(1);
    return std::string(folder) + "\\" + std::string(file);
}

}  // namespace RetailModule
