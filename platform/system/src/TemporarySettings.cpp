/*
 * Gives its holder a fresh settings folder, names a file in it through RETAIL_SETTINGS_FILE, and
 * undoes both at the end.
 */
#include "system/TemporarySettings.h"

#include <cstdlib>
#include <stdexcept>

namespace sys {

TemporarySettings::TemporarySettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "retail-settings-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in pattern.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary settings folder");
    folder_ = pattern;
    file_ = folder_ / "settings";
    if (const char* p = std::getenv("RETAIL_SETTINGS_FILE")) previous_ = p;
    ::setenv("RETAIL_SETTINGS_FILE", file_.c_str(), 1);
}

TemporarySettings::~TemporarySettings() {
    if (previous_) ::setenv("RETAIL_SETTINGS_FILE", previous_->c_str(), 1);
    else ::unsetenv("RETAIL_SETTINGS_FILE");
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace sys
