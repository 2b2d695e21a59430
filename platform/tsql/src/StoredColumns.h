#pragma once
// The columns the generated SQL checks values against as they are stored
// (tsql_check, tsql_fit), each by a number the SQL carries: the column's
// rule is found once, when the statement is planned, and a value is checked
// by an index into this table, for every row, without looking anything up.
// The numbers hold for the process (the same column and type, the same
// number); the table only grows, and is read without a lock.
//
//   const int n = tsql::storedColumnNumber(sqldb::storedColumn("ICSaleEntry", "FQty", type));
//   sql = "tsql_check(" + value + ", " + std::to_string(n) + ")";
//   ... tsql::storedColumnByNumber(n)  // in the function, for each row
#include "sqldb/StoredValue.h"

namespace tsql {

// The column's number (the first one given to the same table, column and
// type). Throws DbError beyond 262,144 columns, more than a process meets.
int storedColumnNumber(const sqldb::StoredColumn& column);
// The column of a number, or null for a number never given.
const sqldb::StoredColumn* storedColumnByNumber(int number);

}  // namespace tsql
