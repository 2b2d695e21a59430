#pragma once
// The one check of a value on its way into a column, whatever road it came
// by (a statement's value, a parameter, a recordset's field): what the
// column's declared type holds (a text's characters and length in the
// column's measure, a number, a whole number in its range, a real date)
// and what its note adds (columnrules/ColumnNotes.h: the decimals and the
// bound of money, points and prices). A value the column cannot hold is
// refused before anything is written, with DbError Refused whose message
// names the field in the clerk's words, in the language of the screen
// (columnrules/ScreenWording.h).
//
//   sqldb::checkStoredValue(sqldb::Value("2026-02-29"), type, "T_Pos_VipRecord", "birthday");
//   // throws DbError(Refused): 【出生日期】“2026-02-29”不是有效的日期。
#include <string_view>

#include "sqldb/ColumnType.h"
#include "sqldb/Value.h"

namespace sqldb {

// What the check needs to know of one column: its declared type, and its
// note's decimals and bound (found once, where the column is resolved).
struct StoredColumn {
    std::string table;
    std::string column;
    TypeInfo type;
    int decimals = -1;    // money and points 2, prices 4 (-1: none beyond the type's)
    double most = 0;      // the largest magnitude (0: the type's own)
    bool secret = false;  // a refusal never quotes the value
};

// The column described with its note.
StoredColumn storedColumn(std::string_view table, std::string_view column, const TypeInfo& type);
// Whether a check of the column can refuse anything at all (a column of
// unknown type or of blobs takes what it is given).
bool checksValues(const StoredColumn& column);

// Throws DbError(Refused) when the column cannot hold the value. NULL
// passes (the column's NOT NULL is the database's own).
void checkStoredValue(const Value& value, const StoredColumn& column);

}  // namespace sqldb
