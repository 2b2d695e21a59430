#include "workbook/Reading.h"

#include <fstream>

#include "XlsxReader.h"

namespace workbook {

Workbook readFirstSheet(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WorkbookError("cannot open " + file.string());
    char magic[4] = {};
    in.read(magic, sizeof magic);
    // A zip archive begins "PK\3\4"; the older binary form is a compound file (D0 CF 11 E0).
    if (in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K') return readXlsxFirstSheet(file);
    if (in.gcount() == 4 && static_cast<unsigned char>(magic[0]) == 0xD0 &&
        static_cast<unsigned char>(magic[1]) == 0xCF)
        return readXlsFirstSheet(file);
    throw WorkbookError(file.string() + " is not a workbook (.xlsx or .xls)");
}

}  // namespace workbook
