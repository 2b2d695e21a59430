/*
 * One table of eight headers and comments feeds both the lookups and the header row, so a text is
 * changed in one place.
 */
#include "ItemPriceSheet.h"

#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

struct ItemPriceColumn {
    const char* header;
    const char* comment;
};

// The comments are the import's rules as the user reads them.
constexpr ItemPriceColumn kItemPriceLayout[kItemPriceColumns] = {
    {"*商品编号", "商品编号，必填项，字符"},
    {"商品名称", ""},
    {"规格型号", ""},
    {"*单位代码", "单位代码，必填项，字符"},
    {"单位名称", ""},
    {"*条形码", "条形码，必填项，字符"},
    {"*零售价", "零售价，必填项,大于等于零的数值"},
    {"*会员价", "会员价，必填项,大于等于零的数值"},
};

}  // namespace

// The column is not checked: 1 reads element 0 and 8 reads element 7, while 0 or 9 would read
// outside the table.
const char* itemPriceHeader(int column) { return kItemPriceLayout[column - 1].header; }
const char* itemPriceComment(int column) { return kItemPriceLayout[column - 1].comment; }

workbook::Worksheet& addItemPriceSheet(workbook::Workbook& book, const std::string& name) {
    workbook::Worksheet& sheet = book.addSheet(name);
    sheet.sheetStyle().textFormat = true;
    return sheet;
}

void writeItemPriceHeader(workbook::Worksheet& sheet) {
    for (int col = 1; col <= kItemPriceColumns; ++col) {
        sheet.setText(1, col, itemPriceHeader(col));
        // Tests the first character, not the pointer: columns 2, 3 and 5 have "" and get no
        // comment.
        if (*itemPriceComment(col)) sheet.setComment(1, col, itemPriceComment(col));
    }
}

void fitItemPriceColumns(workbook::Worksheet& sheet) {
    // The last column is read once, before the loop, so call this after the cells are filled.
    for (int col = 1, last = sheet.lastCol(); col <= last; ++col) sheet.autoFitColumn(col);
}

}  // namespace QelBusinessExchange
