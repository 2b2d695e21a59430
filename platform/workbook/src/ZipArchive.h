#pragma once
// The members of a zip archive (an .xlsx file), read by name: whole, or
// piece by piece (a sheet of many thousand rows is never held whole).
//
//     if (zip.openMember("xl/worksheets/sheet1.xml")) {
//         while (std::size_t got = zip.readSome(buffer, sizeof buffer)) ...
//         zip.closeMember();   // checks the member's checksum
//     }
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

    // Opens the member to be read piece by piece; false when the archive
    // has no such member. Throws WorkbookError when it cannot be read.
    bool openMember(const std::string& name);
    // Up to `room` more bytes of the open member; 0 at its end. Throws
    // WorkbookError when the member is damaged.
    std::size_t readSome(char* into, std::size_t room);
    // Closes the member read to its end; throws WorkbookError when its bytes
    // do not add up to the checksum the archive holds for them.
    void closeMember();

private:
    [[noreturn]] void damaged() const;
    void* zip_;
    std::filesystem::path file_;
    std::string member_;  // the member open
};

}  // namespace workbook
