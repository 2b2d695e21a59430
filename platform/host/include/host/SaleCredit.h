#pragma once
// The host's sales-credit service ("QelMSaleCredit.clsSetData"): middle tiers
// ask it to adjust the credit of what they wrote. This stand-in records each
// request as a row of t_SaleCreditAdjust, on the connection of the unit of
// work that holds the account set (WriterConnections), so the record stands
// or falls with the caller's transaction.
//
//   AdjustCredit(dct) -> Boolean   dct: "sDsn" (login properties), "FGroupNo",
//                                  "DoSwitch" (1 made, 0 removed), "ActType",
//                                  "BillSource"
//
// With the setting "SaleCredit"/"RefuseAdjust" = '1' in t_SystemProfile it
// refuses: it records nothing, answers False and leaves the reason in Err.
#include "automation/ClassInfo.h"

namespace host {

class SaleCredit : public automation::Object {
public:
    bool adjustCredit(automation::Variant& request);
    const automation::ClassInfo& classInfo() const override;
};

void registerSaleCredit();

}  // namespace host
