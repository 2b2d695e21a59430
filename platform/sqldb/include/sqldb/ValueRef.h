#pragma once
// A read-only view of one value: what ResultSet::at() hands out, so that
// reading a result copies no text. It reads like a Value (kind, exact and
// lenient accessors) and converts to one where a Value is wanted.
//
// A view of a stored value stays valid while its ResultSet is not changed
// (setting, appending or erasing values may move the texts it points to);
// a view of a Value, while that Value lives unchanged. Take value() to keep it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sqldb/Value.h"

namespace sqldb {

class ValueRef {
public:
    ValueRef() = default;  // Null
    explicit ValueRef(const Value& v);

    static ValueRef ofInteger(std::int64_t v) {
        ValueRef r;
        r.kind_ = ValueKind::Integer;
        r.integer_ = v;
        return r;
    }
    static ValueRef ofReal(double v) {
        ValueRef r;
        r.kind_ = ValueKind::Real;
        r.real_ = v;
        return r;
    }
    static ValueRef ofText(std::string_view v) { return ofBytes(ValueKind::Text, v.data(), v.size()); }
    static ValueRef ofBlob(std::span<const std::uint8_t> v) {
        return ofBytes(ValueKind::Blob, reinterpret_cast<const char*>(v.data()), v.size());
    }

    ValueKind kind() const { return kind_; }
    bool isNull() const { return kind_ == ValueKind::Null; }
    bool isInteger() const { return kind_ == ValueKind::Integer; }
    bool isReal() const { return kind_ == ValueKind::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return kind_ == ValueKind::Text; }
    bool isBlob() const { return kind_ == ValueKind::Blob; }

    // Exact accessors: the value must be of that kind (std::bad_variant_access otherwise, as Value).
    std::int64_t integer() const {
        if (kind_ != ValueKind::Integer) wrongKind();
        return integer_;
    }
    double real() const {
        if (kind_ != ValueKind::Real) wrongKind();
        return real_;
    }
    std::string_view text() const {
        if (kind_ != ValueKind::Text) wrongKind();
        return {bytes_, size_};
    }
    std::span<const std::uint8_t> bytes() const {
        if (kind_ != ValueKind::Blob) wrongKind();
        return {reinterpret_cast<const std::uint8_t*>(bytes_), size_};
    }

    // Lenient readings, as Value's: Null reads as 0 / "", text as far as it looks like a number.
    std::int64_t toInteger() const;
    double toReal() const;
    std::string toText() const;

    // A Value of its own.
    Value value() const;
    operator Value() const { return value(); }

    // Same kind and same payload (1 and 1.0 differ), as Value's ==.
    friend bool operator==(const ValueRef& a, const ValueRef& b);
    friend bool operator==(const ValueRef& a, const Value& b) { return a == ValueRef(b); }

private:
    static ValueRef ofBytes(ValueKind kind, const char* data, std::size_t size) {
        if (size > UINT32_MAX) tooLong();
        ValueRef r;
        r.kind_ = kind;
        r.bytes_ = data;
        r.size_ = static_cast<std::uint32_t>(size);
        return r;
    }
    [[noreturn]] static void wrongKind();
    [[noreturn]] static void tooLong();

    union {
        std::int64_t integer_ = 0;
        double real_;
        const char* bytes_;
    };
    std::uint32_t size_ = 0;
    ValueKind kind_ = ValueKind::Null;
};

}  // namespace sqldb
