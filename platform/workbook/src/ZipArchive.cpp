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
    auto zip = static_cast<unzFile>(zip_);
    if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK) return std::nullopt;
    if (unzOpenCurrentFile(zip) != UNZ_OK) throw WorkbookError("cannot read " + name + " in " + file_.string());
    // Read straight into the text, sized by what the archive says the part
    // holds (at most 32 MB at first, whatever a damaged file claims); a part
    // that holds more still reads whole.
    unz_file_info64 info{};
    std::string bytes;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
        bytes.resize(static_cast<std::size_t>(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T{1} << 25)));
    std::size_t got = 0;
    int n = 0;
    for (;;) {
        if (got == bytes.size()) {
            char more[65536];
            n = unzReadCurrentFile(zip, more, sizeof more);
            if (n <= 0) break;
            bytes.append(more, static_cast<std::size_t>(n));
        } else {
            n = unzReadCurrentFile(zip, bytes.data() + got,
                                   static_cast<unsigned>(std::min<std::size_t>(bytes.size() - got, 1u << 30)));
            if (n <= 0) break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    int closed = unzCloseCurrentFile(zip);
    if (n < 0 || closed != UNZ_OK) throw WorkbookError(name + " in " + file_.string() + " is damaged");
    return bytes;
}

}  // namespace workbook
