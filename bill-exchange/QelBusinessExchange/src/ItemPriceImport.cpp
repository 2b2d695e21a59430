#include "ItemPriceImport.h"

#include <algorithm>

#include "ItemPriceChecker.h"
#include "ItemPriceSheet.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/BulkWrites.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"
#include "sqldb/Database.h"
#include "sqldb/Value.h"
#include "ui/Texts.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

constexpr std::size_t kPriceRowsPerBatch = 100;
constexpr int kReasonColumn = 9;

}  // namespace

bool ItemPriceImport::loadCatalog() { return catalog_.load(props_); }

namespace {

// The source's font size (of cell (1, 1)), widths and column formats, which
// the sheet of rejected rows takes over.
void keepItemPriceSourceLook(const workbook::Worksheet& sheet, ItemPriceReadResult& result) {
    for (int col = 1; col <= kItemPriceColumns; ++col) {
        if (sheet.hasColumnWidth(col)) result.widths.emplace_back(col, sheet.columnWidth(col));
        if (const workbook::CellStyle* format = sheet.findColumnStyle(col))
            result.columnFormats.emplace_back(col, *format);
    }
}

}  // namespace

namespace {

bool holdsAnything(const SheetRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(), [](const std::string& cell) { return !cell.empty(); });
}

}  // namespace

ItemPriceReadResult ItemPriceImport::read(const std::string& path) const {
    // Row by row, holding one row of the sheet at a time: the rows from 2
    // down to the first without an item number are checked; below it, rows
    // are only looked at for anything left unread.
    ItemPriceReadResult result;
    ItemPriceChecker checker(catalog_);
    checker.reserve(catalog_.itemCount());
    int next = 2;  // the row to check next
    auto book = workbook::readFirstSheetRows(path, [&](const workbook::RowCells& cells, int row) {
        if (row == 1) {
            if (const workbook::Cell* first = cells.find(1)) result.sourceFontSize = first->style.fontSize;
            return;
        }
        SheetRow r = readItemPriceRow(cells);
        if (result.endRow == 0) {
            // A row missing from the file holds no item number.
            if (row != next) result.endRow = next;
            else if (r.col(1).empty()) result.endRow = row;
        }
        if (result.endRow != 0) {
            if (result.firstUnreadRow == 0 && holdsAnything(r)) result.firstUnreadRow = row;
            return;
        }
        if (!checker.check(r, row)) result.rejected.push_back(std::move(r));
        ++next;
    });
    if (!book) return readWhole(path);
    if (result.endRow == 0) result.endRow = next;
    keepItemPriceSourceLook(book->sheet(0), result);
    result.accepted = checker.takeAccepted();
    return result;
}

ItemPriceReadResult ItemPriceImport::readWhole(const std::string& path) const {
    workbook::Workbook book = workbook::readFirstSheet(path);
    const workbook::Worksheet& sheet = book.sheet(0);
    ItemPriceReadResult result;
    if (const workbook::Cell* first = sheet.find(1, 1)) result.sourceFontSize = first->style.fontSize;
    keepItemPriceSourceLook(sheet, result);
    ItemPriceChecker checker(catalog_);
    checker.reserve(static_cast<std::size_t>(std::max(0, sheet.lastRow() - 1)));
    int row = 2;
    for (;; ++row) {
        SheetRow r = readItemPriceRow(sheet, row);
        if (r.col(1).empty()) break;
        if (!checker.check(r, row)) result.rejected.push_back(std::move(r));
    }
    result.endRow = row;
    for (; row <= sheet.lastRow() && result.firstUnreadRow == 0; ++row)
        if (holdsAnything(readItemPriceRow(sheet, row))) result.firstUnreadRow = row;
    result.accepted = checker.takeAccepted();
    return result;
}

std::string ItemPriceImport::outcomeText(const ItemPriceReadResult& result) {
    const std::string imported = std::to_string(result.accepted.size());
    std::string text =
        result.rejected.empty()
            ? ui::uiText("导入完成，共导入{}行零售资料。", {imported})
            : ui::uiText("共导入{}行零售资料，{}行没有通过检查、没有导入：这些行和原因在“未导入记录列表”里。",
                         {imported, std::to_string(result.rejected.size())});
    if (result.firstUnreadRow != 0)
        text += "\r\n" + ui::uiText("第{}行没有商品编号，读到这一行为止：从第{}行起的内容没有读入。",
                                    {std::to_string(result.endRow), std::to_string(result.firstUnreadRow)});
    return text;
}

namespace {

// The prices to set are first gathered in a work table, many rows to a
// statement, and then set with one statement over all of them, which changes
// the price row of an item and unit in place where there is one, so that the
// columns the sheet does not carry (the trade price among them) keep their
// values, and makes it where there is none: the engine runs a few hundred
// statements for the whole import instead of two statements and a condition
// for every row, and each row is looked up once. The work table's columns are
// those of t_ItemPrice, so that the barcode and the prices are fitted to them
// as they are gathered.
constexpr const char* kItemPriceWorkTable =
    "If Object_ID('tempdb..#ItemPrices') Is Not Null Drop Table #ItemPrices\r\n"
    "Create Table #ItemPrices(FItemID int Not Null,FUnitID int Not Null,FBarcode varchar(80) Null,"
    "FSalePrice decimal(28,10) Null,FVipPrice decimal(28,10) Null,Primary Key(FItemID,FUnitID))";

constexpr const char* kItemPriceSetAll =
    "Set NoCount On\r\n"
    "Merge Into t_ItemPrice As P Using #ItemPrices As N On P.FItemID=N.FItemID And P.FUnitID=N.FUnitID\r\n"
    "When Matched Then Update Set FBarcode=N.FBarcode,FSalePrice=N.FSalePrice,FVipPrice=N.FVipPrice\r\n"
    "When Not Matched Then Insert (FItemID,FBarcode,FUnitID,FSalePrice,FVipPrice)\r\n"
    "Values (N.FItemID,N.FBarcode,N.FUnitID,N.FSalePrice,N.FVipPrice);\r\n"
    "Drop Table #ItemPrices";

// The statement gathering `rows` rows; the values are its parameters, five
// a row, so the text is the same for every batch of that length and the
// engine reads and plans it once for the whole import.
std::string itemPriceGatherText(std::size_t rows) {
    std::string s = "Insert Into #ItemPrices(FItemID,FUnitID,FBarcode,FSalePrice,FVipPrice) Values";
    for (std::size_t i = 0; i < rows; ++i) s += i ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
    return s;
}

}  // namespace

void ItemPriceImport::save(const std::vector<ItemPriceEntry>& accepted) const {
    if (accepted.empty()) return;
    // The work table and the statement journals stay in memory.
    auto connection = host::openForBulkWrites(props_.empty() ? GetPropsString() : props_);
    host::WriteTransaction unit(connection);
    ado::Connection& db = *unit.connection();
    host::runSql(db, kItemPriceWorkTable);
    const std::string full = itemPriceGatherText(kPriceRowsPerBatch);
    std::vector<sqldb::Value> params;
    params.reserve(kPriceRowsPerBatch * 5);
    for (std::size_t first = 0; first < accepted.size(); first += kPriceRowsPerBatch) {
        const std::size_t rows = std::min(kPriceRowsPerBatch, accepted.size() - first);
        params.clear();
        for (std::size_t i = first; i < first + rows; ++i) {
            const ItemPriceEntry& e = accepted[i];
            params.emplace_back(static_cast<std::int64_t>(e.FItemID));
            params.emplace_back(static_cast<std::int64_t>(e.FUnitID));
            params.emplace_back(e.Barcode);
            params.emplace_back(e.SalePrice);
            params.emplace_back(e.VipPrice);
        }
        host::runSql(db, rows == kPriceRowsPerBatch ? full : itemPriceGatherText(rows), params);
    }
    host::runSql(db, kItemPriceSetAll);
    unit.commit();
}

workbook::Workbook ItemPriceImport::rejectBook(const ItemPriceReadResult& result) {
    workbook::Workbook book;
    workbook::Worksheet& sheet = addItemPriceSheet(book, kItemPriceRejectName);
    writeItemPriceHeader(sheet);
    sheet.setText(1, kReasonColumn, "未导入原因");
    // The rows line up as they did in the source; the reasons read from the left.
    for (const auto& [col, format] : result.columnFormats) {
        sheet.columnStyle(col).hAlign = format.hAlign;
        sheet.columnStyle(col).vAlign = format.vAlign;
    }
    sheet.columnStyle(kReasonColumn).hAlign = workbook::HAlign::Left;
    int row = 1;
    for (const SheetRow& r : result.rejected) {
        ++row;
        // A number of the source stays a number; a text, whatever it starts with, stays a text.
        for (int col = 1; col <= kItemPriceColumns; ++col) {
            if (const auto& number = r.numbers.at(static_cast<std::size_t>(col - 1)))
                sheet.setNumber(row, col, *number, r.col(col));
            else sheet.setText(row, col, r.col(col));
        }
        sheet.setText(row, kReasonColumn, r.reason);
    }
    for (int r = 1; r <= row; ++r)
        for (int col = 1; col <= kReasonColumn; ++col) sheet.style(r, col).fontSize = result.sourceFontSize;
    for (int col = 1; col <= kReasonColumn; ++col) {
        sheet.style(1, col).hAlign = workbook::HAlign::Center;
        sheet.style(1, col).vAlign = workbook::VAlign::Center;
    }
    for (const auto& [col, width] : result.widths) sheet.setColumnWidth(col, width);
    sheet.setColumnWidth(kReasonColumn, 40);
    return book;
}

}  // namespace QelBusinessExchange
