#pragma once
// The host's general-ledger data object ("ZarCorvGLView.GLData"), over the
// account set of this process's login:
//
//   GetAuthItemClassList() -> text, GetNeedAuthority() -> Boolean  (DataRights.h)
//   AccountSet, CurrencySet, ItemClassSet, UnitGroupSet, SettTypeSet
//                            objects whose Recordset holds the whole set
//   SubMesSet(TypeID)        the auxiliary data of a type
//   UnitSet(UnitGroupID, [Condition])  a Lumo vector of the group's units
//                            (Number, Name); Condition "FConversation=1"
//                            keeps the group's standard unit
//   VchExpSet                a recordset of voucher explanations (FItemID,
//                            FNumber, FExplanation)
//   GetItem(ItemClassID, [Unused], Number), GetSubMes(TypeID, [Unused], Number),
//   GetAccount(Number)       the record (Number, Name, Detail), or Nothing
//   GetAccountFullName(AccountID) -> text
//   DeleteOptions            Boolean, taken and kept; disabled records are
//                            never listed
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class GLData : public automation::Object {
public:
    std::string getAuthItemClassList();
    bool getNeedAuthority();

    automation::ObjectPtr accountSet();
    automation::ObjectPtr currencySet();
    automation::ObjectPtr itemClassSet();
    automation::ObjectPtr unitGroupSet();
    automation::ObjectPtr settTypeSet();
    automation::ObjectPtr subMesSet(int32_t typeId);
    automation::ObjectPtr unitSet(int32_t unitGroupId, const automation::Variant& condition);
    automation::ObjectPtr vchExpSet();

    automation::ObjectPtr getItem(int32_t itemClassId, const automation::Variant& unused, const std::string& number);
    automation::ObjectPtr getSubMes(int32_t typeId, const automation::Variant& unused, const std::string& number);
    automation::ObjectPtr getAccount(const std::string& number);
    std::string getAccountFullName(int32_t accountId);

    bool deleteOptions() const { return deleteOptions_; }
    void setDeleteOptions(bool v) { deleteOptions_ = v; }

    const automation::ClassInfo& classInfo() const override;

private:
    bool deleteOptions_ = false;
};

void registerGLData();

}  // namespace host
