#pragma once
// How stored values of a field compare for Sort, Filter and Find: text
// without regard to case and trailing blanks (as the database compares it),
// numbers by value, dates in time order; Null before everything.
#include <optional>
#include <string>
#include <string_view>

#include "ado/FieldInfo.h"
#include "sqldb/ValueRef.h"

namespace ado {

enum class FieldKind : uint8_t { Text, Number, Boolean, Date, Other };

FieldKind kindOf(const FieldInfo& field);

// <0, 0, >0.
int compareStored(FieldKind kind, sqldb::ValueRef a, sqldb::ValueRef b);

// A stored value read as a number / a VB date serial / a text; nothing when it is not one.
std::optional<double> numberOf(sqldb::ValueRef v);
std::optional<double> dateSerialOf(sqldb::ValueRef v);
std::string textOf(sqldb::ValueRef v);

// -1, 0 or 1 as d is below, at or above zero.
int sign(double d);

}  // namespace ado
