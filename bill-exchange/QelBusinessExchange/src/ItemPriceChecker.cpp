#include "ItemPriceChecker.h"

#include "automation/Variant.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

SheetRow readItemPriceRow(const workbook::Worksheet& sheet, int row) {
    SheetRow r;
    for (int col = 1; col <= 8; ++col) {
        std::string text = vb::Trim(sheet.text(row, col));
        std::string kept;
        kept.reserve(text.size());
        for (char c : text)
            if (c != '\n' && c != '\r') kept += c;
        r.cells[static_cast<std::size_t>(col - 1)] = std::move(kept);
    }
    return r;
}

bool ItemPriceChecker::refuse(SheetRow& row, int sheetRow, const char* field, int column, const std::string& ending) {
    row.reason = "第" + std::to_string(sheetRow) + field + std::to_string(column) + ending;
    return false;
}

bool ItemPriceChecker::check(SheetRow& row, int sheetRow) {
    const std::string& number = row.col(1);
    const ItemEntry* item = catalog_.findItem(number);
    if (!item) return refuse(row, sheetRow, "行，商品编号(第", 1, "列)[" + number + "]不存在");
    ItemEntry taken = *item;

    const std::string& unitNo = row.col(4);
    if (unitNo.empty()) return refuse(row, sheetRow, "行，单位代码(第", 4, "列)为空");
    const UnitEntry* unit = catalog_.findUnit(item->FUnitGroupID, unitNo);
    if (!unit) return refuse(row, sheetRow, "行，单位代码(第", 4, "列)[" + unitNo + "]在商品对应单位组里不存在");
    if (item->FItemID > 0 && takenUnits_.count({item->FItemID, unit->FUnitID}))
        return refuse(row, sheetRow, "行，单位代码(第", 4, "列)[" + unitNo + "]在商品中已经存在");
    taken.FUnitID = unit->FUnitID;
    taken.FUnitNO = unit->FUnitNO;
    taken.FUnitName = unit->FUnitName;
    taken.FRate = unit->FRate;

    const std::string& barcode = row.col(6);
    if (barcode.empty()) return refuse(row, sheetRow, "行，条形码(第", 6, "列)为空");
    std::string barcodeKey = vb::UCase(vb::Trim(barcode));
    if (item->FItemID >= 1 && takenBarcodes_.count({item->FItemID, barcodeKey}))
        return refuse(row, sheetRow, "行，条形码(第", 6, "列)[" + barcode + "]在商品中已经存在");
    taken.Barcode = barcode;

    // A price is "numeric" as VB says; its sign is that of the leading number
    // as typed; the stored value ignores thousands separators.
    struct PriceColumn {
        int column;
        const char* field;
        double ItemEntry::*price;
    };
    for (const PriceColumn& p : {PriceColumn{7, "行，零售价(第", &ItemEntry::SalePrice},
                                 PriceColumn{8, "行，会员价(第", &ItemEntry::VipPrice}}) {
        const std::string& text = row.col(p.column);
        if (text.empty()) return refuse(row, sheetRow, p.field, p.column, "列)为空");
        if (!vb::IsNumeric(automation::Variant(text))) return refuse(row, sheetRow, p.field, p.column, "列)为非数值");
        if (vb::Val(text) < 0) return refuse(row, sheetRow, p.field, p.column, "列)小于零");
        taken.*p.price = vb::Val(vb::Replace(text, ",", ""));
    }

    if (taken.FItemID > 0) takenUnits_.insert({taken.FItemID, taken.FUnitID});
    if (taken.FItemID >= 1) takenBarcodes_.insert({taken.FItemID, barcodeKey});
    accepted_.push_back(std::move(taken));
    return true;
}

}  // namespace QelBusinessExchange
