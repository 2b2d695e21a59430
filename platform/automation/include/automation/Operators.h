#pragma once
// VB's operators on Variants: arithmetic with type promotion and Null
// propagation, "&" joining, comparison with text converted to a number when
// the other side is numeric, and the logical/bitwise operators.
#include <optional>

#include "automation/Variant.h"

namespace automation {

Variant add(const Variant& a, const Variant& b);        // +  (two texts join)
Variant subtract(const Variant& a, const Variant& b);   // -
Variant multiply(const Variant& a, const Variant& b);   // *
Variant divide(const Variant& a, const Variant& b);     // /  (always Double; error 11 on zero)
Variant intDivide(const Variant& a, const Variant& b);  // \  (integers; error 11 on zero)
Variant modulo(const Variant& a, const Variant& b);     // Mod
Variant negate(const Variant& a);                       // unary -
Variant concat(const Variant& a, const Variant& b);     // &  (Null counts as "", Null & Null is Null)
Variant logicalAnd(const Variant& a, const Variant& b);
Variant logicalOr(const Variant& a, const Variant& b);
Variant logicalXor(const Variant& a, const Variant& b);
Variant logicalNot(const Variant& a);

// Comparison: nothing when either side is Null; otherwise -1, 0 or 1.
// Numbers compare numerically (a text beside a number is converted, error 13
// when it is not numeric), texts compare binary, Empty is 0 or "".
std::optional<int> compare(const Variant& a, const Variant& b);
// compare() with case ignored for texts (Option Compare Text / vbTextCompare).
std::optional<int> compareText(const Variant& a, const Variant& b);

// The comparison operators as an If statement sees them: a Null result is False.
bool operator==(const Variant& a, const Variant& b);
inline bool operator!=(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c != 0;
}
bool operator<(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

}  // namespace automation
