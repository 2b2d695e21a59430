#pragma once
// Reading the arguments of the engine's SQL functions the way T-SQL reads
// them: text of any value, whole numbers of texts and numbers.

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "Conversions.h"

namespace tsql::runtime {

// Whether any of the first count arguments is NULL.
inline bool anyNull(std::span<const sqldb::Value> args, std::size_t count) {
    for (std::size_t i = 0; i < count && i < args.size(); ++i)
        if (args[i].isNull()) return true;
    return false;
}

inline std::string textOf(const sqldb::Value& v) {
    if (v.isText()) return v.text();
    if (v.isReal()) return numberText(v, sqldb::TypeInfo::of(sqldb::ColumnType::Float));
    return v.toText();
}

// A double beyond the range of long long stops at its end (NaN is 0).
inline long long integerOf(const sqldb::Value& v) {
    sqldb::Value n = toNumber(v);
    if (n.isInteger()) return n.integer();
    const double x = std::trunc(n.toReal());
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(x);
}

}  // namespace tsql::runtime
