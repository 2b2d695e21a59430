#pragma once
// A settings file whose text is no settings file (edited by hand, cut
// short): error 75 (path/file access) with the file, the line and what is
// wrong there, as the settings store raises it. The file is never
// overwritten; a caller that tells a person names the file.
#include <cstddef>
#include <filesystem>
#include <string>

#include "automation/Error.h"

namespace sys {

class DamagedSettingsFile : public automation::AutomationError {
public:
    DamagedSettingsFile(std::filesystem::path file, size_t line, const std::string& why);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace sys
