/*
 * Reads members of a zip archive through minizip, on one handle kept as a void pointer and cast
 * back at each use. openMember makes a member the current one, readSome inflates its next bytes
 * and closeMember ends it; read runs them in that order to return a member whole. Failures met
 * while reading or closing go through damaged(), which names the member openMember noted last.
 */
#include "ZipArchive.h"

#include <unzip.h>

#include <algorithm>

#include "workbook/Workbook.h"

namespace workbook {

ZipArchive::ZipArchive(const std::filesystem::path& file) : zip_(unzOpen64(file.string().c_str())), file_(file) {
    if (!zip_) throw WorkbookError(file.string() + " is not a workbook file (no zip archive)");
}

ZipArchive::~ZipArchive() { unzClose(static_cast<unzFile>(zip_)); }

std::optional<std::string> ZipArchive::read(const std::string& name) {
    if (!openMember(name)) return std::nullopt;
    // Read straight into the text, sized by what the archive says the part
    // holds (at most 32 MB at first, whatever a damaged file claims); a part
    // that holds more still reads whole.
    unz_file_info64 info{};
    std::string bytes;
    if (unzGetCurrentFileInfo64(static_cast<unzFile>(zip_), &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
        bytes.resize(static_cast<std::size_t>(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T{1} << 25)));
    std::size_t got = 0;
    for (;;) {
        // The text is full: a piece on the stack finds out whether the member ends here, without
        // growing the text first. After the append the text is full again, so a longer member goes
        // on in steps of up to 64 KB.
        if (got == bytes.size()) {
            char more[65536];
            const std::size_t n = readSome(more, sizeof more);
            if (n == 0) break;
            bytes.append(more, n);
            got += n;
        } else {
            const std::size_t n = readSome(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
    }
    // Cuts off the zeros left over when the member held less than was declared.
    bytes.resize(got);
    closeMember();
    return bytes;
}

bool ZipArchive::openMember(const std::string& name) {
    auto zip = static_cast<unzFile>(zip_);
    if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK) return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK) throw WorkbookError("cannot read " + name + " in " + file_.string());
    member_ = name;
    return true;
}

std::size_t ZipArchive::readSome(char* into, std::size_t room) {
    const int n = unzReadCurrentFile(static_cast<unzFile>(zip_), into,
                                     static_cast<unsigned>(std::min<std::size_t>(room, 1u << 30)));
    if (n < 0) damaged();
    return static_cast<std::size_t>(n);
}

void ZipArchive::closeMember() {
    if (unzCloseCurrentFile(static_cast<unzFile>(zip_)) != UNZ_OK) damaged();
}

void ZipArchive::damaged() const { throw WorkbookError(member_ + " in " + file_.string() + " is damaged"); }

}  // namespace workbook
