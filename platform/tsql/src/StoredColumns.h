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
#include <array>
#include <atomic>
#include <cstddef>

#include "sqldb/StoredValue.h"

namespace tsql {

// The column's number (the first one given to the same table, column and
// type). Throws DbError beyond 262,144 columns, more than a process meets.
int storedColumnNumber(const sqldb::StoredColumn& column);
namespace storedcolumns {
// Chunks of columns that never move once made, so that a reader needs no
// lock: a number is published (count) only after its column is written.
inline constexpr int kChunk = 256;
inline constexpr int kChunks = 1024;
using Chunk = std::array<sqldb::StoredColumn, kChunk>;
extern std::array<std::atomic<Chunk*>, kChunks> chunks;
extern std::atomic<int> count;
}  // namespace storedcolumns

// The column of a number, or null for a number never given. Inline: it is
// asked for every value the statements check.
inline const sqldb::StoredColumn* storedColumnByNumber(int number) {
    using namespace storedcolumns;
    if (number < 0 || number >= count.load(std::memory_order_acquire)) return nullptr;
    const Chunk* chunk = chunks[static_cast<std::size_t>(number / kChunk)].load(std::memory_order_relaxed);
    return &(*chunk)[static_cast<std::size_t>(number % kChunk)];
}

}  // namespace tsql
