#pragma once
// Text rules shared by the database layers: names compare case-insensitively
// (ASCII), and text values compare the way SQL Server's default collation does:
// without regard to letter case and ignoring trailing blanks.

#include <optional>
#include <string>
#include <string_view>

namespace sqldb {

// Name of the collation registered on every connection with compareText.
inline constexpr const char* kTextCollation = "TEXTCI";

// <0, 0, >0. Case-insensitive for ASCII letters (other characters compare by
// their UTF-8 bytes), trailing blanks ignored.
int compareText(std::string_view a, std::string_view b);
bool textEquals(std::string_view a, std::string_view b);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view s);
std::string toUpperAscii(std::string_view s);
std::string_view trimRightBlanks(std::string_view s);
std::string_view trimBlanks(std::string_view s);
// A name written as an SQL identifier in double quotes (a quote in it doubled),
// as both SQLite and PostgreSQL read it.
std::string quoteIdentifier(std::string_view name);

// Number of characters of a UTF-8 text.
std::size_t utf8Length(std::string_view s);

// The length of a UTF-8 text as a declared text column counts it: bytes of
// the double-byte code page for char and varchar (ASCII one, any other
// character two), UTF-16 code units for nchar and nvarchar (a character
// beyond the basic plane two). The measure is vb::gbk::columnLength, with
// which the boxes that feed a column count too.
std::size_t declaredLength(std::string_view s, bool unicode);
// The longest start of a UTF-8 text within that many units of declaredLength;
// a character is never split.
std::string_view leftByDeclaredLength(std::string_view s, std::size_t units, bool unicode);
// The text a char/varchar/nchar/nvarchar column of that length stores: the
// text itself when it fits, its start when only blanks lie beyond the length
// (they go silently); nullopt when characters would be lost (the server's
// error 8152, "String or binary data would be truncated.").
std::optional<std::string_view> fitDeclaredLength(std::string_view s, std::size_t length, bool unicode);

}  // namespace sqldb
