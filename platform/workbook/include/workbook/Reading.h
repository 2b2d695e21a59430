#pragma once
// Reading a workbook back: the first sheet of an .xlsx file (zip of XML
// parts) or of an .xls file (the older binary form), told apart by their
// contents, not by the name.
//
//     workbook::Workbook book = workbook::readFirstSheet("/tmp/prices.xlsx");  // throws WorkbookError
//     const workbook::Worksheet& sheet = book.sheet(0);
//     sheet.text(2, 7);       // "12.5": what the cell shows
//
// Each cell's text is what the sheet shows: a text as stored (shared or
// inline), a number in the general format (workbook/NumberText.h) with
// Cell::number set, TRUE or FALSE, a formula by its stored result, an error
// as its code ("#DIV/0!"). Also read from an .xlsx file: the sheet's name,
// its column widths and column formats, each cell's font size, text format
// ("@") and alignment, and the comments. Other sheets are not read.
//
// A long sheet can be read row by row instead, holding one row at a time:
//     auto book = workbook::readFirstSheetRows(path, [&](const workbook::RowCells& cells, int row) {
//         cells.find(1);       // this row's cell in column 1, or none
//     });
//     if (!book) ...           // rows out of order: read it whole
#include <filesystem>
#include <functional>
#include <optional>

#include "workbook/Workbook.h"

namespace workbook {

Workbook readFirstSheet(const std::filesystem::path& file);

// Sees a row of a sheet read row by row: its cells, as the sheet read whole
// holds them in that row.
using RowReader = std::function<void(const RowCells& cells, int row)>;

// Reads the first sheet as readFirstSheet does, handing each row the file
// holds to `eachRow` as soon as it is read and keeping none of its cells
// afterwards; the workbook returned holds the rest (the sheet's name, its
// column widths and formats, the comments). Nothing when the file's rows
// are not in ascending order with each cell inside its own row, as files
// of spreadsheet programs always are: the rows handed over may then have
// missed cells, and the caller reads the sheet whole. An .xlsx sheet is
// inflated on a thread of its own, a few pieces ahead of the rows; `eachRow`
// is called on the caller's thread, and an exception from it stops that too.
std::optional<Workbook> readFirstSheetRows(const std::filesystem::path& file, const RowReader& eachRow);

}  // namespace workbook
