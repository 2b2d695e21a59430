#pragma once
// Values to and from libpq: parameters in the wire's text form (blobs in
// binary), typed by their kind; results read into compact result sets.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"

struct pg_result;

namespace sqldb {

// The server type of a parameter of that value's kind (0: let the server read it in context).
unsigned pgParameterType(const Value& value);

// The parameters of one call, kept alive while the call runs. Texts and blobs
// are read where the values keep them (which outlive the call); numbers are
// written out here, in place for a statement's usual few parameters.
class PgParameters {
public:
    explicit PgParameters(std::span<const Value> params);
    PgParameters(const PgParameters&) = delete;
    PgParameters& operator=(const PgParameters&) = delete;
    int count() const { return count_; }
    const char* const* values() const { return values_; }
    const int* lengths() const { return lengths_; }
    const int* formats() const { return formats_; }

private:
    static constexpr std::size_t kInline = 8;
    // Long enough for any integer and any real as formatReal writes it.
    static constexpr std::size_t kNumberRoom = 32;
    // A number's text, NUL-terminated, where it stays put until the call ends.
    const char* keep(std::string_view text);

    int count_ = 0;
    const char** values_ = inlineValues_;
    int* lengths_ = inlineLengths_;
    int* formats_ = inlineFormats_;
    const char* inlineValues_[kInline] = {};
    int inlineLengths_[kInline] = {};
    int inlineFormats_[kInline] = {};
    char numbers_[kInline * kNumberRoom] = {};
    std::size_t numbersUsed_ = 0;
    // For more parameters than fit in place.
    std::vector<const char*> moreValues_;
    std::vector<int> moreLengths_, moreFormats_;
    std::vector<std::string> moreNumbers_;  // reserved up front: never moved
};

// The rows of a result in the text format: integers, reals, booleans (as 0 and
// 1), dates and times (as the canonical date text), bytea (as blobs), the
// rest as text. Columns are described from the server's types.
ResultSet readPgResult(pg_result* result);

}  // namespace sqldb
