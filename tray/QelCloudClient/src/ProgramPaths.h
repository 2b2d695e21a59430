#pragma once
// Where the running program lies.
#include <filesystem>

namespace QelCloudClient {

// The program's own executable file, with symbolic links resolved.
std::filesystem::path ownExecutable();
// Its folder.
std::filesystem::path ownFolder();

}  // namespace QelCloudClient
