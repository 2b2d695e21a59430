/*
 * Splits a login text into key and value pairs and answers questions about them. parseString fills
 * the table that the lookups search, so it has to come first; before it they raise ObjectNotSet.
 * Keys are compared without regard to case, and an absent key is an error, not an empty value.
 */
#include "ZarGlobal/CParse.h"

#include <cctype>
#include <limits>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "host/LoginProperties.h"

namespace ZarGlobal {

using automation::Variant;

const automation::ClassInfo& CParse::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<CParse>("CParse", [](auto& c) {
        c.method("GetProperty", &CParse::getProperty);
        c.method("IsIndustry", &CParse::isIndustry);
        c.method("ParseString", &CParse::parseString);
        c.property("ConDBMSName", &CParse::conDBMSName);
        c.property("ConDBMSVersion", &CParse::conDBMSVersion);
        c.property("ConStr", &CParse::conStr);
        c.property("LanguageID", &CParse::languageID);
        c.property("PropsString", &CParse::propsString);
        c.property("SubID", &CParse::subID);
        c.property("UserID", &CParse::userIDValue);
        c.property("UserName", &CParse::userName);
    });
    return info;
}

bool CParse::parseString(std::string_view text) {
    // The text is copied first, so the views handed to the callback point into the object's own
    // string.
    text_ = std::string(text);
    // A fresh table replaces the one of an earlier parse, so no old entries remain.
    table_.emplace();
    // The entries before a key given twice stay stored.
    host::LoginProperties::readEntries(text_, [&](std::string_view key, std::string_view value) {
        for (const auto& entry : *table_)
            if (automation::iequals(entry.first, key))
                automation::raise(automation::err::KeyAlreadyAssociated, "CParse.ParseString");
        table_->emplace_back(std::string(key), std::string(value));
    });
    return true;
}

const std::vector<std::pair<std::string, std::string>>& CParse::entries() const {
    // No table means parseString never ran. A text without entries leaves an empty table, and
    // getProperty then raises InvalidCall instead.
    if (!table_) automation::raise(automation::err::ObjectNotSet, "CParse.GetProperty");
    return *table_;
}

std::string CParse::getProperty(std::string_view key) const {
    for (const auto& entry : entries())
        if (automation::iequals(entry.first, key)) return entry.second;
    automation::raise(automation::err::InvalidCall, "CParse.GetProperty");
}

bool CParse::isIndustry() const {
    std::string type = getProperty("AcctType");
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (auto& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type == "GY";
}

int32_t CParse::userID() const { return Variant(getProperty("UserID")).toLong(); }

Variant CParse::userIDValue() const {
    int32_t id = userID();
    // Small numbers are handed out as 16-bit integers: 32767 stays int16_t, 32768 becomes int32_t.
    if (id >= std::numeric_limits<int16_t>::min() && id <= std::numeric_limits<int16_t>::max())
        return Variant(static_cast<int16_t>(id));
    return Variant(id);
}

}  // namespace ZarGlobal
