#pragma once
// The text form of the settings file (described in SettingsStore.h).
#include <string>
#include <string_view>

#include "system/SettingsStore.h"

namespace sys::detail {

// Error 75 naming the file and line for text that is not a settings file.
SettingsStore::Content parseSettings(std::string_view text, const std::string& fileName);
std::string writeSettings(const SettingsStore::Content& content);

}  // namespace sys::detail
