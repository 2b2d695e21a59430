#pragma once
// For tests: points the settings store (RETAIL_SETTINGS_FILE) at a file in
// a fresh temporary folder for the life of the object, then puts the
// environment back and removes the folder.
#include <filesystem>
#include <optional>
#include <string>

namespace sys {

class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::optional<std::string> previous_;
};

}  // namespace sys
