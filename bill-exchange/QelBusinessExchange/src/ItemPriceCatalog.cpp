#include "ItemPriceCatalog.h"

#include <algorithm>

#include "ado/Recordset.h"
#include "modPublic.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

namespace {

// Deleted items are included: a price may be set for them too.
const char* const kCatalogItemSql =
    "Select A.FItemID,A.FNumber,A.FName,A.FModel,A.FUnitGroupID,A.FUnitID,B.FNumber As FUnitNO,B.FName As FUnitName\r\n"
    "From t_ICItem A\r\n"
    "Left Join t_MeasureUnit B On A.FUnitID=B.FItemID";

const char* const kCatalogUnitSql =
    "SELECT FUnitGroupID AS FGroupID,FItemID AS FUnitID,FNumber AS FUnitNO,FName AS FUnitName,FCoefficient AS FRate\r\n"
    "FROM t_MeasureUnit\r\n"
    "Order By FUnitGroupID,FItemID";

std::string catalogText(const automation::Variant& value) { return vb::Trim(value.textOrEmpty()); }

std::string_view trimmedNumber(std::string_view number) {
    const auto first = number.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return number.substr(first, number.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ItemPriceCatalog::key(std::string_view number) {
    number = trimmedNumber(number);
    // Numbers are mostly plain ASCII, which upper-cases byte by byte.
    std::string upper(number);
    for (char& c : upper) {
        if (static_cast<unsigned char>(c) >= 0x80) return vb::UCase(number);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool ItemPriceCatalog::sameKey(std::string_view a, std::string_view b) {
    a = trimmedNumber(a);
    b = trimmedNumber(b);
    // Plain ASCII compares byte by byte, case aside; other letters through their keys.
    auto plain = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (!plain(a) || !plain(b)) return key(a) == key(b);
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return upper(x) == upper(y); });
}

bool ItemPriceCatalog::load(const std::string& props) {
    *this = ItemPriceCatalog();
    auto items = GetRecordset(kCatalogItemSql, props);
    if (!items || items->eof()) return false;
    // Room for every item at once: a catalogue of many thousand items is not regrown.
    const auto itemCount = static_cast<std::size_t>(std::max(0, items->recordCount()));
    reserveItems(itemCount);
    // The fields are looked up once, not by name on every row; the item's
    // texts other than its number are not checked against.
    const auto itemId = items->findField("FItemID"), number = items->findField("FNumber"),
               group = items->findField("FUnitGroupID"), unit = items->findField("FUnitID");
    if (!itemId || !number || !group || !unit) return false;
    for (; !items->eof(); items->moveNext()) {
        ItemEntry e;
        e.FItemID = longOf(items->value(*itemId));
        e.FNumber = catalogText(items->value(*number));
        e.FUnitGroupID = longOf(items->value(*group));
        e.FUnitID = longOf(items->value(*unit));
        addItem(std::move(e));
    }
    auto units = GetRecordset(kCatalogUnitSql, props);
    if (!units || units->eof()) return false;
    for (; !units->eof(); units->moveNext()) {
        UnitEntry u;
        u.FGroupID = longOf(units->value("FGroupID"));
        u.FUnitID = longOf(units->value("FUnitID"));
        u.FUnitNO = catalogText(units->value("FUnitNO"));
        u.FUnitName = catalogText(units->value("FUnitName"));
        auto rate = units->value("FRate");
        u.FRate = rate.isNull() || rate.isEmpty() ? 0 : rate.toDouble();
        addUnit(std::move(u));
    }
    if (auto limit = host::textColumnLimit("t_ItemPrice", "FBarCode")) barcodeLimit_ = *limit;
    return true;
}

std::uint32_t ItemPriceCatalog::keyHash(std::string_view number) {
    number = trimmedNumber(number);
    // FNV-1a over the key's bytes, then mixed so that the low bits, which
    // pick the slot, depend on every byte.
    auto hashOf = [](auto&& bytes) {
        std::uint32_t h = 2166136261u;
        for (unsigned char b : bytes) {
            if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
            h = (h ^ b) * 16777619u;
        }
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        return h ^ (h >> 15);
    };
    const bool plain =
        std::all_of(number.begin(), number.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return plain ? hashOf(number) : hashOf(key(number));
}

void ItemPriceCatalog::reserveItems(std::size_t items) {
    items_.reserve(items);
    itemByNumber_.reserve(items);
}

void ItemPriceCatalog::addItem(ItemEntry item) {
    const auto place = static_cast<std::uint32_t>(items_.size());
    // The first item read with a number keeps it.
    itemByNumber_.findOrAdd(keyHash(item.FNumber), place,
                            [&](std::uint32_t p) { return sameKey(items_[p].FNumber, item.FNumber); });
    items_.push_back(std::move(item));
}

void ItemPriceCatalog::addUnit(UnitEntry unit) {
    unitByGroupAndNumber_.try_emplace({unit.FGroupID, key(unit.FUnitNO)}, units_.size());
    units_.push_back(std::move(unit));
}

const ItemEntry* ItemPriceCatalog::findItem(const std::string& number) const {
    const std::uint32_t place =
        itemByNumber_.find(keyHash(number), [&](std::uint32_t p) { return sameKey(items_[p].FNumber, number); });
    return place == HashedPlaces::kNone ? nullptr : &items_[place];
}

const UnitEntry* ItemPriceCatalog::findUnit(int32_t groupId, const std::string& number) const {
    auto it = unitByGroupAndNumber_.find({groupId, key(number)});
    return it == unitByGroupAndNumber_.end() ? nullptr : &units_[it->second];
}

}  // namespace QelBusinessExchange
