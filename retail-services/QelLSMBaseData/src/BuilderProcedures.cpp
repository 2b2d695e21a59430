/*
 * Turns field values into the types their columns need and works out the next code after one
 * already taken. A caller maps the column's ADO type to a variant type with VarTypeOfAdoType and
 * hands that to CheckVariant, which converts the value in place or raises an error naming the
 * field. IncrementNumber is independent of this: it splits off the last segment of a code, counts
 * it up and puts the head back. The functions keep no state between calls.
 */
#include "BuilderProcedures.h"

#include <cmath>

#include "Errors.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSMBaseData {

using automation::Variant;
using automation::VarType;

namespace {

constexpr const char* kCheckVariantSource = "VyxBasqGL.Globals.CheckVariant";

[[noreturn]] void refuse(int32_t number, const std::string& name) {
    automation::raise(number, kCheckVariantSource, "Variable ='" + name + "'");
}

Variant converted(const Variant& value, VarType target) {
    switch (target) {
        case VarType::Integer: return Variant(value.toInteger());
        case VarType::Long: return Variant(value.toLong());
        case VarType::Single: return Variant(static_cast<float>(value.toDouble()));
        case VarType::Double: return Variant(value.toDouble());
        case VarType::Currency: return Variant(value.toCurrency());
        case VarType::Date: return Variant(value.toDate());
        case VarType::Boolean: return Variant(value.toBool());
        case VarType::String: return Variant(value.toString());
        case VarType::Byte: return Variant(value.toByte());
        default: return value;
    }
}

bool isEmptyByteArray(const Variant& value) { return value.isArray() && value.arr()->size() == 0; }

// A text of digits counted up by one at no less than its width ("0099" -> "0100").
std::string nextDigits(std::string digits) {
    // Carries from the right: in "0199" both nines turn to 0 and the 1 becomes 2, giving "0200".
    // Working on text keeps leading zeros and sets no integer limit. The input must hold digits
    // only.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string padded(long long number, int32_t width) {
    std::string text = std::to_string(number);
    if (static_cast<int32_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

// Decimal, big integer and numeric columns (14, 20, 131) travel as text like the character types,
// so CheckVariant also holds their text to the field's size.
VarType VarTypeOfAdoType(int32_t adoType) {
    switch (adoType) {
        case 2: return VarType::Integer;
        case 3: return VarType::Long;
        case 4: return VarType::Single;
        case 5: return VarType::Double;
        case 6: return VarType::Currency;
        case 7:
        case 133:
        case 134:
        case 135: return VarType::Date;
        case 11: return VarType::Boolean;
        case 14:
        case 20:
        case 129:
        case 130:
        case 131:
        case 200:
        case 201:
        case 202:
        case 301: return VarType::String;
        case 16: return VarType::Byte;
        case 128:
        case 204:
        case 205:
            // The array flag in this type tells CheckVariant to leave the value unconverted.
            return static_cast<VarType>(static_cast<uint16_t>(VarType::Array) | static_cast<uint16_t>(VarType::Byte));
        default: return VarType::Empty;
    }
}

// All work is done on a copy, and the caller's value is assigned only on success, so a refused
// value stays as it was.
void CheckVariant(const std::string& name, Variant& value, VarType target, int32_t size, bool required) {
    Variant v = value.value();
    auto emptyValue = [&] {
        // refuse does not return, so Null is stored for optional fields only.
        if (required) refuse(err::Required, name);
        value = Variant::null();
    };
    if (v.isEmptyOrNull() || isEmptyByteArray(v)) return emptyValue();
    const bool toArray = (static_cast<uint16_t>(target) & static_cast<uint16_t>(VarType::Array)) != 0;
    // Values already of the target type, array targets and VT_EMPTY targets skip the conversion.
    if (!toArray && target != VarType::Empty && v.type() != target) {
        try {
            v = converted(v, target);
        } catch (const automation::AutomationError& e) {
            // Each refusal leaves by exception, so the last one is reached only for numbers other
            // than the two named above it.
            if (e.number() == automation::err::TypeMismatch) refuse(err::WrongType, name);
            if (e.number() == automation::err::Overflow) refuse(err::ValueOverflow, name);
            refuse(e.number(), name);
        }
    }
    if (v.isString()) {
        // Checked again because a conversion to text can yield an empty text. Lengths count bytes,
        // not characters: three Chinese characters take 6 bytes and are refused at size 5. A size
        // below 1 sets no limit.
        if (vb::gbk::byteLength(v.str()) == 0) return emptyValue();
        // A text the column cannot hold is refused, never cut: a cut name or
        // note would be saved as something the clerk never wrote.
        if (size >= 1 && vb::gbk::byteLength(v.str()) > size) refuse(err::TooLong, name);
    }
    value = v;
}

std::pair<std::string, std::string> SplitLastSegment(std::string_view code) {
    const size_t dot = code.rfind('.');
    if (dot == std::string_view::npos) return {std::string(), std::string(code)};
    return {std::string(code.substr(0, dot)), std::string(code.substr(dot + 1))};
}

std::string IncrementNumber(std::string_view code) {
    if (vb::Trim(code).empty()) return {};
    auto [head, segment] = SplitLastSegment(code);
    const std::string prefix = head.empty() ? std::string() : head + ".";
    if (segment.empty()) return {};
    const bool numeric = vb::IsNumeric(Variant(segment));
    // IsNumeric is asked as well as Val because Val of "000" is 0, which alone would look like a
    // segment without a number.
    if (numeric || vb::Val(segment) != 0) {
        // The limit counts the whole code, head and dots included.
        if (vb::Len(code) > 30) return {};
        // Plain digits are counted up as text, so long segments do not pass through a
        // floating-point value.
        if (allDigits(segment)) return prefix + nextDigits(segment);
        const double value = numeric ? Variant(segment).toDouble() : vb::Val(segment);
        return prefix + padded(static_cast<long long>(std::floor(value)) + 1, vb::Len(segment));
    }
    // The trailing digits of the segment, counted up; or, without any, the
    // last character's successor.
    const int32_t length = vb::Len(segment);
    int32_t digits = 0;
    // Walks back from the end, Mid counting from 1: for "B099" it takes 9, 9 and 0 and stops at
    // "B", so digits is 3 and the result is "B100".
    while (digits < length) {
        const std::string c = vb::Mid(segment, length - digits, 1);
        if (!allDigits(c)) break;
        ++digits;
    }
    // Only the last character moves on: "01.AX" becomes "01.AY".
    if (digits == 0) return prefix + vb::Left(segment, length - 1) + vb::ChrW(vb::AscW(vb::Right(segment, 1)) + 1);
    if (digits > 14) return {};
    return prefix + vb::Left(segment, length - digits) + nextDigits(vb::Right(segment, digits));
}

}  // namespace QelLSMBaseData
