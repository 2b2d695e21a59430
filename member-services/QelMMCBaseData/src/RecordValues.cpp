/*
 * Converts loosely typed record values to numbers, flags and sub-objects, so that an absent entry
 * yields 0 or nullptr.
 */
#include "RecordValues.h"

#include <cmath>

#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMMCBaseData {

double numberValue(const automation::Variant& value) {
    const automation::Variant v = value.value();
    if (v.isEmptyOrNull()) return 0;
    if (v.isNumber()) return v.toDouble();
    // True is -1 in VB, so a Boolean flag reads as -1 and a test for 1 would miss it.
    if (v.isBoolean()) return v.toBool() ? -1 : 0;
    return vb::Val(v.toString());
}

int32_t flagValue(const lumo::Dictionary& record, std::string_view key) {
    // lround takes halves away from zero, so 0.5 reads as 1 and 2.5 as 3.
    return static_cast<int32_t>(std::lround(numberValue(record.getValue(key, 0))));
}

std::shared_ptr<lumo::Dictionary> subDictionary(const lumo::Dictionary& record, std::string_view key) {
    const automation::Variant* value = record.find(key);
    if (!value || !value->isObject()) return nullptr;
    // An object of another class fails the cast, so callers need one null test for both cases.
    return std::dynamic_pointer_cast<lumo::Dictionary>(value->toObject());
}

std::shared_ptr<lumo::Vector> subVector(const lumo::Dictionary& record, std::string_view key) {
    const automation::Variant* value = record.find(key);
    if (!value || !value->isObject()) return nullptr;
    return std::dynamic_pointer_cast<lumo::Vector>(value->toObject());
}

std::string trimmed(std::string_view text) { return vb::Trim(text); }

}  // namespace QelMMCBaseData
