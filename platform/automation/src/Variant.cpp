/*
 * Implements the dynamically typed value of the automation layer, a std::variant whose active
 * alternative is the VB type, together with VB's conversion rules. The numeric conversions mostly
 * go through numeric(), which reduces the held type to a double, and then round and check the
 * range for their target. An object takes part through value(), which asks it for its default
 * member. Copies of a Variant share one array until mutableArr() is called, which gives the writer
 * a copy of its own. Conversions that cannot be done raise automation errors instead of returning
 * a fallback.
 */
#include "automation/Variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/Convert.h"
#include "automation/Error.h"
#include "automation/Object.h"
#include "automation/SafeArray.h"

namespace automation {

namespace {

// Joins several lambdas into one callable with an overload for each, which lets std::visit pick
// the handler by the stored type. There is no catch-all handler in the lists below, so a new
// storage type that fits none of them fails to compile until it is handled.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// These are [[noreturn]] so that a handler with a declared result type may end in one of them
// without a return statement.
[[noreturn]] void typeMismatch() { raise(err::TypeMismatch); }
[[noreturn]] void overflow() { raise(err::Overflow); }
[[noreturn]] void invalidNull() { raise(err::InvalidUseOfNull); }

// A number is tried first, so text that reads both as a number and as a date counts as the number.
double numberFromText(const std::string& s) {
    if (auto d = parseNumber(s)) return *d;
    // A date written as text converts to its serial number, as VB does.
    if (auto dt = parseDate(s)) return dt->serial;
    typeMismatch();
}

// The numeric value of a Variant, before range checks.
double numeric(const Variant& v) {
    // True counts as -1, as in VB, and Empty as 0, while Null raises its own error instead of a
    // type mismatch. The object handler calls numeric() again on the default value; value()
    // refuses to return another object, so this recursion goes only one level deep.
    return std::visit(Overloaded{
                          [](EmptyTag) -> double { return 0; },
                          [](NullTag) -> double { invalidNull(); },
                          [](bool b) -> double { return b ? -1 : 0; },
                          [](uint8_t x) -> double { return x; },
                          [](int16_t x) -> double { return x; },
                          [](int32_t x) -> double { return x; },
                          [](int64_t x) -> double { return static_cast<double>(x); },
                          [](float x) -> double { return x; },
                          [](double x) -> double { return x; },
                          [](Currency c) -> double { return c.toDouble(); },
                          [](Date d) -> double { return d.serial; },
                          [](const std::string& s) -> double { return numberFromText(s); },
                          [&](const ObjectPtr&) -> double { return numeric(v.value()); },
                          [](const ArrayPtr&) -> double { typeMismatch(); },
                          [](ErrorValue) -> double { typeMismatch(); },
                      },
                      v.storage());
}

template <class T>
T integral(const Variant& v) {
    // A value already of type T skips the trip through double, which cannot hold every 64-bit
    // integer beyond 2^53 exactly.
    if (auto p = std::get_if<T>(&v.storage())) return *p;
    // Rounding comes before the range check, so the rounded value decides: for int16_t, 32767.4
    // becomes 32767 and passes, while 32767.5 becomes 32768 and overflows.
    double d = roundHalfEven(numeric(v));
    // NaN needs its own test because both comparisons are false for it.
    if (std::isnan(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        overflow();
    return static_cast<T>(d);
}

}  // namespace

// Scales to ten-thousandths and rounds halves to the even neighbour: 0.00005 scales to 0.5 and
// gives 0, while 0.00015 scales to 1.5 and gives 2.
Currency Currency::fromDouble(double d) {
    // Binary fractions put decimal halves (0.00015) a hair off .5: treat
    // values within rounding noise of a half as the half they were written as.
    double x = d * Scale;
    double whole = std::floor(x);
    double frac = x - whole;
    double scaled = std::fabs(frac - 0.5) < 1e-9 * std::max(1.0, std::fabs(x))
                        ? (std::fmod(whole, 2.0) == 0 ? whole : whole + 1)
                        : std::nearbyint(x);
    // The limit is 2^63. A double at or beyond it must be refused before the cast, since
    // converting an out-of-range double to int64_t is undefined behaviour, and NaN would slip past
    // the comparison alone.
    if (std::isnan(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) raise(err::Overflow);
    return Currency{static_cast<int64_t>(scaled)};
}

// These tie each named index constant to the type at that position in Storage, so reordering the
// alternatives without updating the constants stops the build.
static_assert(std::is_same_v<std::variant_alternative_t<Variant::EmptyIndex, Variant::Storage>, EmptyTag>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::NullIndex, Variant::Storage>, NullTag>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::BoolIndex, Variant::Storage>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::ByteIndex, Variant::Storage>, uint8_t>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::IntegerIndex, Variant::Storage>, int16_t>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::LongIndex, Variant::Storage>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::LongLongIndex, Variant::Storage>, int64_t>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::SingleIndex, Variant::Storage>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::DoubleIndex, Variant::Storage>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::CurrencyIndex, Variant::Storage>, Currency>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::DateIndex, Variant::Storage>, Date>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::StringIndex, Variant::Storage>, std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::ObjectIndex, Variant::Storage>, ObjectPtr>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::ArrayIndex, Variant::Storage>, ArrayPtr>);
static_assert(std::is_same_v<std::variant_alternative_t<Variant::ErrorIndex, Variant::Storage>, ErrorValue>);

Variant::Variant() noexcept = default;
Variant::Variant(const Variant&) = default;
Variant::Variant(Variant&&) noexcept = default;
Variant& Variant::operator=(const Variant&) = default;
Variant& Variant::operator=(Variant&&) noexcept = default;
Variant::~Variant() = default;

Variant::Variant(bool v) : v_(v) {}
Variant::Variant(uint8_t v) : v_(v) {}
Variant::Variant(int16_t v) : v_(v) {}
Variant::Variant(int v) : v_(static_cast<int32_t>(v)) {}
// Both long and long long are stored as 64 bits, so a long gives a LongLong even on platforms
// where it is only 32 bits wide. A plain int gives a Long.
Variant::Variant(long v) : v_(static_cast<int64_t>(v)) {}
Variant::Variant(long long v) : v_(static_cast<int64_t>(v)) {}
Variant::Variant(float v) : v_(v) {}
Variant::Variant(double v) : v_(v) {}
Variant::Variant(Currency v) : v_(v) {}
Variant::Variant(Date v) : v_(v) {}
// Without this overload a string literal would pick the bool constructor, because the built-in
// pointer-to-bool conversion beats a user-defined one to std::string. The pointer must not be
// null, as std::string cannot be built from a null pointer.
Variant::Variant(const char* s) : v_(std::string(s)) {}
Variant::Variant(std::string s) : v_(std::move(s)) {}
Variant::Variant(std::string_view s) : v_(std::string(s)) {}
Variant::Variant(ErrorValue e) : v_(e) {}
Variant::Variant(ArrayPtr a) : v_(std::move(a)) {}
// A literal nullptr means the object reference Nothing, which is a different state from Empty.
Variant::Variant(std::nullptr_t) : v_(ObjectPtr()) {}
Variant::Variant(NullTag t) : v_(t) {}
Variant::Variant(ObjectTag, ObjectPtr o) : v_(std::move(o)) {}

Variant Variant::null() { return Variant(NullTag{}); }
Variant Variant::nothing() { return Variant(ObjectPtr()); }
// An omitted argument travels as an error value with the code ParamNotFound; isMissing() looks for
// exactly that code, so other error values do not count as missing.
Variant Variant::missing() { return Variant(ErrorValue{err::ParamNotFound}); }

bool Variant::isMissing() const {
    auto e = std::get_if<ErrorValue>(&v_);
    return e && e->code == err::ParamNotFound;
}

// True only for an object reference that is null; Empty and Null hold other alternatives and give
// false.
bool Variant::isNothing() const {
    auto o = std::get_if<ObjectPtr>(&v_);
    return o && !*o;
}

bool Variant::isNumber() const {
    // The cases are bare positions in Storage. The assertions above check the named constants and
    // not these literals, so a change to the order of the alternatives has to be carried over here
    // by hand.
    switch (v_.index()) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: return true;
        default: return false;
    }
}

VarType Variant::type() const {
    return std::visit(
        Overloaded{
            [](EmptyTag) { return VarType::Empty; },
            [](NullTag) { return VarType::Null; },
            [](bool) { return VarType::Boolean; },
            [](uint8_t) { return VarType::Byte; },
            [](int16_t) { return VarType::Integer; },
            [](int32_t) { return VarType::Long; },
            [](int64_t) { return VarType::LongLong; },
            [](float) { return VarType::Single; },
            [](double) { return VarType::Double; },
            [](Currency) { return VarType::Currency; },
            [](Date) { return VarType::Date; },
            [](const std::string&) { return VarType::String; },
            [](const ObjectPtr&) { return VarType::Object; },
            [](const ArrayPtr& a) {
                // An array reports the Array flag combined with its element type, so callers must
                // mask the flag off to compare the element type. A null array pointer counts as an
                // array of Variant.
                return static_cast<VarType>(static_cast<uint16_t>(VarType::Array) |
                                            static_cast<uint16_t>(a ? a->elementType() : VarType::Variant));
            },
            [](ErrorValue) { return VarType::Error; },
        },
        v_);
}

std::string Variant::typeName() const {
    return std::visit(Overloaded{
                          [](EmptyTag) -> std::string { return "Empty"; },
                          [](NullTag) -> std::string { return "Null"; },
                          [](bool) -> std::string { return "Boolean"; },
                          [](uint8_t) -> std::string { return "Byte"; },
                          [](int16_t) -> std::string { return "Integer"; },
                          [](int32_t) -> std::string { return "Long"; },
                          [](int64_t) -> std::string { return "LongLong"; },
                          [](float) -> std::string { return "Single"; },
                          [](double) -> std::string { return "Double"; },
                          [](Currency) -> std::string { return "Currency"; },
                          [](Date) -> std::string { return "Date"; },
                          [](const std::string&) -> std::string { return "String"; },
                          [](const ObjectPtr& o) -> std::string { return o ? o->className() : "Nothing"; },
                          [](const ArrayPtr& a) -> std::string {
                              // The table is indexed by the numeric value of VarType, so its order
                              // must follow that enumeration. The bound of 13 is the number of
                              // names and must change with the table.
                              Variant element;
                              VarType t = a ? a->elementType() : VarType::Variant;
                              static const char* names[] = {"Empty",  "Null",     "Integer", "Long",   "Single",
                                                            "Double", "Currency", "Date",    "String", "Object",
                                                            "Error",  "Boolean",  "Variant"};
                              auto i = static_cast<uint16_t>(t);
                              std::string base = i < 13 ? names[i] : (t == VarType::Byte ? "Byte" : "Variant");
                              return base + "()";
                          },
                          [](ErrorValue) -> std::string { return "Error"; },
                      },
                      v_);
}

// Gives the stored text without converting, so a number raises a type mismatch here while
// toString() would format it. The reference lives only as long as this Variant keeps that string.
const std::string& Variant::str() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    typeMismatch();
}

// The pointer returned may itself be null, when the Variant holds Nothing; only a Variant of
// another type raises.
const ObjectPtr& Variant::obj() const {
    if (auto o = std::get_if<ObjectPtr>(&v_)) return *o;
    raise(err::ObjectRequired);
}

const ArrayPtr& Variant::arr() const {
    if (auto a = std::get_if<ArrayPtr>(&v_)) return *a;
    typeMismatch();
}

// Gives write access to the array. If other Variants hold the same array, this one first moves to
// a copy, so the write does not show in them. Ask again after copying the Variant: a reference
// obtained earlier would then write into an array that both share.
SafeArray& Variant::mutableArr() {
    auto a = std::get_if<ArrayPtr>(&v_);
    if (!a || !*a) typeMismatch();
    if (a->use_count() > 1) *a = std::make_shared<SafeArray>(**a);
    return **a;
}

std::string Variant::toString() const {
    return std::visit(Overloaded{
                          [](EmptyTag) -> std::string { return {}; },
                          [](NullTag) -> std::string { invalidNull(); },
                          [](bool b) -> std::string { return b ? "True" : "False"; },
                          [](uint8_t x) -> std::string { return std::to_string(x); },
                          [](int16_t x) -> std::string { return std::to_string(x); },
                          [](int32_t x) -> std::string { return std::to_string(x); },
                          [](int64_t x) -> std::string { return std::to_string(x); },
                          [](float x) -> std::string { return formatSingle(x); },
                          [](double x) -> std::string { return formatDouble(x); },
                          [](Currency c) -> std::string { return formatCurrency(c); },
                          [](Date d) -> std::string { return formatGeneralDate(d); },
                          [](const std::string& s) -> std::string { return s; },
                          [this](const ObjectPtr&) -> std::string { return value().toString(); },
                          [](const ArrayPtr&) -> std::string { typeMismatch(); },
                          [](ErrorValue e) -> std::string {
                              // A missing argument has no text and is refused, while any other
                              // error value becomes "Error " and its code.
                              if (e.code == err::ParamNotFound) typeMismatch();
                              return "Error " + std::to_string(e.code);
                          },
                      },
                      v_);
}

// The test must come first, because toString() raises for both Null and a missing argument. Other
// values convert as usual and can still raise, as an array does.
std::string Variant::textOrEmpty() const { return isEmptyOrNull() || isMissing() ? std::string() : toString(); }

int16_t Variant::toInteger() const { return integral<int16_t>(*this); }
int32_t Variant::toLong() const { return integral<int32_t>(*this); }
int64_t Variant::toLongLong() const { return integral<int64_t>(*this); }
uint8_t Variant::toByte() const { return integral<uint8_t>(*this); }

double Variant::toDouble() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    return numeric(*this);
}

Currency Variant::toCurrency() const {
    if (auto p = std::get_if<Currency>(&v_)) return *p;
    // A Long is scaled in integer arithmetic and stays exact. Even the largest, 2147483647, times
    // 10000 is about 2.1e13 and fits easily in 64 bits.
    if (auto p = std::get_if<int32_t>(&v_)) return Currency{static_cast<int64_t>(*p) * Currency::Scale};
    if (auto p = std::get_if<std::string>(&v_)) {
        // Parse the decimal text directly so that amounts keep all 4 decimals.
        double d = numberFromText(*p);
        return Currency::fromDouble(d);
    }
    return Currency::fromDouble(numeric(*this));
}

bool Variant::toBool() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    if (auto s = std::get_if<std::string>(&v_)) {
        // Only spaces are trimmed and case is ignored, so " TRUE " is true. Text that is neither
        // word must parse as a number, where anything but zero is true; dates written as text are
        // not accepted here, unlike in numeric().
        std::string t = *s;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        size_t i = 0;
        while (i < t.size() && t[i] == ' ') ++i;
        t = t.substr(i);
        for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true") return true;
        if (t == "false") return false;
        if (auto d = parseNumber(*s)) return *d != 0;
        typeMismatch();
    }
    return numeric(*this) != 0;
}

Date Variant::toDate() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    if (auto s = std::get_if<std::string>(&v_)) {
        // Text goes only through the date parser, without falling back to a serial number: the
        // text "12" raises a type mismatch, while the number 12 is taken as a serial.
        if (auto d = parseDate(*s)) return *d;
        typeMismatch();
    }
    double d = numeric(*this);
    // VB's date range: 100-01-01 to 9999-12-31.
    if (d < -657434.0 || d >= 2958466.0) overflow();
    return Date{d};
}

// Empty converts to a null pointer, as a variable not yet set would; values of other non-object
// types raise ObjectRequired.
ObjectPtr Variant::toObject() const {
    if (auto o = std::get_if<ObjectPtr>(&v_)) return *o;
    if (isEmpty()) return nullptr;
    raise(err::ObjectRequired);
}

// Resolves an object to its default member by a property read without arguments, and returns any
// other value as a copy of itself. Nothing has no member to ask and raises ObjectNotSet.
Variant Variant::value() const {
    auto o = std::get_if<ObjectPtr>(&v_);
    if (!o) return *this;
    if (!*o) raise(err::ObjectNotSet);
    Variant r = (*o)->invoke(DispIdValue, CallType::Get, {});
    // Callers such as numeric() and toString() convert the result straight away, so an object here
    // could send them round again without end.
    if (r.isObject()) typeMismatch();
    return r;
}

// Strict equality without conversion: the types must match first, so the text "10" and the number
// 10 differ here although operator== finds them equal.
bool Variant::sameAs(const Variant& other) const {
    if (v_.index() != other.v_.index()) return false;
    return std::visit(
        [&](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            // The get cannot throw, because the indices were found equal above.
            const T& b = std::get<T>(other.v_);
            if constexpr (std::is_same_v<T, EmptyTag> || std::is_same_v<T, NullTag>) return true;
            else if constexpr (std::is_same_v<T, ErrorValue>) return a.code == b.code;
            else if constexpr (std::is_same_v<T, ArrayPtr>) {
                // The same shared array, or two null pointers, settles the matter at once.
                // Otherwise the elements are compared recursively in storage order, and bounds and
                // element type take no part.
                if (a == b) return true;
                if (!a || !b || a->size() != b->size()) return false;
                for (size_t i = 0; i < a->size(); ++i)
                    if (!a->data()[i].sameAs(b->data()[i])) return false;
                return true;
            } else return a == b;
        },
        v_);
}

}  // namespace automation
