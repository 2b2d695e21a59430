#pragma once
// The info object of the POS function keys (type 620). The keys are never
// written through the command builder: the function-key window sends the
// changed keys as one update batch (GetUpdateSQL).
#include <memory>
#include <string>
#include <vector>

#include "RetailTypeInfo.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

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
    // (its written columns by FFuncId), each line ended by CR LF; the empty
    // text when no key changed, when there is no vector, or when it cannot
    // be read.
    std::string getUpdateSQL(const std::shared_ptr<lumo::Vector>& keys);
    // The keys whose "HasChange" is "1"; error 13 for an item that is no record.
    static std::vector<std::shared_ptr<lumo::Dictionary>> changedKeys(const lumo::Vector& keys);
    // What a key's update writes: FFuncUdname, FPosKey, Flag and Memo.
    static const std::vector<std::string>& writtenColumns();

private:
    std::string getUpdateSQLLate(const automation::Variant& keys);
};

}  // namespace QelLSMBaseData
