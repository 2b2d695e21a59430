#include "ItemPriceChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ItemPriceSheet.h"
#include "automation/Variant.h"
#include "ui/Texts.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

bool isItemPriceCellEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

SheetRow readItemPriceRow(const workbook::RowCells& cells) {
    SheetRow r;
    for (const workbook::ColumnCell& at : cells) {
        if (at.col > kItemPriceColumns) break;
        // Blanks, tabs and line breaks trimmed from both ends (what a cell
        // shows no differently), then the line breaks inside dropped; a tab
        // or another control character inside stays, for the checks to refuse.
        const std::string& text = at.cell.text;
        std::size_t first = 0, last = text.size();
        while (first < last && isItemPriceCellEnd(text[first])) ++first;
        if (first == last) continue;
        while (isItemPriceCellEnd(text[last - 1])) --last;
        std::string& kept = r.cells[static_cast<std::size_t>(at.col - 1)];
        kept.assign(text, first, last - first);
        std::erase_if(kept, [](char c) { return c == '\n' || c == '\r'; });
        r.numbers[static_cast<std::size_t>(at.col - 1)] = at.cell.number;
    }
    return r;
}

SheetRow readItemPriceRow(const workbook::Worksheet& sheet, int row) { return readItemPriceRow(sheet.row(row)); }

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

// The fields the reasons name, by sheet column (1 to 8).
constexpr const char* kItemPriceFields[kItemPriceColumns] = {"商品编号", "商品名称", "规格型号", "单位代码",
                                                             "单位名称", "条形码",   "零售价",   "会员价"};

}  // namespace

// A reason's text: the row, the field and the column fill its first three
// "{}", the check's own values the others.
bool ItemPriceChecker::refuse(SheetRow& row, int sheetRow, int column, const char* reason, const std::string& first,
                              const std::string& second) {
    row.reason = ui::uiText(reason, {std::to_string(sheetRow), ui::uiText(kItemPriceFields[column - 1]),
                                     std::to_string(column), first, second});
    return false;
}

void ItemPriceChecker::reserve(std::size_t rows) {
    accepted_.reserve(rows);
    previousOfItem_.reserve(rows);
    lastTaken_.reserve(rows);
}

namespace {

// Why a row is not taken: its row, field and column, then the check's own values.
constexpr const char* kNoSuchItem = "第{}行，{}(第{}列)[{}]不存在";
constexpr const char* kEmptyCell = "第{}行，{}(第{}列)为空";
constexpr const char* kNoSuchUnit = "第{}行，{}(第{}列)[{}]在商品对应单位组里不存在";
constexpr const char* kTakenInItem = "第{}行，{}(第{}列)[{}]在商品中已经存在";
constexpr const char* kNotGbk = "第{}行，{}(第{}列)中的字符“{}”不在GBK字符集中，保存不了";
constexpr const char* kControl = "第{}行，{}(第{}列)中有控制字符（{}），保存不了";

// A control character as a reason names it: the tab by its name, the
// others by their code (U+001B).
std::string controlCharacterName(char32_t c) {
    if (c == '\t') return ui::uiText("制表符");
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}
constexpr const char* kTooManyBytes = "第{}行，{}(第{}列)过长：最多{}个字节（一个汉字算2个字节），这里有{}个";
constexpr const char* kTooManyCharacters = "第{}行，{}(第{}列)过长：最多{}个字符，这里有{}个";
constexpr const char* kNotNumeric = "第{}行，{}(第{}列)为非数值";
constexpr const char* kBelowZero = "第{}行，{}(第{}列)小于零";
constexpr const char* kAboveMost = "第{}行，{}(第{}列)[{}]超出范围，应在0到99999999.9999之间";
constexpr const char* kTooManyDecimals = "第{}行，{}(第{}列)[{}]的小数超过4位";

// Whether a price has no more decimals than the grid shows, read on its
// digits as typed: a plain number (plainPrice) by the digits after its point,
// trailing zeros aside; any other text the runtime reads as a number by
// rounding it to four decimals, which must change nothing.
bool inItemPriceDecimals(std::string_view text, bool plain, double price) {
    if (plain) {
        const auto point = text.find('.');
        return point == std::string_view::npos || text.find_last_not_of('0') <= point + 4;
    }
    auto four = vb::scaledDecimal(text, 4), ten = vb::scaledDecimal(text, 10);
    if (!four || !ten) four = vb::scaledDecimal(price, 4), ten = vb::scaledDecimal(price, 10);
    return four && ten && *ten == *four * 1'000'000;
}

}  // namespace

bool ItemPriceChecker::check(SheetRow& row, int sheetRow) {
    const std::string& number = row.col(1);
    const ItemEntry* item = catalog_.findItem(number);
    if (!item) return refuse(row, sheetRow, 1, kNoSuchItem, number);

    const std::string& unitNo = row.col(4);
    if (unitNo.empty()) return refuse(row, sheetRow, 4, kEmptyCell);
    const UnitEntry* unit = catalog_.findUnit(item->FUnitGroupID, unitNo);
    if (!unit) return refuse(row, sheetRow, 4, kNoSuchUnit, unitNo);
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
        return refuse(row, sheetRow, 4, kTakenInItem, unitNo);

    // The barcode is stored: it keeps to its column as a box feeding it would.
    const std::string& barcode = row.col(6);
    if (barcode.empty()) return refuse(row, sheetRow, 6, kEmptyCell);
    const host::TextColumnLimit& limit = catalog_.barcodeLimit();
    // One pass over the barcode: its length, a character GBK lacks, a control character.
    const vb::gbk::ColumnText scan = vb::gbk::scanForColumn(barcode, !limit.inBytes, false);
    if (scan.control) return refuse(row, sheetRow, 6, kControl, controlCharacterName(scan.refused));
    if (scan.refused) return refuse(row, sheetRow, 6, kNotGbk, vb::utf8::encode(scan.refused));
    if (scan.length > static_cast<std::size_t>(limit.length))
        return refuse(row, sheetRow, 6, limit.inBytes ? kTooManyBytes : kTooManyCharacters,
                      std::to_string(limit.length), std::to_string(scan.length));
    if (takenOfItem([&](const ItemPriceEntry& e) { return ItemPriceCatalog::sameKey(e.Barcode, barcode); }))
        return refuse(row, sheetRow, 6, kTakenInItem, barcode);

    // A price is "numeric" as VB says; its sign is that of the leading number
    // as typed; the stored value ignores thousands separators. It keeps to
    // what the item's price grid shows, so that no window shows another price
    // than the one stored.
    double prices[2] = {};
    const int priceColumns[2] = {7, 8};
    for (int k = 0; k < 2; ++k) {
        const int column = priceColumns[k];
        const std::string& text = row.col(column);
        if (text.empty()) return refuse(row, sheetRow, column, kEmptyCell);
        const bool plain = plainPrice(text, prices[k]);
        if (plain) {
            if (prices[k] < 0) return refuse(row, sheetRow, column, kBelowZero);
        } else {
            if (!vb::IsNumeric(automation::Variant(text))) return refuse(row, sheetRow, column, kNotNumeric);
            if (vb::Val(text) < 0) return refuse(row, sheetRow, column, kBelowZero);
            prices[k] = vb::Val(vb::Replace(text, ",", ""));
        }
        if (!std::isfinite(prices[k]) || prices[k] > kMostItemPrice)
            return refuse(row, sheetRow, column, kAboveMost, text);
        if (!inItemPriceDecimals(text, plain, prices[k])) return refuse(row, sheetRow, column, kTooManyDecimals, text);
    }

    const auto taken = static_cast<std::uint32_t>(accepted_.size());
    previousOfItem_.push_back(lastOfItem);
    accepted_.push_back(ItemPriceEntry{itemId, unit->FUnitID, barcode, prices[0], prices[1]});
    if (itemId > 0) lastTaken_.findOrAdd(itemHash, taken, sameItem) = taken;
    return true;
}

}  // namespace QelBusinessExchange
