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
#include <filesystem>

#include "workbook/Workbook.h"

namespace workbook {

Workbook readFirstSheet(const std::filesystem::path& file);

}  // namespace workbook
