#pragma once
// The fields of a recordset, by position from 0 or by name without regard
// to case. On a closed recordset, Append describes the fields of a
// recordset that Open() then creates empty (a fabricated recordset).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Field.h"
#include "automation/Variant.h"

namespace ado {

class Fields : public automation::Object {
public:
    explicit Fields(Recordset* owner) : owner_(owner) {}

    int32_t count() const;
    std::shared_ptr<Field> item(const automation::Variant& index);
    // rs("Name") = value and rs.Fields("Name") = value assign the field's Value.
    void letItem(const automation::Variant& index, const automation::Variant& value);
    void append(const std::string& name, int32_t type, std::optional<int32_t> definedSize,
                std::optional<int32_t> attributes, const automation::Variant& fieldValue);
    void deleteField(const automation::Variant& index);
    void refresh() {}

    // For C++ callers: the field at a position, or nullptr.
    std::shared_ptr<Field> at(size_t index);

    // Called by the recordset when its fields change or it goes away.
    void reset();
    void detach();

    const automation::ClassInfo& classInfo() const override;

private:
    Recordset& owner() const;
    Recordset* owner_;
    std::vector<std::shared_ptr<Field>> items_;
};

}  // namespace ado
