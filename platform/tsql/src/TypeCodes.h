#pragma once
// A T-SQL type as one whole number, for the type arguments of the engine's
// SQL functions on SQLite (tsql_cast): the function reads the type from it
// at every row without reading and comparing a type name. Every field of
// the type is kept, so the type read back equals the one written.

#include <cstdint>
#include <optional>

#include "sqldb/ColumnType.h"

namespace tsql {

inline std::optional<std::int64_t> typeCode(const sqldb::TypeInfo& t) {
    if (t.size < 0 || t.precision < 0 || t.precision > 255 || t.scale < 0 || t.scale > 255) return std::nullopt;
    const std::int64_t flags = (t.unicode ? 1 : 0) | (t.fixedLength ? 2 : 0) | (t.isLong ? 4 : 0) | (t.small ? 8 : 0);
    return static_cast<std::int64_t>(t.type) | static_cast<std::int64_t>(t.precision) << 8 |
           static_cast<std::int64_t>(t.scale) << 16 | flags << 24 | static_cast<std::int64_t>(t.size) << 32;
}

inline sqldb::TypeInfo typeOfCode(std::int64_t code) {
    sqldb::TypeInfo t;
    t.type = static_cast<sqldb::ColumnType>(code & 0xFF);
    t.precision = static_cast<int>(code >> 8 & 0xFF);
    t.scale = static_cast<int>(code >> 16 & 0xFF);
    const auto flags = code >> 24 & 0xF;
    t.unicode = flags & 1;
    t.fixedLength = flags & 2;
    t.isLong = flags & 4;
    t.small = flags & 8;
    t.size = static_cast<int>(code >> 32);
    return t;
}

}  // namespace tsql
