#pragma once
// One parameter of a Command: a "?" mark of a text command, or an argument
// (or the return value) of a stored procedure.
#include <cstdint>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "sqldb/Value.h"

namespace ado {

class Parameter : public automation::Object {
public:
    Parameter() = default;
    Parameter(std::string name, int32_t type, int32_t direction, int32_t size, automation::Variant value);

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int32_t type() const { return type_; }
    void setType(int32_t type) { type_ = type; }
    int32_t direction() const { return direction_; }
    void setDirection(int32_t direction);
    int32_t size() const { return size_; }
    void setSize(int32_t size);
    uint8_t precision() const { return precision_; }
    void setPrecision(uint8_t p) { precision_ = p; }
    uint8_t numericScale() const { return scale_; }
    void setNumericScale(uint8_t s) { scale_ = s; }
    int32_t attributes() const { return attributes_; }
    void setAttributes(int32_t a) { attributes_ = a; }
    automation::Variant value() const { return value_; }
    void setValue(const automation::Variant& value);
    void appendChunk(const automation::Variant& data);

    bool isInput() const;   // Input, InputOutput (and Unknown)
    bool isOutput() const;  // Output, InputOutput
    bool isReturnValue() const;
    // The value as the database takes it: converted to the parameter's type;
    // error 3421 when it cannot be, or when a text is longer than Size.
    sqldb::Value storedValue() const;
    // Sets Value from what the database gave back, read as the parameter's type.
    void receive(const sqldb::Value& value);

    const automation::ClassInfo& classInfo() const override;

private:
    std::string name_;
    int32_t type_ = 0;
    int32_t direction_ = 1;
    int32_t size_ = 0;
    uint8_t precision_ = 0;
    uint8_t scale_ = 0;
    int32_t attributes_ = 0;
    automation::Variant value_;
};

}  // namespace ado
