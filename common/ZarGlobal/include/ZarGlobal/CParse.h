#pragma once
// The login properties string: "Key=Value;Key={value with ; and =};...".
// ParseString turns it into a table of entries whose keys are unique without
// regard to letter case; the well-known keys have properties of their own.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/ClassInfo.h"
#include "host/IParseObject.h"

namespace ZarGlobal {

class CParse : public automation::Object, public host::IParseObject {
public:
    const automation::ClassInfo& classInfo() const override;

    // Stores the text, then reads it into a new table. Error 457 on a key
    // that the table already holds (the entries before it stay).
    bool parseString(std::string_view text);

    // Error 91 before the first ParseString, 5 for a key not in the table.
    std::string getProperty(std::string_view key) const override;
    bool isIndustry() const;

    std::string conDBMSName() const { return getProperty("DBMS Name"); }
    std::string conDBMSVersion() const { return getProperty("DBMS Version"); }
    std::string conStr() const { return getProperty("ConnectString"); }
    std::string languageID() const override { return getProperty("LANGUAGE"); }
    std::string subID() const { return getProperty("SubID"); }
    std::string userName() const override { return getProperty("UserName"); }
    std::string propsString() const override { return text_; }
    // "UserID" as a number: 13 for text that is not numeric, 6 outside the
    // 32-bit range.
    int32_t userID() const override;
    // The late-bound UserID: an Integer while the id fits 16 bits, a Long above.
    automation::Variant userIDValue() const;

    // The entries in the order they were read.
    const std::vector<std::pair<std::string, std::string>>& entries() const;

private:
    std::string text_;
    std::optional<std::vector<std::pair<std::string, std::string>>> table_;
};

}  // namespace ZarGlobal
