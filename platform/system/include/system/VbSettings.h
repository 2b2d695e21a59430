#pragma once
// VB's GetSetting, SaveSetting, DeleteSetting and GetAllSettings over the
// settings store: application, section and key live under
// "HKCU\Software\VB and VBA Program Settings\<application>\<section>".
// An empty application, section or key raises error 5, as VB does.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sys {

std::string vbSettingsKey(std::string_view application, std::string_view section);

// The stored text, or `fallback` when nothing is stored.
std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view fallback = {});
void SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                 std::string_view setting);
// Without a key: the whole section; without a section: the whole
// application. Error 5 when there is nothing to delete, as VB raises.
void DeleteSetting(std::string_view application, std::string_view section = {}, std::string_view key = {});
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view application, std::string_view section);

}  // namespace sys
