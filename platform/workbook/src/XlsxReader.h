#pragma once
#include <filesystem>

#include "workbook/Workbook.h"

namespace workbook {

Workbook readXlsxFirstSheet(const std::filesystem::path& file);
Workbook readXlsFirstSheet(const std::filesystem::path& file);

}  // namespace workbook
