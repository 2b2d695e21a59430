/*
 * Reads a value in place, without owning its text or bytes, and turns it into a number, a text or
 * an owning Value. A ref made from a Value points into that Value and must not outlive it. Number
 * conversions do not fail on a kind that does not fit: null and blobs read as 0.
 */
#include "sqldb/ValueRef.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <variant>

namespace sqldb {

namespace {

// strtod over a text that is not NUL-terminated: as far as it looks like a number.
double leadingNumber(std::string_view text) {
    char buffer[64];
    // Up to 63 characters fit with the closing NUL; a longer text is copied to a string.
    if (text.size() < sizeof buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return std::strtod(buffer, nullptr);
    }
    return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace

ValueRef::ValueRef(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Null: break;
        case ValueKind::Integer: *this = ofInteger(v.integer()); break;
        case ValueKind::Real: *this = ofReal(v.real()); break;
        case ValueKind::Text: *this = ofText(v.text()); break;
        case ValueKind::Blob: *this = ofBlob(v.bytes()); break;
    }
}

void ValueRef::tooLong() { throw std::length_error("a value of more than 4 GB cannot be stored"); }

void ValueRef::wrongKind() { throw std::bad_variant_access(); }

std::int64_t ValueRef::toInteger() const {
    switch (kind_) {
        case ValueKind::Integer: return integer_;
        case ValueKind::Real: return static_cast<std::int64_t>(real_);
        // The text is read as a real and cut toward zero: "12.7 kg" gives 12, a text with no
        // leading number 0.
        case ValueKind::Text: return static_cast<std::int64_t>(leadingNumber(text()));
        default: return 0;
    }
}

double ValueRef::toReal() const {
    switch (kind_) {
        case ValueKind::Integer: return static_cast<double>(integer_);
        case ValueKind::Real: return real_;
        case ValueKind::Text: return leadingNumber(text());
        default: return 0.0;
    }
}

std::string ValueRef::toText() const {
    switch (kind_) {
        case ValueKind::Integer: return std::to_string(integer_);
        case ValueKind::Real: return formatReal(real_);
        case ValueKind::Text: return std::string(text());
        case ValueKind::Blob: {
            static const char* hex = "0123456789ABCDEF";
            std::string out = "0x";
            // High half first: the bytes 10 and 255 give 0x0AFF, an empty blob 0x alone.
            for (auto b : bytes()) {
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            return out;
        }
        default: return {};
    }
}

Value ValueRef::value() const {
    switch (kind_) {
        case ValueKind::Integer: return Value(integer_);
        case ValueKind::Real: return Value(real_);
        case ValueKind::Text: return Value(text());
        case ValueKind::Blob: {
            auto b = bytes();
            return Value::blob(Blob(b.begin(), b.end()));
        }
        default: return Value();
    }
}

// Kinds must match, so integer 1 and real 1.0 differ, while two nulls are equal. Text is compared
// byte by byte, so case and trailing blanks count, unlike in textEquals().
bool operator==(const ValueRef& a, const ValueRef& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case ValueKind::Null: return true;
        case ValueKind::Integer: return a.integer_ == b.integer_;
        case ValueKind::Real: return a.real_ == b.real_;
        case ValueKind::Text:
        case ValueKind::Blob:
            return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.bytes_, b.bytes_, a.size_) == 0);
    }
    return false;
}

}  // namespace sqldb
