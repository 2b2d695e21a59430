#pragma once
// The login properties string read into a keyed table, the way the retail
// libraries read single values (the user id, the user name) out of it:
//
//   ConnectString={Provider=SQLOLEDB.1;Data Source=(local)};UserID=16;UserName=Manager
//
// The text is read by the host's reader of login properties
// (host::LoginProperties::readEntries): a key runs up to the next "="; a
// value up to the next ";", or, when it starts with "{", up to the next "}"
// (what follows up to the next ";" is dropped). Keys and values lose their
// blanks at both ends; parsing stops at the first empty key; keys compare
// without regard to letter case.
//
// Each library holds one parser of its own (moduleParser()); a parse
// replaces what the parse before it read.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RetailModule {

class MParse {
public:
    // Reads the text into a new table; always true. Error 457 at a key that
    // occurs a second time (the keys before it stay in the table).
    bool parsePropsString(std::string_view text);
    bool parseProps(std::string_view text) { return parsePropsString(text); }

    // The value read under the key; error 5 for a key the last parse did not
    // produce (or before any parse).
    std::string getPropValue(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // "UserID" as a 16-bit number: error 13 when it is not numeric, 6 above
    // 32767, 5 when there is no such key.
    int16_t getUserID() const;
    int16_t getPropsUserID() const { return getUserID(); }
    std::string getUserName() const { return getPropValue("UserName"); }

    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// True for a non-empty text of the digits 0 to 9 only.
bool isAllDigits(std::string_view text);

}  // namespace RetailModule
