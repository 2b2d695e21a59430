#pragma once
// The plug-in of one retail base-data type: what BaseDataMaintain asks of
// the type (its columns for the command builder, its list query, its rule
// for a field condition, its rights object). Creating an info object makes
// its type current on the thread: it writes the key, code, quoting, status
// and numbering settings of the type (TypeContext.h).
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {
class Dictionary;
}

namespace QelLSMBaseData {

class CommandBuilder;

class IBaseDataInfo : public automation::Object {
public:
    // After a successful write (0 insert, 1 update, 2 delete); the retail
    // types do nothing and answer 0.
    virtual int32_t afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType) = 0;
    // Describes the type's columns to the builder (query type 0; any other
    // describes nothing). False for a type written otherwise.
    virtual bool constructDataField(CommandBuilder& cb, int32_t queryType = 0) = 0;
    // One field and value as a condition; empty for a field without a rule.
    virtual std::string getFilterSQL(const std::string& name, const automation::Variant& value) = 0;
    // The type's list query for a query type.
    virtual std::string getQuerySQL(int32_t queryType = 0) = 0;

    int32_t accessObjectID() const { return accessObjectID_; }
    void setAccessObjectID(int32_t id) { accessObjectID_ = id; }
    int32_t accessObjectType() const { return accessObjectType_; }
    void setAccessObjectType(int32_t type) { accessObjectType_ = type; }

private:
    int32_t accessObjectID_ = 0;
    int32_t accessObjectType_ = 0;
};

}  // namespace QelLSMBaseData
