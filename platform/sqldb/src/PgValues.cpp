/*
 * Carries values between the database layer and libpq in both directions. On the way out,
 * PgParameters lays a call's values out as the parallel pointer, length and format arrays that
 * libpq reads, while pgParameterType gives the matching server type for each value. On the way
 * back, readPgResult walks a finished result once for its columns and once for its cells, and
 * appends each cell in row order. Two switches over the server type steer that second path: typeOf
 * decides how a column is described, readingOf how its text is parsed.
 */
#include "PgValues.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace sqldb {

namespace {

// Server type numbers (pg_type.oid) the layer reads or sends.
enum PgType : unsigned {
    kBool = 16,
    kBytea = 17,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// How a field's text is to be parsed, which is coarser than the column's described type: int2,
// int4, int8 and oid all share Integer.
enum class Reading : unsigned char { Text, Integer, Real, Bool, Blob, Date, Time, Timestamp };

// Types without a case of their own, such as varchar and money, fall to Text and keep the server's
// wording.
Reading readingOf(unsigned type) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: return Reading::Integer;
        case kFloat4:
        case kFloat8:
        case kNumeric: return Reading::Real;
        case kBool: return Reading::Bool;
        case kBytea: return Reading::Blob;
        case kDate: return Reading::Date;
        case kTime: return Reading::Time;
        case kTimestamp:
        case kTimestampTz: return Reading::Timestamp;
        default: return Reading::Text;
    }
}

// The modifier is the server's declared length or precision plus 4, and negative when none was
// declared, hence the tests for at least 4. A varchar(20) arrives as 24 and gives 20; without a
// declared length the result is 0.
TypeInfo typeOf(unsigned type, int modifier) {
    switch (type) {
        case kBool: return TypeInfo::of(ColumnType::Bit);
        case kInt2: return TypeInfo::of(ColumnType::SmallInt);
        case kInt4: return TypeInfo::of(ColumnType::Integer);
        case kInt8:
        case kOid: return TypeInfo::of(ColumnType::BigInt);
        case kFloat4: return TypeInfo::of(ColumnType::Real);
        case kFloat8: return TypeInfo::of(ColumnType::Float);
        case kMoney: return TypeInfo::of(ColumnType::Money);
        case kNumeric:
            // Precision sits in the upper 16 bits and scale in the lower ones. For numeric(10,2)
            // the modifier is 655366; less 4 that is 655362, which splits into 10 and 2.
            if (modifier >= 4) return TypeInfo::decimal(((modifier - 4) >> 16) & 0xffff, (modifier - 4) & 0xffff);
            return TypeInfo::decimal(38, 10);
        case kBytea: return TypeInfo::of(ColumnType::Blob);
        case kDate:
        case kTime:
        case kTimestamp:
        case kTimestampTz: return TypeInfo::of(ColumnType::DateTime);
        case kBpchar: {
            auto t = TypeInfo::text(modifier >= 4 ? modifier - 4 : 0);
            t.fixedLength = true;
            return t;
        }
        case kVarchar: return TypeInfo::text(modifier >= 4 ? modifier - 4 : 0);
        default: return TypeInfo::text(0);
    }
}

// "2024-05-01 13:07:00.5+08" and the like to "2024-05-01 13:07:00.500".
// Dates outside years 1..9999 (BC, infinity) stay as the server wrote them.
std::size_t canonicalDate(std::string_view in, Reading reading, char (&out)[24]) {
    // The defaults fill in whatever the type lacks: a time of 13:07:00 becomes "1900-01-01
    // 13:07:00.000", and a bare date gets midnight.
    std::string_view date = "1900-01-01", time = "00:00:00", fraction;
    if (reading == Reading::Time) {
        time = in.substr(0, 8);
        if (in.size() > 9 && in[8] == '.') fraction = in.substr(9);
    } else {
        // Returning 0 tells the caller to keep the server's text. "infinity" is too short to pass,
        // and a five-digit year has a digit where the first dash must be.
        if (in.size() < 10 || in[4] != '-' || in[7] != '-') return 0;
        date = in.substr(0, 10);
        if (reading == Reading::Timestamp) {
            if (in.size() < 19 || in[10] != ' ') return 0;
            time = in.substr(11, 8);
            if (in.size() > 20 && in[19] == '.') fraction = in.substr(20);
        }
        if (in.size() > 19 && in.find(" BC") != std::string_view::npos) return 0;
    }
    std::memcpy(out, date.data(), 10);
    out[10] = ' ';
    std::memcpy(out + 11, time.data(), 8);
    out[19] = '.';
    // Always three digits: a short fraction is padded with zeros and a long one is cut, not
    // rounded, so .9996 gives .999.
    for (int i = 0; i < 3; ++i) {
        char c = i < static_cast<int>(fraction.size()) ? fraction[i] : '0';
        out[20 + i] = (c >= '0' && c <= '9') ? c : '0';
    }
    // A zone offset ends the fraction: digits read past it were zero-filled above.
    for (int i = 0; i < 3 && i < static_cast<int>(fraction.size()); ++i)
        if (fraction[i] < '0' || fraction[i] > '9') {
            // With ".5+10" the loop above has written "501", taking the 1 from the offset;
            // clearing from the plus sign onward leaves "500". The offset is dropped without
            // shifting the time.
            for (int j = i; j < 3; ++j) out[20 + j] = '0';
            break;
        }
    // The length without a terminator: out[23] is not written, so callers must pass the length
    // along.
    return 23;
}

}  // namespace

// The type has to agree with the form PgParameters writes: integers and reals as decimal text,
// blobs as raw bytes. Text and null go untyped, so the server can settle on a date or numeric,
// say, from where the parameter stands.
unsigned pgParameterType(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Integer: return kInt8;
        case ValueKind::Real: return kFloat8;
        case ValueKind::Blob: return kBytea;
        case ValueKind::Text:
        case ValueKind::Null: break;
    }
    return 0;
}

PgParameters::PgParameters(std::span<const Value> params) : count_(static_cast<int>(params.size())) {
    // Up to eight parameters use the arrays inside the object; a ninth switches all three pointers
    // to the vectors. These are sized before their addresses are taken and must not be resized
    // afterwards.
    if (params.size() > kInline) {
        moreValues_.resize(params.size());
        moreLengths_.resize(params.size());
        moreFormats_.resize(params.size());
        moreNumbers_.reserve(params.size());
        values_ = moreValues_.data();
        lengths_ = moreLengths_.data();
        formats_ = moreFormats_.data();
    }
    // An empty blob is an empty value, never a null (which libpq reads a null pointer as).
    static constexpr char kEmpty[] = "";
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        const char* text = nullptr;
        int length = 0;
        int format = 0;
        switch (v.kind()) {
            case ValueKind::Null: break;
            case ValueKind::Integer: {
                // The longest 64-bit integer, -9223372036854775808, takes 20 characters. to_chars
                // writes no terminator; keep adds it.
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, v.integer()).ptr;
                text = keep(std::string_view(digits, static_cast<std::size_t>(end - digits)));
                length = static_cast<int>(end - digits);
                break;
            }
            case ValueKind::Real: {
                const std::string real = formatReal(v.real());
                text = keep(real);
                length = static_cast<int>(real.size());
                break;
            }
            case ValueKind::Text:
                // libpq reads a text-format parameter up to its NUL and ignores the length, so the
                // pointer must come from c_str.
                text = v.text().c_str();
                length = static_cast<int>(v.text().size());
                break;
            case ValueKind::Blob:
                text = v.bytes().empty() ? kEmpty : reinterpret_cast<const char*>(v.bytes().data());
                length = static_cast<int>(v.bytes().size());
                // Format 1 marks the parameter as binary, so the bytes go unescaped and the length
                // alone says where they end.
                format = 1;
                break;
        }
        values_[i] = text;
        lengths_[i] = length;
        formats_[i] = format;
    }
}

const char* PgParameters::keep(std::string_view text) {
    // Numbers are packed one after another, each with its NUL: "42" takes three bytes of the 256.
    // One that no longer fits goes to moreNumbers_.
    if (numbersUsed_ + text.size() + 1 <= sizeof numbers_) {
        char* at = numbers_ + numbersUsed_;
        std::memcpy(at, text.data(), text.size());
        at[text.size()] = '\0';
        numbersUsed_ += text.size() + 1;
        return at;
    }
    // The constructor reserves only for more than eight parameters, so the first overflow of a
    // smaller call does it here. Each parameter keeps at most one number, so count_ is enough.
    // Without the reserve, growth would move the strings, and a short string carries its
    // characters with it, leaving earlier pointers dangling.
    if (moreNumbers_.capacity() == 0) moreNumbers_.reserve(static_cast<std::size_t>(count_));
    return moreNumbers_.emplace_back(text).c_str();
}

// Expects values in text format. The result is only read, not cleared, so it still belongs to the
// caller.
ResultSet readPgResult(pg_result* result) {
    const int columns = PQnfields(result);
    const int rows = PQntuples(result);
    std::vector<Column> described;
    std::vector<Reading> readings;
    described.reserve(static_cast<std::size_t>(columns));
    readings.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        Column col;
        col.name = PQfname(result, c);
        col.type = typeOf(PQftype(result, c), PQfmod(result, c));
        col.declaredType = col.type.sqlName();
        described.push_back(std::move(col));
        readings.push_back(readingOf(PQftype(result, c)));
    }
    ResultSet rs(std::move(described));
    rs.reserveRows(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Has to come before the value is read, since PQgetvalue gives an empty string for a
            // null as well.
            if (PQgetisnull(result, r, c)) {
                rs.appendValue(ValueRef());
                continue;
            }
            const char* text = PQgetvalue(result, r, c);
            const std::size_t size = static_cast<std::size_t>(PQgetlength(result, r, c));
            switch (readings[c]) {
                case Reading::Integer: {
                    std::int64_t n = 0;
                    // Text that does not parse as an integer leaves n at 0.
                    std::from_chars(text, text + size, n);
                    rs.appendValue(ValueRef::ofInteger(n));
                    break;
                }
                case Reading::Real: rs.appendValue(ValueRef::ofReal(std::strtod(text, nullptr))); break;
                case Reading::Bool: rs.appendValue(ValueRef::ofInteger(text[0] == 't' ? 1 : 0)); break;
                case Reading::Blob: {
                    std::size_t length = 0;
                    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
                    // The unescaped buffer is freed right after this, so the result set must hold
                    // its own copy of the bytes by then.
                    rs.appendValue(ValueRef::ofBlob({bytes, length}));
                    PQfreemem(bytes);
                    break;
                }
                case Reading::Date:
                case Reading::Time:
                case Reading::Timestamp: {
                    char canonical[24];
                    std::size_t n = canonicalDate({text, size}, readings[c], canonical);
                    // A length of 0 means the date has no canonical form, and the server's text is
                    // stored instead.
                    rs.appendValue(n ? ValueRef::ofText({canonical, n}) : ValueRef::ofText({text, size}));
                    break;
                }
                case Reading::Text: rs.appendValue(ValueRef::ofText({text, size})); break;
            }
        }
    }
    rs.shrinkToFit();
    return rs;
}

}  // namespace sqldb
