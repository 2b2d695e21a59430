/*
 * Follows the kernel's link to the running executable; when that fails, both path and folder come
 * back empty.
 */
#include "ProgramPaths.h"

namespace QelCloudClient {

std::filesystem::path ownExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::filesystem::path ownFolder() { return ownExecutable().parent_path(); }

}  // namespace QelCloudClient
