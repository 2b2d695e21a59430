#pragma once
// Values to and from libpq: parameters in the wire's text form (blobs in
// binary), typed by their kind; results read into compact result sets.

#include <span>
#include <string>
#include <vector>

#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"

struct pg_result;

namespace sqldb {

// The server type of a parameter of that value's kind (0: let the server read it in context).
unsigned pgParameterType(const Value& value);

// The parameters of one call, kept alive while the call runs.
class PgParameters {
public:
    explicit PgParameters(std::span<const Value> params);
    int count() const { return static_cast<int>(values_.size()); }
    const char* const* values() const { return values_.data(); }
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// The rows of a result in the text format: integers, reals, booleans (as 0 and
// 1), dates and times (as the canonical date text), bytea (as blobs), the
// rest as text. Columns are described from the server's types.
ResultSet readPgResult(pg_result* result);

}  // namespace sqldb
