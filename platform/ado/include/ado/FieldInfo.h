#pragma once
// What a recordset knows of one of its fields: the ADO facts it reports
// (Type, DefinedSize, Precision, NumericScale, Attributes), how its stored
// values read as Variants, and the base column it was read from (for
// writing changes back).
//
// Column types map to ADO types and VB values as follows:
//   int -> adInteger, Long             smallint -> adSmallInt, Integer
//   tinyint -> adUnsignedTinyInt, Byte bigint -> adBigInt, Long when it fits, else LongLong
//   bit -> adBoolean, Boolean          real -> adSingle, Single
//   float -> adDouble, Double          money -> adCurrency, Currency
//   decimal(p,s)/numeric -> adNumeric, Currency when s <= 4 and the value
//                 fits Currency (exact for amounts), else Double
//   char/varchar/text -> adChar/adVarChar/adLongVarChar, String
//   nchar/nvarchar/ntext -> adWChar/adVarWChar/adLongVarWChar, String
//   datetime/smalldatetime/date -> adDBTimeStamp, Date (from the canonical date text)
//   binary/varbinary/image -> adBinary/adVarBinary/adLongVarBinary, Byte array
//   no type known (expressions): the type of the first value that is not
//                 Null (integer adInteger/adBigInt, real adDouble, text
//                 adVarWChar, blob adVarBinary), each value read by its kind.
// Null reads as Null everywhere; a stored value that does not fit the
// column's type (text in an int column) reads as what it is rather than
// being lost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/Variant.h"
#include "sqldb/ColumnType.h"
#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"
#include "sqldb/ValueRef.h"

namespace ado {

enum class Reading : uint8_t {
    Auto,
    Text,
    Long,
    Integer,
    Byte,
    LongLong,
    Boolean,
    Single,
    Double,
    Currency,
    Decimal,
    Date,
    Bytes
};

automation::Variant readValue(sqldb::ValueRef value, Reading reading, int scale);

struct FieldInfo {
    std::string name;
    int32_t type = 0;  // DataTypeEnum
    int32_t definedSize = 0;
    int precision = 255;
    int scale = -1;          // -1: not known
    int32_t attributes = 0;  // FieldAttributeEnum flags
    Reading reading = Reading::Auto;

    std::string declaredType;
    std::string baseCatalog;
    std::string baseTable;
    std::string baseColumn;
    bool key = false;
    bool identity = false;

    // The facts of a result column; `rows` supplies the values when the
    // column has no type (the type then follows the first value not Null).
    static FieldInfo fromColumn(const sqldb::Column& column, const sqldb::ResultSet& rows, size_t index);
    // A field appended by the caller (Fields.Append).
    static FieldInfo fromAppend(std::string name, int32_t type, int32_t definedSize, int32_t attributes);

    // The common readings inline: a list or report reads every value this way.
    automation::Variant read(sqldb::ValueRef value) const {
        switch (reading) {
            case Reading::Long:
            case Reading::LongLong:
                if (value.isInteger() && value.integer() >= INT32_MIN && value.integer() <= INT32_MAX)
                    return automation::Variant(static_cast<int32_t>(value.integer()));
                break;
            case Reading::Double:
                if (value.isReal()) return automation::Variant(value.real());
                break;
            case Reading::Text:
                if (value.isText()) return automation::Variant(value.text());
                break;
            default: break;
        }
        return readValue(value, reading, scale);
    }
    automation::Variant read(const sqldb::Value& value) const { return read(sqldb::ValueRef(value)); }
    // The stored form of a value assigned to the field; error 3421 when the
    // value cannot become the field's type.
    sqldb::Value write(const automation::Variant& value) const;

    bool isText() const;
    bool isNumeric() const;
    bool isDate() const;
    bool isBoolean() const;
};

// How values of an ADO type read, and how a Variant is stored for it (also
// used for command parameters).
Reading readingOf(int32_t adoType);
inline automation::Variant readValue(const sqldb::Value& value, Reading reading, int scale) {
    return readValue(sqldb::ValueRef(value), reading, scale);
}
sqldb::Value storeValue(const automation::Variant& value, int32_t adoType);

// Canonical date text <-> VB date.
std::optional<automation::Date> dateFromText(std::string_view text);
std::string textFromDate(automation::Date date);

}  // namespace ado
