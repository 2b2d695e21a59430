#pragma once
// The one check of a value on its way into a column, whatever road it came
// by (a statement's value, a parameter, a recordset's field): what the
// column's declared type holds (a text's characters and length in the
// column's measure and no control characters, a number, a whole number in
// its range, a real date within the years of its column, which a number
// written to it counts as days after 1900-01-01, as the engines store it)
// and what its note adds (columnrules/ColumnNotes.h: the decimals and the
// bound of money, points and prices). A value the column cannot hold is
// refused before anything is written, with DbError Refused whose message
// names the field in the clerk's words, in the language of the screen
// (columnrules/ScreenWording.h).
//
//   const auto birthday = sqldb::storedColumn("T_Pos_VipRecord", "birthday", type);  // once
//   sqldb::checkStoredValue(sqldb::Value("2026-02-29"), birthday);                 // each value
//   // throws DbError(Refused): 【出生日期】“2026-02-29”不是有效的日期。
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/DbError.h"
#include "sqldb/Value.h"

namespace sqldb {

// What the check needs to know of one column: its declared type, its note
// (the decimals and bound of money, points and prices; a secret; a text of
// several lines; the table of its codes or of the records it refers to) and
// the bounds they make, all found
// once where the column is resolved (a statement's plan, a recordset's
// fields), so that each value is checked without looking anything up.
struct StoredColumn {
    std::string table;
    std::string column;
    TypeInfo type;
    int decimals = -1;    // money and points 2, prices 4 (-1: none beyond the type's)
    double most = 0;      // the largest magnitude (0: the type's own)
    bool secret = false;  // a refusal never quotes the value
    bool lines = true;    // a text keeps its tabs and line breaks (false: one line, as its box)
    // A code column: the table that holds its codes and their column (empty: none).
    std::string codeTable, codeColumn;
    // A reference (columnrules' note): codeTable's record (or alsoTable's)
    // whose codeColumn holds the value, meeting each condition (column, value
    // as SQL writes it; a null column counting as holding it). A value that
    // names no record (namesNoRecord) passes; `none` names none besides null,
    // 0 and a blank text.
    bool reference = false;
    std::string alsoTable;
    std::vector<std::pair<std::string, std::string>> usable;
    std::string none;
    // A value no other row of the table holds (a blank text passes).
    bool unique = false;
    // The bounds of a number, from the type and the note (none: unbounded).
    std::optional<double> least, greatest;
    // A column of numbers: a number within [low, high] that, for a column
    // keeping `scale` (10 to the power of its decimals; 0: any decimals),
    // times scale is a whole number passes at once (quicklyHolds, below).
    bool numbers = false;
    double low = 0, high = 0, scale = 0;
};

// Whether the column certainly holds a number: what nearly every value
// written takes, without the full check (a number it fails may still pass
// that: 0.1 + 0.2 keeps two decimals as its digits show it).
inline bool quicklyHolds(double number, const StoredColumn& column) {
    if (!column.numbers || !(number >= column.low && number <= column.high)) return false;
    if (column.scale == 0) return true;
    // Whole hundredths (or ten-thousandths) to the last bit, within the
    // fifteen digits a double shows: the digits shown have no more decimals.
    const double scaled = number * column.scale;
    return scaled < 1e15 && scaled > -1e15 && scaled == std::trunc(scaled);
}

// The column described with its note. Throws nothing.
StoredColumn storedColumn(std::string_view table, std::string_view column, const TypeInfo& type);
// Whether a check of the column can refuse anything at all (a column of
// unknown type or of blobs takes what it is given).
bool checksValues(const StoredColumn& column);

// Whether a date column certainly holds a text in the engine's own form of
// a date (2024-02-29 10:30:00.000), read without the general parse.
bool quicklyHoldsDate(std::string_view text, const StoredColumn& column);

// Throws DbError(Refused) when the column cannot hold the value. NULL
// passes (the column's NOT NULL is the database's own). A code column's
// code is not looked up here: the writer asks its table (refuseCode).
void checkStoredValue(const Value& value, const StoredColumn& column);
// The refusal of a code its column's table does not hold (DbError Refused,
// naming the field): thrown by the writer that looked the code up. For a
// reference: the record chosen is gone or disabled; for a unique column: the
// value is another row's.
[[noreturn]] void refuseCode(const Value& value, const StoredColumn& column);

// The refusal of a value another row of the table holds, told by the
// database's own unique index or key where a writer beside the write's own
// check got there first: the column's refusal in the clerk's words (as
// refuseCode's for a unique column), naming the value where the database
// said it. Empty for a column no note names: the database's words stand.
std::optional<DbError> takenRefusal(std::string_view table, std::string_view column,
                                    std::optional<std::string_view> value);

// Whether a reference column's value names no record (null; 0 for a column
// of numbers; a blank text; the column's `none`): such a value passes.
bool namesNoRecord(const Value& value, const StoredColumn& column);

// The query that finds a reference's record on a database file, its value
// bound to ?1 (SQLite's own SQL): "SELECT 1 FROM t_Emp WHERE FItemID = ?1
// AND coalesce(FDeleted, 0) = 0 LIMIT 1". Empty for a column that is no
// reference. The T-SQL engine writes the same condition for each backend.
std::string referenceLookupSql(const StoredColumn& column);

}  // namespace sqldb
