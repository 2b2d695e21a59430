/*
 * Fits a requested precision and scale to one type's limits and writes the column type text. Both
 * public methods check the precision before they assign anything, which is why a refusal leaves
 * the arguments alone.
 */
#include "DataTypeRow.h"

namespace ZarGlobal {

namespace {
bool has(const automation::Variant& v) { return !v.isEmptyOrNull(); }
}  // namespace

bool DataTypeRow::precisionTooLarge(int32_t precision) const {
    return has(maxPrecision) && maxPrecision.toLong() < precision;
}

void DataTypeRow::clampScale(int16_t& scale) const {
    // A Null limit is not applied. With limits 0 to 4, scale 6 becomes 4 and -1 becomes 0.
    if (has(maxScale) && scale > maxScale.toLong()) scale = maxScale.toInteger();
    if (has(minScale) && scale < minScale.toLong()) scale = minScale.toInteger();
}

int16_t DataTypeRow::actualTypeFor(int32_t precision, int16_t& scale, int32_t& size, int16_t& bind) const {
    if (precisionTooLarge(precision)) return 0;
    clampScale(scale);
    bind = bindType;
    size = has(actualSize) ? actualSize.toLong() : precision;
    return actualType;
}

std::string DataTypeRow::columnType(int32_t& precision, int16_t& scale, int16_t& type, int32_t& size,
                                    int16_t& bind) const {
    if (precisionTooLarge(precision)) return {};
    clampScale(scale);
    std::string result;
    if (!has(maxPrecision)) {
        result = typeName;
        // Zeroed before size is set below, so a Null actualSize gives size 0 here.
        precision = 0;
        scale = 0;
    } else {
        std::string suffix = std::to_string(precision);
        if (has(maxScale)) suffix += "," + std::to_string(scale);
        suffix += ")";
        size_t open = typeName.find('(');
        if (open == std::string::npos) {
            result = typeName + "(" + suffix;
        } else {
            size_t close = typeName.find(')');
            // "numeric() identity" with 18 and 0 keeps "numeric(", adds "18,0)" and goes on after
            // the old ")", giving "numeric(18,0) identity".
            size_t restFrom = close == std::string::npos ? open + 1 : close + 1;
            result = typeName.substr(0, open + 1) + suffix + typeName.substr(restFrom);
        }
    }
    type = actualType;
    bind = bindType;
    size = has(actualSize) ? actualSize.toLong() : precision;
    return result;
}

}  // namespace ZarGlobal
