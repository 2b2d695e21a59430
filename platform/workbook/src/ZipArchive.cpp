#include "ZipArchive.h"

#include <unzip.h>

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
    std::string bytes;
    char buffer[65536];
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    int closed = unzCloseCurrentFile(zip);
    if (n < 0 || closed != UNZ_OK) throw WorkbookError(name + " in " + file_.string() + " is damaged");
    return bytes;
}

}  // namespace workbook
