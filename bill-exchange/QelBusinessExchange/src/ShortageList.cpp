/*
 * Pieces of one SQL batch: kStoreDetail reads #PosDetail, so the caller fills that first, and
 * kDropTemps goes last.
 */
#include "ShortageList.h"

namespace QelBusinessExchange::ShortageList {

// #PosDetail must hold one row per key: with two, a stock of 5 sums to 10.
const char* const kStoreDetail =
    "Select A.FStockID,A.FItemID,A.FAuxPropId,Sum(A.FQty) As FQty\r\n"
    "Into #StoreDetail\r\n"
    "From IcInventory      A\r\n"
    "Inner Join #PosDetail B On A.FStockID=B.FStockID And A.FItemID=B.FItemID And A.FAuxPropId=B.FAuxPropID\r\n"
    "Where A.FQty>0\r\n"
    "Group By A.FStockID,A.FItemID,A.FAuxPropId\r\n";

// Left joins keep rows lacking stock or names; without `withStock`, alias B must not be selected.
std::string joins(bool withStock) {
    return std::string("From #PosDetail         A\r\n") +
           (withStock ? "Left Join #StoreDetail  B On A.FStockID=B.FStockID And A.FItemID=B.FItemID And "
                        "A.FAuxPropId=B.FAuxPropID\r\n"
                      : "") +
           "Left Join t_Stock       C On A.FStockId=C.FItemID\r\n"
           "Left Join t_IcItem      D On A.FItemID=D.FItemID\r\n"
           "Left Join t_AuxItem     E On A.FAuxPropID=E.FItemID\r\n"
           "Left Join t_MeasureUnit F On D.FUnitID=F.FItemID\r\n";
}

// Each drop is guarded, so a table never created raises no error.
const char* const kDropTemps =
    "If Object_ID('tempdb..#StoreDetail') Is Not Null Drop Table #StoreDetail\r\n"
    "If Object_ID('tempdb..#PosDetail') Is Not Null Drop Table #PosDetail";

}  // namespace QelBusinessExchange::ShortageList
