#pragma once
// One field of a recordset. Reading Value gives the field's value in the
// recordset's current row (a Field taken once follows the cursor).
#include <cstdint>
#include <string>

#include "ado/FieldInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {

class Recordset;

class Field : public automation::Object {
public:
    Field(Recordset* owner, size_t index) : owner_(owner), index_(index) {}

    automation::Variant value() const;
    void setValue(const automation::Variant& value);
    automation::Variant originalValue() const;
    automation::Variant underlyingValue() const { return originalValue(); }

    std::string name() const;
    int32_t type() const;
    int32_t definedSize() const;
    int32_t actualSize() const;
    uint8_t precision() const;
    uint8_t numericScale() const;
    int32_t attributes() const;
    int32_t status() const { return 0; }
    // Facts that may be given to a field appended to a closed recordset.
    void setType(int32_t type);
    void setDefinedSize(int32_t size);
    void setPrecision(uint8_t precision);
    void setNumericScale(uint8_t scale);
    void setAttributes(int32_t attributes);
    // The value's bytes or characters from `offset`; AppendChunk adds to the value.
    automation::Variant getChunk(int32_t length) const;
    void appendChunk(const automation::Variant& data);

    size_t index() const { return index_; }
    const FieldInfo& info() const;
    // The recordset is gone: every use raises 3420.
    void detach() { owner_ = nullptr; }

    const automation::ClassInfo& classInfo() const override;

private:
    Recordset& owner() const;
    FieldInfo& mutableInfo();

    Recordset* owner_;
    size_t index_;
};

}  // namespace ado
