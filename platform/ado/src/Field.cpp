/*
 * Presents one column of a recordset as an object. Values and descriptions are fetched from the
 * owning recordset by position on each call, so the field follows the recordset's current row. All
 * of this passes through owner(), which raises ObjectNotSet once the field has no recordset.
 * Descriptions can be changed only while the recordset has no row store.
 */
#include "ado/Field.h"

#include "ErrorSources.h"
#include "RowStore.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/SafeArray.h"
#include "sqldb/Text.h"

namespace ado {

Recordset& Field::owner() const {
    if (!owner_) raiseAdo(err::ObjectNotSet, kFieldSource);
    return *owner_;
}

const FieldInfo& Field::info() const { return owner().fieldInfo(index_); }

// Gate for all the setters of the description. Once a store exists the description is fixed, and
// the position must lie within the appended fields.
FieldInfo& Field::mutableInfo() {
    auto& rs = owner();
    if (rs.store_) raiseAdo(err::ObjectOpen, kFieldSource);
    if (index_ >= rs.appended_.size()) raiseAdo(err::ItemNotFound, kFieldSource);
    return rs.appended_[index_];
}

automation::Variant Field::value() const { return owner().value(index_); }
void Field::setValue(const automation::Variant& value) { owner().setValue(index_, value); }
automation::Variant Field::originalValue() const { return owner().originalValue(index_); }

std::string Field::name() const { return info().name; }
int32_t Field::type() const { return info().type; }
int32_t Field::definedSize() const { return info().definedSize; }
uint8_t Field::precision() const { return static_cast<uint8_t>(info().precision); }
uint8_t Field::numericScale() const {
    // FieldInfo marks a type without scale by -1, which callers see as 255; a currency field gives
    // 4.
    int s = info().scale;
    return static_cast<uint8_t>(s < 0 ? 255 : s);
}
int32_t Field::attributes() const { return info().attributes; }

// Null counts as 0, text by utf8Length rather than bytes, and arrays by their elements. Other
// values report the defined size, such as 4 for an integer.
int32_t Field::actualSize() const {
    auto v = value();
    if (v.isNull()) return 0;
    const auto& f = info();
    if (v.isString()) return static_cast<int32_t>(sqldb::utf8Length(v.str()));
    if (v.isArray()) return static_cast<int32_t>(v.arr()->size());
    return f.definedSize;
}

void Field::setType(int32_t type) {
    auto& f = mutableInfo();
    // The whole description is rebuilt so that reading, size and precision suit the new type.
    // Precision and scale set earlier are replaced, so set the type first.
    f = FieldInfo::fromAppend(f.name, type, f.definedSize, f.attributes);
}
void Field::setDefinedSize(int32_t size) { mutableInfo().definedSize = size; }
void Field::setPrecision(uint8_t precision) { mutableInfo().precision = precision; }
void Field::setNumericScale(uint8_t scale) { mutableInfo().scale = scale; }
void Field::setAttributes(int32_t attributes) { mutableInfo().attributes = attributes; }

automation::Variant Field::getChunk(int32_t length) const {
    auto v = value();
    if (v.isNull() || !v.isString() || length < 0) return v;
    return automation::Variant(v.str().substr(0, static_cast<size_t>(length)));
}

void Field::appendChunk(const automation::Variant& data) {
    auto v = value();
    // The joined value goes back through setValue, the same path as an ordinary assignment.
    setValue(v.isNull() ? data : automation::Variant(v.toString() + data.toString()));
}

const automation::ClassInfo& Field::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Field>("Field", [](auto& c) {
        c.property("Value", &Field::value, &Field::setValue).asDefault();
        c.property("Name", &Field::name);
        c.property("Type", &Field::type, &Field::setType);
        c.property("DefinedSize", &Field::definedSize, &Field::setDefinedSize);
        c.property("ActualSize", &Field::actualSize);
        c.property("Precision", &Field::precision, &Field::setPrecision);
        c.property("NumericScale", &Field::numericScale, &Field::setNumericScale);
        c.property("Attributes", &Field::attributes, &Field::setAttributes);
        c.property("OriginalValue", &Field::originalValue);
        c.property("UnderlyingValue", &Field::underlyingValue);
        c.property("Status", &Field::status);
        c.method("GetChunk", &Field::getChunk);
        c.method("AppendChunk", &Field::appendChunk);
    });
    return info;
}

}  // namespace ado
