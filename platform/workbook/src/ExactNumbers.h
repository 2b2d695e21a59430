#pragma once
// The writing library puts a number cell's value into the sheet with
// sixteen significant digits, so that 9.8 reads "9.800000000000001" to
// whoever looks at the stored value. This pass writes each number cell's
// value again as the shortest decimal that reads back as the same double
// ("9.8"), in a copy of the archive; every other member is copied as it is.
#include <filesystem>
#include <string>

namespace workbook {

// A sheet's XML with each number cell's value ("<c ...><v>...</v>" of a
// cell with no type) written shortest.
std::string withExactNumbers(const std::string& sheetXml);
// Writes `from`'s archive to `to`, its sheets with exact numbers. Throws
// WorkbookError when either cannot be read or written.
void copyWithExactNumbers(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace workbook
