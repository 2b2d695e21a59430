/*
 * Builds the SQL text that inserts, updates or deletes gift offers; nothing is run here. Inserts
 * and updates take a row of column values and a header that names the table and its key columns,
 * while deletes take the three ids directly. An empty card type becomes "All" on each of these
 * paths, so conditions find the rows that were stored. Each statement begins with a line break, so
 * several can be joined into one batch.
 */
#include "QelMCardManage/GiftOfferBatch.h"

#include <vector>

#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"
#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/Variant.h"
#include "lumo/Dictionary.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kGiftCrLf = "\r\n";

// Names go into the SQL unquoted, so only ASCII letters, digits and underscores pass; an empty
// name raises too. The result refers to the argument itself, so a caller passing a temporary must
// copy it within the same expression, as giftTable does.
const std::string& giftColumnName(const std::string& name) {
    bool plain = !name.empty();
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            plain = false;
    if (!plain) automation::raise(automation::err::InvalidCall, "frmPointManage.Save", "列名无效：" + name);
    return name;
}

bool giftIsCardTypeKey(const std::string& key) { return automation::CaseInsensitiveEqual{}(key, "FCardType"); }

// A value as the table stores it: every value quoted, an empty card type as "All".
std::string giftValue(const std::string& column, const automation::Variant& value) {
    const std::string text = value.textOrEmpty();  // found whatever the case of the name
    return SqlString(giftIsCardTypeKey(column) ? GiftOfferBatch::storedCardType(text) : text);
}

std::string giftTable(const lumo::Dictionary& header) { return giftColumnName(header.item("Table").textOrEmpty()); }

// The header's key columns (PKCOL1..n).
std::vector<std::string> giftKeyColumns(const lumo::Dictionary& header) {
    std::vector<std::string> columns;
    // A count of 2 reads PKCOL1 and PKCOL2.
    const int keyCount = static_cast<int>(numberOf(header.item("PKColCount").textOrEmpty()));
    for (int p = 1; p <= keyCount; ++p) columns.push_back(header.item("PKCOL" + std::to_string(p)).textOrEmpty());
    return columns;
}

}  // namespace

// Blanks alone give "All", and " Gold " gives "Gold".
std::string GiftOfferBatch::storedCardType(const std::string& cardType) {
    const std::string trimmed = vb::Trim(cardType);
    return trimmed.empty() ? std::string("All") : trimmed;
}

std::string GiftOfferBatch::insert(const lumo::Dictionary& row, const lumo::Dictionary& header) {
    std::string fields, values;
    // Names and values grow in the same pass, which keeps the nth value under the nth column.
    for (const auto& entry : row.entries()) {
        fields += (fields.empty() ? "" : ",") + giftColumnName(entry.key);
        values += (values.empty() ? "" : ",") + giftValue(entry.key, entry.value);
    }
    return std::string(kGiftCrLf) + "Insert Into " + giftTable(header) + "(" + fields + ")" + kGiftCrLf + "Values(" +
           values + ")";
}

std::string GiftOfferBatch::update(const lumo::Dictionary& row, const lumo::Dictionary& header) {
    std::string assignments, condition;
    const std::vector<std::string> keyColumns = giftKeyColumns(header);
    for (const auto& entry : row.entries()) {
        bool inKey = false;
        for (const auto& column : keyColumns) inKey = inKey || automation::CaseInsensitiveEqual{}(column, entry.key);
        // Key columns identify the row and are never assigned. The condition below takes their
        // values from the same row, so this statement cannot change a key.
        if (inKey) continue;
        assignments +=
            (assignments.empty() ? "" : ",") + giftColumnName(entry.key) + "=" + giftValue(entry.key, entry.value);
    }
    for (const auto& column : keyColumns)
        condition += " And " + giftColumnName(column) + "=" + giftValue(column, row.item(column));
    // A row holding nothing but key columns yields an empty string, not a statement.
    if (assignments.empty()) return {};
    // "1=1" lets every key condition start with " And ", the first included.
    return std::string(kGiftCrLf) + "Update " + giftTable(header) + " Set " + assignments + " Where 1=1" + condition;
}

// The ids pass through numberOf, so they stand unquoted as numbers.
std::string GiftOfferBatch::keyCondition(const std::string& itemId, const std::string& cardType,
                                         const std::string& branchId) {
    return "FItemID=" + SqlNumber(numberOf(itemId)) + " and FCardType=" + SqlString(storedCardType(cardType)) +
           " and FBranchID=" + SqlNumber(numberOf(branchId));
}

std::string GiftOfferBatch::remove(const std::string& itemId, const std::string& cardType,
                                   const std::string& branchId) {
    return std::string(kGiftCrLf) + "Delete from T_Pos_VipGift where " + keyCondition(itemId, cardType, branchId);
}

// Normalises its parts just as keyCondition does, so offers can be compared in memory by the
// identity the table uses: item 12, a blank type and branch 3 give "12|All|3".
std::string GiftOfferBatch::key(const std::string& itemId, const std::string& cardType, const std::string& branchId) {
    return SqlNumber(numberOf(itemId)) + "|" + storedCardType(cardType) + "|" + SqlNumber(numberOf(branchId));
}

}  // namespace QelMCardManage
