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
    std::size_t slots = 16;
    while (slots < rows * 2) slots *= 2;
    if (slots > itemSlots_.size()) rehashItemSlots(slots);
}

void ItemPriceChecker::rehashItemSlots(std::size_t slots) {
    std::vector<std::pair<int32_t, std::uint32_t>> old(slots, {0, kNone});
    old.swap(itemSlots_);
    itemsTaken_ = 0;
    for (const auto& [item, last] : old)
        if (item > 0) lastTakenOf(item) = last;
}

std::uint32_t& ItemPriceChecker::lastTakenOf(int32_t itemId) {
    // Kept at most half full, so that a free slot is always met soon.
    if ((itemsTaken_ + 1) * 2 > itemSlots_.size()) rehashItemSlots(std::max<std::size_t>(16, itemSlots_.size() * 2));
    const std::size_t mask = itemSlots_.size() - 1;
    for (std::size_t i = (static_cast<std::uint32_t>(itemId) * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
        auto& slot = itemSlots_[i];
        if (slot.first == itemId) return slot.second;
        if (slot.first == 0) {
            ++itemsTaken_;
            slot.first = itemId;
            return slot.second;
        }
    }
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
    std::uint32_t* lastOfItem = item->FItemID > 0 ? &lastTakenOf(item->FItemID) : nullptr;
    auto takenOfItem = [&](auto&& same) {
        for (std::uint32_t i = lastOfItem ? *lastOfItem : kNone; i != kNone; i = previousOfItem_[i])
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

    previousOfItem_.push_back(lastOfItem ? *lastOfItem : kNone);
    if (lastOfItem) *lastOfItem = static_cast<std::uint32_t>(accepted_.size());
    accepted_.push_back(ItemPriceEntry{item->FItemID, unit->FUnitID, barcode, prices[0], prices[1]});
    return true;
}

}  // namespace QelBusinessExchange
