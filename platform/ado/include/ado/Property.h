#pragma once
// One dynamic property of a connection (a provider fact such as "DBMS Name").
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {

class Property : public automation::Object {
public:
    Property(std::string name, automation::Variant value, int32_t type)
        : name_(std::move(name)), value_(std::move(value)), type_(type) {}

    const std::string& name() const { return name_; }
    automation::Variant value() const { return value_; }
    void setValue(const automation::Variant& v) { value_ = v; }
    int32_t type() const { return type_; }
    int32_t attributes() const { return 1; }  // adPropRequired: always present

    const automation::ClassInfo& classInfo() const override;

private:
    std::string name_;
    automation::Variant value_;
    int32_t type_;
};

}  // namespace ado
