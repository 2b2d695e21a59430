/*
 * Turns declared column type names into TypeInfo values and writes such values back as SQL type
 * names. Parsing goes through parseTypeName, which looks in a per-thread memory of names already
 * read and calls readTypeName only for a new spelling. That function normalises the text, splits
 * off the arguments in parentheses and matches the remaining words against known spellings from
 * several SQL dialects. The way back is sqlName, which picks one spelling per type, so synonyms
 * merge: "memo" comes out as "ntext" and "timestamp" as "binary(8)".
 */
#include "sqldb/ColumnType.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sqldb/Text.h"

namespace sqldb {

// Fills in the precision and scale that a bare type implies: 19 and 4 for money, 18 for decimal.
// Every other type keeps the TypeInfo defaults, so a text made here has no length of its own
// choosing; text() is the way to give one.
TypeInfo TypeInfo::of(ColumnType t) {
    TypeInfo info;
    info.type = t;
    if (t == ColumnType::Money) {
        info.precision = 19;
        info.scale = 4;
    } else if (t == ColumnType::Decimal) {
        info.precision = 18;
    }
    return info;
}

TypeInfo TypeInfo::text(int size, bool unicode) {
    TypeInfo info;
    info.type = ColumnType::Text;
    info.size = size;
    info.unicode = unicode;
    return info;
}

TypeInfo TypeInfo::decimal(int precision, int scale) {
    TypeInfo info;
    info.type = ColumnType::Decimal;
    info.precision = precision;
    info.scale = scale;
    return info;
}

// Bit counts as an integer here, and through isExact and isNumeric it is therefore exact and
// numeric too.
bool TypeInfo::isInteger() const {
    switch (type) {
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt:
        case ColumnType::Bit: return true;
        default: return false;
    }
}

bool TypeInfo::isExact() const { return isInteger() || type == ColumnType::Decimal || type == ColumnType::Money; }

bool TypeInfo::isNumeric() const { return isExact() || type == ColumnType::Real || type == ColumnType::Float; }

// Size and flags decide the spelling, and isLong wins over both fixedLength and size: a long text
// is "text" or "ntext" whatever length it carries. Money is told apart by small alone, its
// precision and scale are not written. An Unknown type gives an empty string, which callers must
// be ready for.
std::string TypeInfo::sqlName() const {
    // A size of 0 or less is written as "max", the counterpart of arg() in readTypeName, which
    // reads "max" as 0: varchar(max) keeps its meaning both ways.
    auto sized = [](const char* name, int n) {
        return std::string(name) + "(" + (n > 0 ? std::to_string(n) : std::string("max")) + ")";
    };
    switch (type) {
        case ColumnType::Unknown: return "";
        case ColumnType::Integer: return "int";
        case ColumnType::SmallInt: return "smallint";
        case ColumnType::TinyInt: return "tinyint";
        case ColumnType::BigInt: return "bigint";
        case ColumnType::Bit: return "bit";
        case ColumnType::Real: return "real";
        case ColumnType::Float: return "float";
        case ColumnType::Decimal: return "decimal(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
        case ColumnType::Money: return small ? "smallmoney" : "money";
        case ColumnType::Text:
            if (isLong) return unicode ? "ntext" : "text";
            // A fixed-length text has no "max" form, so a missing size becomes 1.
            if (fixedLength) return sized(unicode ? "nchar" : "char", size > 0 ? size : 1);
            return sized(unicode ? "nvarchar" : "varchar", size);
        case ColumnType::DateTime: return small ? "smalldatetime" : "datetime";
        case ColumnType::Blob:
            if (isLong) return "image";
            return sized(fixedLength ? "binary" : "varbinary", size);
    }
    return "";
}

// Names the kind only, without length, precision or the small, long and unicode flags; sqlName
// gives the full declaration. The result is a string literal, so it never needs freeing and stays
// valid.
const char* columnTypeName(ColumnType t) {
    switch (t) {
        case ColumnType::Unknown: return "unknown";
        case ColumnType::Integer: return "int";
        case ColumnType::SmallInt: return "smallint";
        case ColumnType::TinyInt: return "tinyint";
        case ColumnType::BigInt: return "bigint";
        case ColumnType::Bit: return "bit";
        case ColumnType::Real: return "real";
        case ColumnType::Float: return "float";
        case ColumnType::Decimal: return "decimal";
        case ColumnType::Money: return "money";
        case ColumnType::Text: return "text";
        case ColumnType::DateTime: return "datetime";
        case ColumnType::Blob: return "blob";
    }
    return "unknown";
}

namespace {

TypeInfo readTypeName(std::string_view declared) {
    std::string s = toLowerAscii(trimBlanks(declared));
    // Split "name words (args)".
    std::string name;
    std::vector<std::string> args;
    auto open = s.find('(');
    // Whatever follows the closing parenthesis is dropped, and a missing one lets the arguments
    // run to the end of the text. "Decimal(18, 2)" gives the name "decimal" and the arguments "18"
    // and "2".
    if (open != std::string::npos) {
        name = std::string(trimBlanks(std::string_view(s).substr(0, open)));
        auto close = s.find(')', open);
        std::string inside = s.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        std::size_t start = 0;
        // The bound is inclusive so that empty arguments are kept in their place: "()" yields one
        // empty argument, for which arg() then returns its fallback.
        while (start <= inside.size()) {
            auto comma = inside.find(',', start);
            args.emplace_back(trimBlanks(std::string_view(inside).substr(
                start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else {
        name = s;
    }
    // Collapse inner runs of blanks.
    std::string words;
    for (char c : name) {
        if (c == ' ' || c == '\t') {
            if (!words.empty() && words.back() != ' ') words += ' ';
        } else {
            words += c;
        }
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    // Must follow the collapsing of blanks, since it expects exactly one blank after the word:
    // "national  char" becomes "national char" and then "nchar". The leading n is also what the
    // unicode tests below look at.
    if (words.rfind("national ", 0) == 0) words = "n" + words.substr(9);

    // A missing or empty argument gives the fallback, "max" gives 0. Text that is no number also
    // gives 0, as atoi reports no error.
    auto arg = [&](std::size_t i, int fallback) {
        if (i >= args.size() || args[i].empty()) return fallback;
        if (args[i] == "max") return 0;
        return std::atoi(args[i].c_str());
    };

    // A name that matches no branch leaves this value as constructed; nothing is thrown.
    TypeInfo t;
    // Arguments are ignored for the integer types, so "int identity(1,1)" is read as a plain int.
    if (words == "int" || words == "integer" || words == "long" || words == "counter" || words == "autoincrement" ||
        words == "int4" || words == "mediumint" || words == "int identity") {
        t.type = ColumnType::Integer;
    } else if (words == "smallint" || words == "short" || words == "int2") {
        t.type = ColumnType::SmallInt;
    } else if (words == "tinyint" || words == "byte") {
        t.type = ColumnType::TinyInt;
    } else if (words == "bigint" || words == "int8" || words == "unsigned big int") {
        t.type = ColumnType::BigInt;
    } else if (words == "bit" || words == "boolean" || words == "bool" || words == "yesno" || words == "logical") {
        t.type = ColumnType::Bit;
    } else if (words == "real" || words == "single" || words == "float4") {
        t.type = ColumnType::Real;
    } else if (words == "float") {
        // The argument is a precision in bits: float(24) is a Real, float(25) and a bare float are
        // a Float.
        t.type = arg(0, 53) <= 24 && !args.empty() ? ColumnType::Real : ColumnType::Float;
    } else if (words == "double" || words == "double precision" || words == "float8") {
        t.type = ColumnType::Float;
    } else if (words == "decimal" || words == "numeric" || words == "dec") {
        t.type = ColumnType::Decimal;
        t.precision = arg(0, 18);
        t.scale = arg(1, 0);
    } else if (words == "money" || words == "currency") {
        t.type = ColumnType::Money;
        t.precision = 19;
        t.scale = 4;
    } else if (words == "smallmoney") {
        t.type = ColumnType::Money;
        t.precision = 10;
        t.scale = 4;
        t.small = true;
    } else if (words == "char" || words == "character" || words == "nchar" || words == "ncharacter") {
        t.type = ColumnType::Text;
        t.fixedLength = true;
        t.unicode = words[0] == 'n';
        t.size = arg(0, 1);
    } else if (words == "varchar" || words == "nvarchar" || words == "character varying" || words == "nchar varying" ||
               words == "varchar2" || words == "string") {
        t.type = ColumnType::Text;
        t.unicode = words[0] == 'n';
        // Without a length, "string" is unbounded (0), while the varchar spellings get 1.
        t.size = arg(0, words == "string" ? 0 : 1);
    } else if (words == "text") {
        t.type = ColumnType::Text;
        if (args.empty()) {
            t.isLong = true;
        } else {  // Jet's Text(n) is a Unicode varchar
            t.size = arg(0, 255);
            t.unicode = true;
        }
    } else if (words == "ntext" || words == "memo" || words == "longtext" || words == "clob" || words == "longchar") {
        t.type = ColumnType::Text;
        t.isLong = true;
        t.unicode = words != "clob";
    } else if (words == "uniqueidentifier" || words == "guid") {
        t.type = ColumnType::Text;
        t.size = 38;
    } else if (words == "datetime" || words == "date" || words == "datetime2" || words == "time" ||
               words == "datetimeoffset") {
        t.type = ColumnType::DateTime;
    } else if (words == "smalldatetime") {
        t.type = ColumnType::DateTime;
        t.small = true;
    } else if (words == "binary" || words == "varbinary" || words == "blob" || words == "image" ||
               words == "longbinary" || words == "oleobject" || words == "timestamp" || words == "rowversion") {
        t.type = ColumnType::Blob;
        t.fixedLength = words == "binary" || words == "timestamp" || words == "rowversion";
        t.isLong = words == "image" || words == "blob" || words == "longbinary" || words == "oleobject";
        // A row version is always 8 bytes whatever its arguments. Otherwise a missing length means
        // 0 for the long kinds and 1 for binary and varbinary.
        t.size = words == "timestamp" || words == "rowversion" ? 8 : arg(0, t.isLong ? 0 : 1);
    }
    return t;
}

// Together with std::equal_to<>, is_transparent lets the map be searched with a string_view, so a
// hit builds no std::string.
struct TypeNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// The key is the text exactly as given, so "INT" and "int" are two entries with equal results, and
// unrecognised names are remembered as well. Being thread_local, the map needs no lock. The result
// is returned by value, so emptying the map later cannot invalidate what a caller holds.
TypeInfo parseTypeName(std::string_view declared) {
    // The same few names come back on every run of a statement (the
    // conversions of a query, the variables of a batch): each thread keeps
    // what it has read. The names are the program's own, so the set stays
    // small; it is emptied should it ever grow large.
    thread_local std::unordered_map<std::string, TypeInfo, TypeNameHash, std::equal_to<>> read;
    if (auto it = read.find(declared); it != read.end()) return it->second;
    if (read.size() >= 1024) read.clear();
    return read.emplace(std::string(declared), readTypeName(declared)).first->second;
}

}  // namespace sqldb
