#pragma once
// The card-type plug-in of VIPMaintain (base data 51): T_Pos_VipType and its
// rule tables. The card-type record is a dictionary of the main row's keys
// (FTypeId ... FVipAccType), the control keys FTypeId_old (update), and
// DiscTypeChg, PointWayChg, StoreValChg (0 keep, 1 rewrite, 2 delete the
// discount, points and points-to-stored-value rules), and four sub-objects:
// "_Setting" (a dictionary, one T_Pos_VipParam row per key), "_Discount"
// (T_Pos_VipTypeDisc for sale way 0, T_Pos_VipDiscount for ways 1 and 2),
// "_Point" (T_Pos_VipSet) and "_StoringVal" (T_Pos_VipPointToAmt, by rate
// when PointTranValWay is 0, by amount when 1).
//
// After the main row, the follow-up writes run in this order: discount,
// points and ladder rules, settings, and (on update) every card's remaining
// uses. An update that changes the code moves the rules and settings of the
// old code to the new one first. Settings keys that a type has no row for
// yet are added by an update.
#include <memory>
#include <string>

#include "QelMMCBaseData/IBaseDataInfo.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelMMCBaseData {

class MCTypeInfo : public IBaseDataInfo {
public:
    MCTypeInfo();
    const automation::ClassInfo& classInfo() const override;

    bool afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType,
                     const std::shared_ptr<host::IDataSource>& dataSource) override;
    bool constructDataField(QelMCardManage::CommandBuilder& cb) override;
    std::string getQuerySQL(int32_t queryType) override;
    bool getAttrInfo(lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource) override;

    // A rule set of a type: "_Discount" (by sale way; nothing for another
    // way), "_Point", "_StoringVal" as a list vector, "_Setting" as a
    // dictionary.
    automation::ObjectPtr loadRuleSet(const std::string& kind, const std::string& typeCode, int32_t saleWay,
                                      host::IDataSource& dataSource);

private:
    void moveRenamedType(host::IDataSource& dataSource, const lumo::Dictionary& record);
    void saveDiscountRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                           const lumo::Dictionary& record);
    void savePointRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                        const lumo::Dictionary& record);
    void saveStoredValueRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                              const lumo::Dictionary& record);
    void saveSettings(host::IDataSource& dataSource, int32_t eType, const lumo::Dictionary& record);
    void updateCardUseCounts(host::IDataSource& dataSource, int32_t eType, const lumo::Dictionary& record);
};

}  // namespace QelMMCBaseData
