#pragma once
// The login properties string that the host hands to every component:
// "ConnectString={Provider=...;Data Source=...};DBMS Name=...;UserID=16394;..."
// Entries are key=value separated by ";"; a value in braces may hold ";" and
// "="; keys are unique without regard to letter case. Reading follows the
// components' own parser (a braced value ends at its first "}", text between
// that brace and the next ";" is ignored, an entry without a key ends the
// text); writing braces every value that needs it, so that the components
// read back exactly what was set.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class LoginProperties {
public:
    // The keys the host fills at login.
    static constexpr const char* ConnectString = "ConnectString";
    static constexpr const char* DbmsName = "DBMS Name";
    static constexpr const char* DbmsVersion = "DBMS Version";
    static constexpr const char* Language = "LANGUAGE";
    static constexpr const char* AcctType = "AcctType";
    static constexpr const char* SubID = "SubID";
    static constexpr const char* UserID = "UserID";
    static constexpr const char* UserName = "UserName";
    static constexpr const char* MachineName = "MachineName";
    static constexpr const char* IP = "IP";
    static constexpr const char* AcctName = "AcctName";

    LoginProperties() = default;
    // Error 457 for a key given twice.
    static LoginProperties parse(std::string_view text);
    // Hands each entry of a text to `entry` in order (key and value without
    // the blanks at their ends), as the components read it; `entry` may end
    // the reading by raising. Keys given twice are left to `entry`.
    static void readEntries(std::string_view text,
                            const std::function<void(std::string_view key, std::string_view value)>& entry);

    std::optional<std::string> find(std::string_view key) const;
    // The value, or the empty text when the key is absent.
    std::string value(std::string_view key) const { return find(key).value_or(std::string()); }
    // Adds the key or replaces its value (blanks at the value's ends are
    // dropped, as the readers drop them). Error 5 for an empty key, a key
    // holding "=" or ";" or blanks at its ends, or a value holding "}" (it
    // could not be read back).
    void set(std::string_view key, std::string_view value);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    std::string toString() const;

    // The logged-in user's id; error 13 when "UserID" is missing or not a number.
    int32_t userId() const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace host
