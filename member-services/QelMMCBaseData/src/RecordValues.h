#pragma once
// Reading the values of a record dictionary the way the base-data plug-ins
// read them: control flags and numbers by their numeric value (as VB's Val
// reads a text: 0 when it starts with no number), sub-objects by kind.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelMMCBaseData {

// The numeric value of a value's text; Empty and Null read as 0.
double numberValue(const automation::Variant& value);
// A change flag (absent: 0) as a whole number.
int32_t flagValue(const lumo::Dictionary& record, std::string_view key);
// A sub-object of the record, or nullptr when absent or of another kind.
std::shared_ptr<lumo::Dictionary> subDictionary(const lumo::Dictionary& record, std::string_view key);
std::shared_ptr<lumo::Vector> subVector(const lumo::Dictionary& record, std::string_view key);
// The text without blanks around it.
std::string trimmed(std::string_view text);

}  // namespace QelMMCBaseData
