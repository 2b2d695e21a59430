#pragma once
// One row of t_DataTypeInfo: how an ADO data type is written as a column
// type of the database, and the limits of its precision and scale.
#include <cstdint>
#include <string>

#include "automation/Variant.h"

namespace ZarGlobal {

struct DataTypeRow {
    std::string typeName;              // FTypeName, may hold "(" and ")"
    automation::Variant maxPrecision;  // FMaxPrecision; Null when the type has none
    automation::Variant minScale;      // FMinScale
    automation::Variant maxScale;      // FMaxScale
    int16_t actualType = 0;            // FActualType
    int16_t bindType = 0;              // FBindType
    automation::Variant actualSize;    // FActualSize; Null means the precision

    // The database type; 0 (and no argument changed) when `precision` is
    // beyond the type's maximum. Clamps `scale` into the type's limits.
    int16_t actualTypeFor(int32_t precision, int16_t& scale, int32_t& actualSize, int16_t& bindType) const;

    // The column type text ("decimal(18,4)", "numeric(18,0) identity",
    // "varchar(50)", "int"); empty (and no argument changed) when `precision`
    // is beyond the type's maximum.
    std::string columnType(int32_t& precision, int16_t& scale, int16_t& actualType, int32_t& actualSize,
                           int16_t& bindType) const;

private:
    bool precisionTooLarge(int32_t precision) const;
    void clampScale(int16_t& scale) const;
};

}  // namespace ZarGlobal
