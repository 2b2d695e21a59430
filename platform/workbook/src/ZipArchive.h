#pragma once
// The members of a zip archive (an .xlsx file), read whole by name.
#include <filesystem>
#include <optional>
#include <string>

namespace workbook {

class ZipArchive {
public:
    // Throws WorkbookError when the file is not a zip archive.
    explicit ZipArchive(const std::filesystem::path& file);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The member's bytes; nothing when the archive has no such member.
    // Throws WorkbookError when the member cannot be read.
    std::optional<std::string> read(const std::string& name);

private:
    void* zip_;
    std::filesystem::path file_;
};

}  // namespace workbook
