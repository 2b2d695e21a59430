#pragma once
// Type hints for result columns, variables and table columns, in the terms the
// ADO layer reports (Type, DefinedSize, Precision, NumericScale) and the T-SQL
// engine reasons with (precedence, implicit conversions).

#include <cstdint>
#include <string>
#include <string_view>

namespace sqldb {

enum class ColumnType : std::uint8_t {
    Unknown,
    Integer,   // int, 32-bit
    SmallInt,  // 16-bit
    TinyInt,   // 0..255
    BigInt,    // 64-bit
    Bit,
    Real,      // 4-byte float
    Float,     // 8-byte float
    Decimal,   // decimal/numeric(p,s), stored as a double rounded to s places
    Money,     // money/smallmoney: decimal with 4 places
    Text,      // char/varchar/nchar/nvarchar/text/ntext
    DateTime,  // datetime/smalldatetime/date, stored as canonical text (see DateTime.h)
    Blob       // binary/varbinary/image
};

struct TypeInfo {
    ColumnType type = ColumnType::Unknown;
    int size = 0;              // characters for Text, bytes for Blob; 0 = unlimited (max, text, ntext, image)
    int precision = 0;         // Decimal and Money
    int scale = 0;             // Decimal and Money
    bool unicode = false;      // nchar, nvarchar, ntext
    bool fixedLength = false;  // char, nchar, binary
    bool isLong = false;       // text, ntext, image
    bool small = false;        // smalldatetime, smallmoney

    static TypeInfo of(ColumnType t);
    static TypeInfo text(int size, bool unicode = false);
    static TypeInfo decimal(int precision, int scale);

    bool isKnown() const { return type != ColumnType::Unknown; }
    bool isText() const { return type == ColumnType::Text; }
    bool isDateTime() const { return type == ColumnType::DateTime; }
    bool isInteger() const;  // Integer, SmallInt, TinyInt, BigInt, Bit
    bool isExact() const;    // integers, Decimal, Money
    bool isNumeric() const;  // integers, Real, Float, Decimal, Money

    // The T-SQL spelling, e.g. "decimal(18,2)", "nvarchar(50)", "int", "datetime".
    std::string sqlName() const;

    bool operator==(const TypeInfo&) const = default;
};

// Reads a declared column type as written by T-SQL DDL, by the Jet words of the
// account-control scripts (Counter, Text(n), Short, Long, Currency, Memo ...) or
// by plain SQLite DDL (INTEGER, REAL, TEXT, BLOB, NUMERIC). Unknown words give
// ColumnType::Unknown.
TypeInfo parseTypeName(std::string_view declared);

const char* columnTypeName(ColumnType t);

// Metadata of one result column.
struct Column {
    std::string name;
    std::string declaredType;  // as declared in the table, or the T-SQL spelling of the inferred type
    TypeInfo type;
    bool nullable = true;
    std::string baseCatalog;  // "main", "temp" or an attached catalogue, when known
    std::string baseTable;    // table the value comes from, when it is a plain column of one
    std::string baseColumn;
    bool key = false;       // part of the base table's primary key
    bool identity = false;  // assigned by the database on insert
};

}  // namespace sqldb
