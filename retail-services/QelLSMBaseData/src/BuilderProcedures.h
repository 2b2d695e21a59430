#pragma once
// The module procedures that serve the table command builder: the value
// type of an ADO data type, the check and conversion of a field's value, and
// the next free code after one that is taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "automation/Variant.h"

namespace QelLSMBaseData {

// The variant type a value of the ADO data type is converted to (VT_EMPTY
// for a type the builder does not convert).
automation::VarType VarTypeOfAdoType(int32_t adoType);

// Checks and converts a field's value in place:
// - Empty, Null, an empty text or an empty byte array: 0x80044043 for a
//   required field, else the value becomes Null;
// - otherwise converted to `target` (0x80044044 when it cannot be, 0x80044045
//   when it overflows, the conversion's own number for anything else);
// - a text longer than `size` bytes of the ANSI code page (size at least 1)
//   is cut to `size` bytes, never through a character.
// A target of VT_EMPTY leaves the value as it is. The errors carry the
// source "VyxBasqGL.Globals.CheckVariant" and "Variable ='<name>'".
void CheckVariant(const std::string& name, automation::Variant& value, automation::VarType target, int32_t size,
                  bool required);

// The code after `code`: its last segment (after the last ".") counted up,
// at no less than its width ("0001" -> "0002", "01.009" -> "01.010", "99" ->
// "100", "AB12" -> "AB13", "A9" -> "A10"); a segment without trailing digits
// gets its last character's successor ("A" -> "B", "XZ" -> "X["). The empty
// text when there is no next code: a blank code, a numeric code longer
// than 30 characters, more than 14 trailing digits, or an empty last segment.
std::string IncrementNumber(std::string_view code);

// The head before the last "." and the last segment after it ("01.009" ->
// {"01", "009"}); the head is empty when there is no ".".
std::pair<std::string, std::string> SplitLastSegment(std::string_view code);

}  // namespace QelLSMBaseData
