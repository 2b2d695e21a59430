#include "ItemPriceChecker.h"

#include <algorithm>
#include <charconv>

#include "automation/Variant.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

SheetRow readItemPriceRow(const workbook::Worksheet& sheet, int row) {
    SheetRow r;
    for (int col = 1; col <= 8; ++col) {
        const workbook::Cell* cell = sheet.find(row, col);
        if (!cell) continue;
        // Blanks trimmed as VB's Trim does, then the line breaks dropped.
        std::string_view text = cell->text;
        const auto first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        text = text.substr(first, text.find_last_not_of(' ') - first + 1);
        std::string& kept = r.cells[static_cast<std::size_t>(col - 1)];
        kept.assign(text);
        std::erase_if(kept, [](char c) { return c == '\n' || c == '\r'; });
    }
    return r;
}

namespace {

// A price written as plain digits with at most one decimal point and
// perhaps a minus sign, which VB takes as numeric and reads as it stands:
// its value without VB's general reading. False for anything else.
bool plainPrice(std::string_view text, double& value) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0, points = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') ++digits;
        else if (text[k] == '.' && ++points == 1 && k > i && k + 1 < text.size()) continue;
        else return false;
    }
    if (digits == 0) return false;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

}  // namespace

bool ItemPriceChecker::refuse(SheetRow& row, int sheetRow, const char* field, int column, const std::string& ending) {
    row.reason = "第" + std::to_string(sheetRow) + field + std::to_string(column) + ending;
    return false;
}

void ItemPriceChecker::reserve(std::size_t rows) {
    accepted_.reserve(rows);
    previousOfItem_.reserve(rows);
    lastTaken_.reserve(rows);
}

bool ItemPriceChecker::check(SheetRow& row, int sheetRow) {
    const std::string& number = row.col(1);
    const ItemEntry* item = catalog_.findItem(number);
    if (!item) return refuse(row, sheetRow, "行，商品编号(第", 1, "列)[" + number + "]不存在");

    const std::string& unitNo = row.col(4);
    if (unitNo.empty()) return refuse(row, sheetRow, "行，单位代码(第", 4, "列)为空");
    const UnitEntry* unit = catalog_.findUnit(item->FUnitGroupID, unitNo);
    if (!unit) return refuse(row, sheetRow, "行，单位代码(第", 4, "列)[" + unitNo + "]在商品对应单位组里不存在");
    // The rows taken of the same item (ids below 1 are never taken).
    const int32_t itemId = item->FItemID;
    const std::uint32_t itemHash = static_cast<std::uint32_t>(itemId) * 0x9E3779B1u;
    auto sameItem = [&](std::uint32_t taken) { return accepted_[taken].FItemID == itemId; };
    const std::uint32_t lastOfItem = itemId > 0 ? lastTaken_.find(itemHash, sameItem) : kNone;
    auto takenOfItem = [&](auto&& same) {
        for (std::uint32_t i = lastOfItem; i != kNone; i = previousOfItem_[i])
            if (same(accepted_[i])) return true;
        return false;
    };
    if (takenOfItem([&](const ItemPriceEntry& e) { return e.FUnitID == unit->FUnitID; }))
        return refuse(row, sheetRow, "行，单位代码(第", 4, "列)[" + unitNo + "]在商品中已经存在");

    const std::string& barcode = row.col(6);
    if (barcode.empty()) return refuse(row, sheetRow, "行，条形码(第", 6, "列)为空");
    if (takenOfItem([&](const ItemPriceEntry& e) { return ItemPriceCatalog::sameKey(e.Barcode, barcode); }))
        return refuse(row, sheetRow, "行，条形码(第", 6, "列)[" + barcode + "]在商品中已经存在");

    // A price is "numeric" as VB says; its sign is that of the leading number
    // as typed; the stored value ignores thousands separators.
    struct PriceColumn {
        int column;
        const char* field;
    };
    double prices[2] = {};
    const PriceColumn priceColumns[2] = {{7, "行，零售价(第"}, {8, "行，会员价(第"}};
    for (int k = 0; k < 2; ++k) {
        const PriceColumn& p = priceColumns[k];
        const std::string& text = row.col(p.column);
        if (text.empty()) return refuse(row, sheetRow, p.field, p.column, "列)为空");
        if (plainPrice(text, prices[k])) {
            if (prices[k] < 0) return refuse(row, sheetRow, p.field, p.column, "列)小于零");
            continue;
        }
        if (!vb::IsNumeric(automation::Variant(text))) return refuse(row, sheetRow, p.field, p.column, "列)为非数值");
        if (vb::Val(text) < 0) return refuse(row, sheetRow, p.field, p.column, "列)小于零");
        prices[k] = vb::Val(vb::Replace(text, ",", ""));
    }

    const auto taken = static_cast<std::uint32_t>(accepted_.size());
    previousOfItem_.push_back(lastOfItem);
    accepted_.push_back(ItemPriceEntry{itemId, unit->FUnitID, barcode, prices[0], prices[1]});
    if (itemId > 0) lastTaken_.findOrAdd(itemHash, taken, sameItem) = taken;
    return true;
}

}  // namespace QelBusinessExchange
