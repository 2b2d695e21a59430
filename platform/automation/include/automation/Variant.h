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

// Every member that builds, copies or visits the std::variant is defined in
// Variant.cpp: instantiating those for fifteen alternatives costs each file
// that includes this header most of a second of compile time.
class Variant {
public:
    using Storage = std::variant<EmptyTag, NullTag, bool, uint8_t, int16_t, int32_t, int64_t, float, double, Currency,
                                 Date, std::string, ObjectPtr, ArrayPtr, ErrorValue>;

    Variant() noexcept;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    Variant(bool v);
    Variant(uint8_t v);
    Variant(int16_t v);
    Variant(int v);
    Variant(long v);
    Variant(long long v);
    Variant(float v);
    Variant(double v);
    Variant(Currency v);
    Variant(Date v);
    Variant(const char* s);
    Variant(std::string s);
    Variant(std::string_view s);
    Variant(ErrorValue e);
    Variant(ArrayPtr a);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> o) : Variant(ObjectTag{}, ObjectPtr(std::move(o))) {}
    Variant(std::nullptr_t);  // Nothing
    // Unsigned and character types have no VB counterpart: convert explicitly.
    Variant(unsigned) = delete;
    Variant(unsigned long) = delete;
    Variant(unsigned long long) = delete;
    Variant(char) = delete;

    static Variant null();
    static Variant missing();
    static Variant nothing();

    VarType type() const;          // VarType(); arrays give Array | element type
    std::string typeName() const;  // TypeName()

    bool isEmpty() const { return v_.index() == EmptyIndex; }
    bool isNull() const { return v_.index() == NullIndex; }
    bool isMissing() const;
    bool isObject() const { return v_.index() == ObjectIndex; }
    bool isNothing() const;
    bool isArray() const { return v_.index() == ArrayIndex; }
    bool isString() const { return v_.index() == StringIndex; }
    bool isBoolean() const { return v_.index() == BoolIndex; }
    bool isDate() const { return v_.index() == DateIndex; }
    bool isError() const { return v_.index() == ErrorIndex; }
    // True for the numeric VarTypes (Byte to Currency, Boolean excluded).
    bool isNumber() const;
    // Empty or Null.
    bool isEmptyOrNull() const { return v_.index() <= NullIndex; }

    // Raw access: the value must hold that type.
    const std::string& str() const;
    const ObjectPtr& obj() const;
    const ArrayPtr& arr() const;
    // The array for change; copies it first when another Variant shares it.
    SafeArray& mutableArr();

    // Conversions with VB's rules (CStr, CLng, ...). Objects give their
    // default member's value.
    std::string toString() const;
    // The text of a value that may hold nothing: Empty, Null and Missing (an
    // optional argument left out) give the empty text, anything else
    // toString().
    std::string textOrEmpty() const;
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

    // Positions of the alternatives in Storage (checked in Variant.cpp).
    static constexpr size_t EmptyIndex = 0, NullIndex = 1, BoolIndex = 2, ByteIndex = 3, IntegerIndex = 4,
                            LongIndex = 5, LongLongIndex = 6, SingleIndex = 7, DoubleIndex = 8, CurrencyIndex = 9,
                            DateIndex = 10, StringIndex = 11, ObjectIndex = 12, ArrayIndex = 13, ErrorIndex = 14;

private:
    struct ObjectTag {};
    explicit Variant(NullTag t);
    Variant(ObjectTag, ObjectPtr o);
    Storage v_;
};

}  // namespace automation
