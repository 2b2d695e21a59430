#pragma once
// One value as it travels between the database and its callers: Null, a 64-bit
// integer, a double, UTF-8 text or a blob. Cheap to move; copies only the payload.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sqldb {

using Blob = std::vector<std::uint8_t>;

enum class ValueKind : std::uint8_t { Null, Integer, Real, Text, Blob };

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(std::int64_t{v ? 1 : 0}) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(long v) : data_(std::int64_t{v}) {}
    Value(long long v) : data_(std::int64_t{v}) {}
    Value(unsigned v) : data_(std::int64_t{v}) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    static Value blob(Blob bytes);

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool isNull() const { return data_.index() == 0; }
    bool isInteger() const { return kind() == ValueKind::Integer; }
    bool isReal() const { return kind() == ValueKind::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return kind() == ValueKind::Text; }
    bool isBlob() const { return kind() == ValueKind::Blob; }

    // Exact accessors: the value must be of that kind.
    std::int64_t integer() const { return std::get<std::int64_t>(data_); }
    double real() const { return std::get<double>(data_); }
    const std::string& text() const { return std::get<std::string>(data_); }
    const Blob& bytes() const { return std::get<Blob>(data_); }

    // Lenient readings for callers that only want a number or a display text:
    // Null reads as 0 / "", text is read as far as it looks like a number.
    std::int64_t toInteger() const;
    double toReal() const;
    std::string toText() const;

    // Same kind and same payload (1 and 1.0 differ).
    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string, Blob> data_;
};

// Shortest text that reads back as the same double, without exponent for
// ordinary magnitudes ("12.5", "0.1", "100").
std::string formatReal(double v);

}  // namespace sqldb
