#pragma once
// The info object of a retail base-data type, made from the type's row
// (RetailTypes.h): creating it writes the row's settings into the thread's
// type context and takes the row's rights object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "IBaseDataInfo.h"
#include "RetailTypes.h"

namespace QelLSMBaseData {

class RetailTypeInfo : public IBaseDataInfo {
public:
    explicit RetailTypeInfo(const RetailType& type);
    const automation::ClassInfo& classInfo() const override;
    std::string className() const override { return type_.className; }

    int32_t afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType) override;
    bool constructDataField(CommandBuilder& cb, int32_t queryType = 0) override;
    // FItemID=12 (a number as it is, anything else quoted); FNumber='0001',
    // FName='...'; any other name (letter case counts): the empty text.
    std::string getFilterSQL(const std::string& name, const automation::Variant& value) override;
    std::string getQuerySQL(int32_t queryType = 0) override;

    // Payment types (624) 0, non-sale income (625) 1: the thread's type
    // number less 624 when the object was created.
    int16_t payFlag() const { return payFlag_; }

protected:
    const RetailType& type() const { return type_; }
    // The members every info object answers late-bound.
    static const automation::ClassInfo& infoMembers();

private:
    int32_t afterModifyLate(automation::Variant& properties, int32_t eType);
    bool constructDataFieldLate(automation::Variant& cb, std::optional<int32_t> queryType);
    std::string getQuerySQLLate(std::optional<int32_t> queryType) { return getQuerySQL(queryType.value_or(0)); }

    const RetailType& type_;
    int16_t payFlag_ = 0;
};

}  // namespace QelLSMBaseData
