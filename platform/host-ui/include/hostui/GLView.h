#pragma once
// The host's general-ledger view ("QelCorvGLView.GLView", also
// "ZarCorvGLView.GLView"): pickers over the account set of this process's
// login, shown through the dialog host. Each answers a LookupResult; its
// ReturnObject is the chosen record (ItemID, Number, Name, Properties) or,
// when several were chosen, a Lumo vector of them.
//
//   ItemLookup(ItemClass, [Search], [Filter], [Options])  items of a class
//       (see LookupSources::itemClass); Options is a dictionary: "MultiSlt"
//       1 lets several be chosen, "Search" is the search text when Search
//       is empty. Error 5 for a class without a picker.
//   SubMesLookup(TypeID, [Search], [Filter])   auxiliary data of a type
//   UnitLookup(UnitGroupID, [Search])          units of a unit group
//   CurrencyLookup([Search], [Flag])           currencies
//   AccountLookup([Search], [Unused], [Options])  accounts; Options("FFilter")
//                                                is the search text when set
//   SettTypeLookup([Search])                   settlement methods
#include <string>

#include "automation/ClassInfo.h"

namespace hostui {

class GLView : public automation::Object {
public:
    automation::ObjectPtr itemLookup(int32_t itemClass, const automation::Variant& search,
                                     const automation::Variant& filter, const automation::Variant& options);
    automation::ObjectPtr subMesLookup(int32_t typeId, const automation::Variant& search,
                                       const automation::Variant& filter);
    automation::ObjectPtr unitLookup(int32_t unitGroupId, const automation::Variant& search);
    automation::ObjectPtr currencyLookup(const automation::Variant& search, const automation::Variant& flag);
    automation::ObjectPtr accountLookup(const automation::Variant& search, const automation::Variant& unused,
                                        const automation::Variant& options);
    automation::ObjectPtr settTypeLookup(const automation::Variant& search);

    const automation::ClassInfo& classInfo() const override;
};

void registerGLView();

}  // namespace hostui
