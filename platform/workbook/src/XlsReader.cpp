// The first sheet of an .xls file (the older binary workbook), through
// libfreexl: texts, numbers in the general format, dates as the library
// writes them.
#include <freexl.h>

#include "XlsxReader.h"
#include "workbook/NumberText.h"

namespace workbook {

// Copies the first sheet cell by cell into a new workbook. Formats are not carried over, so the
// cells keep the default style.
Workbook readXlsFirstSheet(const std::filesystem::path& file) {
    const void* handle = nullptr;
    int opened = freexl_open(file.string().c_str(), &handle);
    if (opened != FREEXL_OK) {
        // A failed open may still leave a handle, and the guard below does not exist yet.
        if (handle) freexl_close(handle);
        throw WorkbookError(file.string() + " is not a readable .xls workbook (error " + std::to_string(opened) + ")");
    }
    // Closes the file on return and on each exception thrown from here on.
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    Workbook book;
    const char* name = nullptr;
    Worksheet& sheet =
        book.addSheet(freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name ? std::string(name) : "");
    // Must come before the dimensions and cell values, which the library reads from the selected
    // sheet.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK) throw WorkbookError(file.string() + " holds no sheet");
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        throw WorkbookError(file.string() + ": the sheet cannot be read");
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            // A cell that cannot be read is passed over; the rest of the sheet is still read.
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
            // The library counts from 0, so its cell (0, 0) becomes row 1, column 1.
            int row = static_cast<int>(r) + 1, col = c + 1;
            switch (value.type) {
                case FREEXL_CELL_INT: sheet.setNumber(row, col, value.value.int_value); break;
                case FREEXL_CELL_DOUBLE: sheet.setNumber(row, col, value.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    sheet.setText(row, col, value.value.text_value ? value.value.text_value : "");
                    break;
                // Empty cells are not made, so blank rows at the end of the library's range do not
                // raise lastRow.
                default: break;
            }
        }
    }
    return book;
}

}  // namespace workbook
