#pragma once
// The info object of the POS function keys (type 620). The keys are never
// written through the command builder: the function-key window sends the
// changed keys as one update batch (GetUpdateSQL).
#include <memory>
#include <string>

#include "RetailTypeInfo.h"

namespace lumo {
class Vector;
}

namespace QelLSMBaseData {

class CPOSFun : public RetailTypeInfo {
public:
    explicit CPOSFun(const RetailType& type) : RetailTypeInfo(type) {}
    const automation::ClassInfo& classInfo() const override;

    // Describes nothing; False.
    bool constructDataField(CommandBuilder& cb, int32_t queryType = 0) override;
    // Any column: <name>='<value>' And Type='1'.
    std::string getFilterSQL(const std::string& name, const automation::Variant& value) override;

    // "Set nocount on" and one update per key whose "HasChange" is "1"
    // (FFuncUdname, FPosKey, Flag and Memo by FFuncId), each line ended by
    // CR LF; the empty text when no key changed, when there is no vector, or
    // when it cannot be read.
    std::string getUpdateSQL(const std::shared_ptr<lumo::Vector>& keys);

private:
    std::string getUpdateSQLLate(const automation::Variant& keys);
};

}  // namespace QelLSMBaseData
