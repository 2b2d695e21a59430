#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.
// Short on purpose: Unix-domain socket paths must stay under 108 bytes.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace QelCloudClient::tests {

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = "/tmp/qcc-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace QelCloudClient::tests
