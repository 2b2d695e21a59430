#include "ItemPriceImport.h"

#include "ItemPriceChecker.h"
#include "ItemPriceSheet.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"
#include "sqltext/SqlText.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

constexpr std::size_t kPriceRowsPerBatch = 100;
constexpr int kReasonColumn = 9;

}  // namespace

bool ItemPriceImport::loadCatalog() { return catalog_.load(props_); }

ItemPriceReadResult ItemPriceImport::read(const std::string& path) const {
    workbook::Workbook book = workbook::readFirstSheet(path);
    const workbook::Worksheet& sheet = book.sheet(0);
    ItemPriceReadResult result;
    if (const workbook::Cell* first = sheet.find(1, 1)) result.sourceFontSize = first->style.fontSize;
    for (int col = 1; col <= kItemPriceColumns; ++col)
        if (sheet.hasColumnWidth(col)) result.widths.emplace_back(col, sheet.columnWidth(col));
    ItemPriceChecker checker(catalog_);
    for (int row = 2;; ++row) {
        SheetRow r = readItemPriceRow(sheet, row);
        if (r.col(1).empty()) break;
        if (!checker.check(r, row)) result.rejected.push_back(std::move(r));
    }
    result.accepted = checker.accepted();
    return result;
}

std::string ItemPriceImport::saveText(const std::vector<ItemEntry>& rows, std::size_t first, std::size_t count) {
    std::string s;
    for (std::size_t i = first; i < first + count && i < rows.size(); ++i) {
        const ItemEntry& e = rows[i];
        const std::string item = std::to_string(e.FItemID), unit = std::to_string(e.FUnitID);
        const std::string barcode = SqlLiteral(e.Barcode), sale = sqltext::SqlNumber(e.SalePrice),
                          vip = sqltext::SqlNumber(e.VipPrice);
        // The row is changed in place: the columns the sheet does not carry
        // (the trade price among them) keep their values.
        s += "Update t_ItemPrice Set FBarcode=" + barcode + ",FSalePrice=" + sale + ",FVipPrice=" + vip +
             " Where FItemID=" + item + " And FUnitID=" + unit + CrLf;
        s += "If @@RowCount=0 Insert Into t_ItemPrice(FItemID, FBarcode, FUnitID, FSalePrice, FVipPrice) Values(" +
             item + "," + barcode + "," + unit + "," + sale + "," + vip + ")" + CrLf;
    }
    return s;
}

void ItemPriceImport::save(const std::vector<ItemEntry>& accepted) const {
    if (accepted.empty()) return;
    host::WriteTransaction unit(host::AccountSet::open(props_.empty() ? GetPropsString() : props_));
    for (std::size_t first = 0; first < accepted.size(); first += kPriceRowsPerBatch)
        executeBatchOrRaise(saveText(accepted, first, kPriceRowsPerBatch), props_);
    unit.commit();
}

workbook::Workbook ItemPriceImport::rejectBook(const ItemPriceReadResult& result) {
    workbook::Workbook book;
    workbook::Worksheet& sheet = addItemPriceSheet(book, kItemPriceRejectName);
    writeItemPriceHeader(sheet);
    sheet.setText(1, kReasonColumn, "未导入原因");
    int row = 1;
    for (const SheetRow& r : result.rejected) {
        ++row;
        for (int col = 1; col <= kItemPriceColumns; ++col) sheet.setText(row, col, r.col(col));
        sheet.setText(row, kReasonColumn, r.reason);
        sheet.style(row, kReasonColumn).hAlign = workbook::HAlign::Left;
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
