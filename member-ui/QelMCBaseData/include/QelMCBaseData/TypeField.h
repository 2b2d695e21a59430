#pragma once
// A column of a ledger grid as the row-text provider reads it (the system's
// record T_TypeFeilds): the field's key, its caption, its width in twips (0
// hides the column) and its ADO data-type number, which decides the
// formatting (5 two decimals, 7 a date, 11 yes/no, 3/4/5/6/131 right-aligned).
//
// A field list travels as a record dictionary whose item "Fields" is an
// array of TypeField objects:
//
//   auto fields = QelMCBaseData::fieldList({{"index", "序号", 400, 3}, {"FCardId", "卡号", 1000, 200}});
//   baseDetail->setFields(fields);            // or late-bound: set Fields = fields
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"

namespace lumo {
class Dictionary;
}

namespace QelMCBaseData {

struct TypeFieldSpec {
    std::string name;
    std::string caption;
    int16_t width = 0;
    int16_t type = 200;
};

class TypeField : public automation::Object {
public:
    TypeField() = default;
    explicit TypeField(TypeFieldSpec spec) : spec_(std::move(spec)) {}
    const automation::ClassInfo& classInfo() const override;
    const TypeFieldSpec& spec() const { return spec_; }
    std::string fName() const { return spec_.name; }
    std::string fCName() const { return spec_.caption; }
    int16_t fWidth() const { return spec_.width; }
    int16_t fType() const { return spec_.type; }

private:
    TypeFieldSpec spec_;
};

// A dictionary with "Fields" = the array of the given columns.
std::shared_ptr<lumo::Dictionary> fieldList(const std::vector<TypeFieldSpec>& fields);
// The columns of a field list (anything whose default member with "Fields"
// answers an array of objects with FName, FCName, FWidth and FType).
std::vector<TypeFieldSpec> readFieldList(automation::Object& holder);

}  // namespace QelMCBaseData
