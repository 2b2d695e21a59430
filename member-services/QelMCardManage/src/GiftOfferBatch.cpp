#include "QelMCardManage/GiftOfferBatch.h"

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

const std::string& giftColumnName(const std::string& name) {
    bool plain = !name.empty();
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            plain = false;
    if (!plain) automation::raise(automation::err::InvalidCall, "frmPointManage.Save", "列名无效：" + name);
    return name;
}

bool giftIsCardTypeKey(const std::string& key) { return automation::CaseInsensitiveEqual{}(key, "FCardType"); }

}  // namespace

std::string GiftOfferBatch::storedCardType(const std::string& cardType) {
    const std::string trimmed = vb::Trim(cardType);
    return trimmed.empty() ? std::string("All") : trimmed;
}

std::string GiftOfferBatch::replace(const lumo::Dictionary& row, const lumo::Dictionary& header) {
    std::string fields, values;
    for (const auto& entry : row.entries()) {
        std::string value = entry.value.textOrEmpty();
        if (giftIsCardTypeKey(entry.key)) value = storedCardType(value);
        fields += (fields.empty() ? "" : ",") + giftColumnName(entry.key);
        values += (values.empty() ? "" : ",") + SqlString(value);
    }
    std::string condition;
    const int keyCount = static_cast<int>(numberOf(header.item("PKColCount").textOrEmpty()));
    for (int p = 1; p <= keyCount; ++p) {
        const std::string column = header.item("PKCOL" + std::to_string(p)).textOrEmpty();
        std::string value = row.item(column).textOrEmpty();  // found whatever the case of the name
        if (giftIsCardTypeKey(column)) value = storedCardType(value);
        condition += " And " + giftColumnName(column) + "=" + SqlString(value);
    }
    const std::string table = giftColumnName(header.item("Table").textOrEmpty());
    return std::string(kGiftCrLf) + "Delete from " + table + " Where 1=1 " + condition + kGiftCrLf + "Insert Into " +
           table + "(" + fields + ")" + kGiftCrLf + "Values(" + values + ")";
}

std::string GiftOfferBatch::remove(const std::string& itemId, const std::string& cardType,
                                   const std::string& branchId) {
    return std::string(kGiftCrLf) + "Delete from T_Pos_VipGift where FItemID=" + SqlNumber(numberOf(itemId)) +
           " and FCardType=" + SqlString(storedCardType(cardType)) + " and FBranchID=" + SqlNumber(numberOf(branchId));
}

std::string GiftOfferBatch::key(const std::string& itemId, const std::string& cardType, const std::string& branchId) {
    return SqlNumber(numberOf(itemId)) + "|" + storedCardType(cardType) + "|" + SqlNumber(numberOf(branchId));
}

}  // namespace QelMCardManage
