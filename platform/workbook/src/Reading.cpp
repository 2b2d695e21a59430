#include "workbook/Reading.h"

#include <fstream>

#include "XlsxReader.h"

namespace workbook {

namespace {

enum class WorkbookForm { Xlsx, Xls };

WorkbookForm workbookFormOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WorkbookError("cannot open " + file.string());
    char magic[4] = {};
    in.read(magic, sizeof magic);
    // A zip archive begins "PK\3\4"; the older binary form is a compound file (D0 CF 11 E0).
    if (in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K') return WorkbookForm::Xlsx;
    if (in.gcount() == 4 && static_cast<unsigned char>(magic[0]) == 0xD0 &&
        static_cast<unsigned char>(magic[1]) == 0xCF)
        return WorkbookForm::Xls;
    throw WorkbookError(file.string() + " is not a workbook (.xlsx or .xls)");
}

}  // namespace

Workbook readFirstSheet(const std::filesystem::path& file) {
    return workbookFormOf(file) == WorkbookForm::Xlsx ? readXlsxFirstSheet(file) : readXlsFirstSheet(file);
}

std::optional<Workbook> readFirstSheetRows(const std::filesystem::path& file, const RowReader& eachRow) {
    if (workbookFormOf(file) == WorkbookForm::Xlsx) return readXlsxFirstSheetRows(file, &eachRow);
    // The older binary form is read whole by its library; its rows are handed over from that.
    Workbook book = readXlsFirstSheet(file);
    Worksheet& sheet = book.sheet(0);
    for (int row = 1, last = sheet.lastRow(); row <= last; ++row) {
        eachRow(sheet.row(row), row);
        sheet.clearRow(row);
    }
    return book;
}

}  // namespace workbook
