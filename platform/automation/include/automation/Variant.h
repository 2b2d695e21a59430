#pragma once
// The VB Variant: the value type of every late-bound call, record dictionary,
// recordset field and control property.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace automation {

class Object;
class SafeArray;
using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<SafeArray>;

// VarType() numbers.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Decimal = 14,
    Byte = 17,
    LongLong = 20,
    Array = 0x2000,
};

// Fixed-point money: the value times 10,000 in 64 bits.
struct Currency {
    int64_t scaled = 0;
    static constexpr int64_t Scale = 10000;
    static Currency fromScaled(int64_t v) { return Currency{v}; }
    // Rounds to 4 decimals, halves to even; error 6 when out of range.
    static Currency fromDouble(double d);
    double toDouble() const { return static_cast<double>(scaled) / Scale; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

// A VB date: days since 1899-12-30, the fraction being the time of day.
struct Date {
    double serial = 0;
    friend bool operator==(Date a, Date b) { return a.serial == b.serial; }
};

// A VT_ERROR value; Missing is the one with err::ParamNotFound.
struct ErrorValue {
    int32_t code = 0;
};

struct EmptyTag {};
struct NullTag {};

class Variant {
public:
    using Storage = std::variant<EmptyTag, NullTag, bool, uint8_t, int16_t, int32_t, int64_t, float, double,
                                 Currency, Date, std::string, ObjectPtr, ArrayPtr, ErrorValue>;

    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(uint8_t v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int v) : v_(static_cast<int32_t>(v)) {}
    Variant(long v) : v_(static_cast<int64_t>(v)) {}
    Variant(long long v) : v_(static_cast<int64_t>(v)) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(Date v) : v_(v) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(ErrorValue e) : v_(e) {}
    Variant(ArrayPtr a) : v_(std::move(a)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> o) : v_(ObjectPtr(std::move(o))) {}
    Variant(std::nullptr_t) : v_(ObjectPtr()) {}  // Nothing
    // Unsigned and character types have no VB counterpart: convert explicitly.
    Variant(unsigned) = delete;
    Variant(unsigned long) = delete;
    Variant(unsigned long long) = delete;
    Variant(char) = delete;

    static Variant null() { return Variant(NullTag{}); }
    static Variant missing();
    static Variant nothing() { return Variant(ObjectPtr()); }

    VarType type() const;        // VarType(); arrays give Array | element type
    std::string typeName() const;  // TypeName()

    bool isEmpty() const { return v_.index() == 0; }
    bool isNull() const { return v_.index() == 1; }
    bool isMissing() const;
    bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }
    bool isNothing() const;
    bool isArray() const { return std::holds_alternative<ArrayPtr>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isBoolean() const { return std::holds_alternative<bool>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isError() const { return std::holds_alternative<ErrorValue>(v_); }
    // True for the numeric VarTypes (Byte to Currency, Boolean excluded).
    bool isNumber() const;
    // Empty or Null.
    bool isEmptyOrNull() const { return v_.index() <= 1; }

    // Raw access: the value must hold that type.
    const std::string& str() const;
    const ObjectPtr& obj() const;
    const ArrayPtr& arr() const;
    // The array for change; copies it first when another Variant shares it.
    SafeArray& mutableArr();

    // Conversions with VB's rules (CStr, CLng, ...). Objects give their
    // default member's value.
    std::string toString() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    int64_t toLongLong() const;
    double toDouble() const;
    Currency toCurrency() const;
    bool toBool() const;
    Date toDate() const;
    uint8_t toByte() const;
    ObjectPtr toObject() const;  // error 424 when not an object (Nothing is allowed)

    // The value itself, with an object replaced by its default member's value.
    Variant value() const;

    const Storage& storage() const { return v_; }
    Storage& storage() { return v_; }

    // Same type and value (not VB's "=", which is compare()).
    bool sameAs(const Variant& other) const;

private:
    explicit Variant(NullTag t) : v_(t) {}
    Storage v_;
};

}  // namespace automation
