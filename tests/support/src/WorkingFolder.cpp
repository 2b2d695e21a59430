#include "testsupport/WorkingFolder.h"

#include <system_error>

namespace testsupport {

WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
    // (The folder it worked in before may be gone: the process stays where it is.)
    std::error_code gone;
    std::filesystem::current_path(before_, gone);
}

}  // namespace testsupport
