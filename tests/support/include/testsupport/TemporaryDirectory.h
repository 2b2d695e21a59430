#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

// A fresh directory under the system's temporary folder, removed with all it
// holds when the object ends.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(std::string_view prefix = "retail-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    TemporaryDirectory(TemporaryDirectory&& other) noexcept;
    TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
