#pragma once
#include <filesystem>
#include <optional>

#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace workbook {

Workbook readXlsxFirstSheet(const std::filesystem::path& file);
// With `eachRow`, row by row (see readFirstSheetRows); nothing when the rows were out of order.
std::optional<Workbook> readXlsxFirstSheetRows(const std::filesystem::path& file, const RowReader* eachRow);
Workbook readXlsFirstSheet(const std::filesystem::path& file);

}  // namespace workbook
