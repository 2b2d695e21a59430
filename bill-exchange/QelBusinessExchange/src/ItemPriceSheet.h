#pragma once
// The item price sheet that the template, the export and the import share:
// row 1 holds the eight headers ("*" marks what the import requires), five
// of them with a hidden comment; data from row 2; every cell in the text
// format, prices as numbers.
#include <string>

namespace workbook {
class Workbook;
class Worksheet;
}  // namespace workbook

namespace QelBusinessExchange {

inline constexpr int kItemPriceColumns = 8;
inline constexpr const char* kItemPriceTemplateName = "零售资料导入模板";
inline constexpr const char* kItemPriceExportName = "零售资料";
inline constexpr const char* kItemPriceRejectName = "未导入记录列表";

// The header text of a column (1 to 8) and its comment (empty when none).
const char* itemPriceHeader(int column);
const char* itemPriceComment(int column);

// A new book with one sheet, text format on every cell.
workbook::Worksheet& addItemPriceSheet(workbook::Workbook& book, const std::string& name = {});
void writeItemPriceHeader(workbook::Worksheet& sheet);
// Every used column fitted to its text.
void fitItemPriceColumns(workbook::Worksheet& sheet);

}  // namespace QelBusinessExchange
