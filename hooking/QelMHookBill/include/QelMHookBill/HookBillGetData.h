#pragma once
// HookBillGetData ("QelMHookBill.HookBillGetData", TransMode 3): the read
// side of the invoice hooking service, behind the host's invoice screens.
// It reads the hooking settings of the account set, the bills that fill a
// hooking screen, the candidate lists and automatic selections, and answers
// whether a hook or an unhook may go ahead. It writes nothing.
//
//   auto get = host::ProxyGlobal::instance()->create<QelMHookBill::HookBillGetData>(
//       "QelMHookBill.HookBillGetData");
//   auto profile = get->GetProfiles(sDsn);              // "CurYear", "CurPeriod", "StartDate", "EndDate", ...
//   auto found = get->AutoSelectBill(sDsn, 0, invoiceId, info);   // "STBill": candidate receipts
//   Variant answer;                                      // replaced: "RetCode" 0 go, 1 refused, 2 ask
//   bool ok = get->getCanHook(sDsn, selection, 0, answer);
//   Variant settings;                                    // replaced by the settings (+ "RetCode", "RetMsg")
//   bool may = get->CheckHookInfos(sDsn, 0, 1, groupNo, settings);   // 1 unhook, 2 add, 3 remove expenses
//
// Values of the caller's dictionaries ("FInterID", "FEntryID", "FHookQty",
// ids, "OrgID", "InterID", "SaleStyle") enter SQL as numbers only; anything
// else is refused. A list statement ("Select", "From", "Where", "Order";
// ListSQL) is the screen's own and runs as given, restricted by the user's
// data rights: its condition begins "1=1" and its bill table is v1.
//
// Every member raises number -1 with the source "HookBillGetData::<member>"
// and the description of what failed; getCanHook and CheckHookInfos answer
// their refusals instead. A period holds its whole last day: a bill of the
// current period is dated from StartDate up to the end of EndDate.
// Returned dictionaries and detached recordsets belong to the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"

#include "QelMHookBill/HookFrame.h"

namespace QelMHookBill {

using DictionaryPtr = std::shared_ptr<lumo::Dictionary>;
using RecordsetPtr = std::shared_ptr<ado::Recordset>;

class HookBillGetData : public HookFrame {
public:
    HookBillGetData();
    const automation::ClassInfo& classInfo() const override;
    int32_t TransMode() const { return 3; }

    // Settings and bill reads.
    DictionaryPtr GetProfiles(const std::string& sDsn);
    bool GetTitleInfo(const std::string& sDsn, int32_t HookType, const DictionaryPtr& dctInfo);
    void CheckExpense(const std::string& sDsn, int32_t nInterID);
    RecordsetPtr GetThisBillInfo(const std::string& sDsn, int32_t nHookType, int32_t nInterID);
    int32_t GetUsedListStatus(const std::string& sDsn);
    std::string GetColVisInfo(const std::string& sDsn, int32_t ListTemplateID);
    RecordsetPtr GetListData(const std::string& sDsn, const std::string& ListSQL);
    bool CheckPurchaseBill(const std::string& sDsn, const DictionaryPtr& dctInfo, automation::Variant& dctRet);

    // Hook validation: Retdct is replaced by "RetCode" and "RetMsg".
    bool getCanHook(const std::string& sDsn, const DictionaryPtr& dctInterID, int32_t HookType,
                    automation::Variant& Retdct);

    // Candidate lists and hook groups.
    RecordsetPtr GetListDataExt(const std::string& sDsn, const DictionaryPtr& dctSQL, const DictionaryPtr& dctInterID,
                                int32_t nHooType, const DictionaryPtr& dctInfo);
    RecordsetPtr GetHookInfos(const std::string& sDsn, int32_t nHookType, int32_t nInterID);
    RecordsetPtr GetHookExpInfos(const std::string& sDsn, int32_t nHookType, int32_t nInterID);

    // Automatic selections.
    DictionaryPtr AutoSelectBill(const std::string& sDsn, int32_t HookType, int32_t InvoiceInterID,
                                 const DictionaryPtr& dctInfo);
    DictionaryPtr GetRelateBills(const std::string& sDsn, int32_t HookType, int32_t InvoiceInterID,
                                 const DictionaryPtr& dctInfo);
    DictionaryPtr GetRelationExpense(const std::string& sDsn, int32_t p_TransType, int32_t InvoiceInterID,
                                     const DictionaryPtr& dctInfo);
    DictionaryPtr GetRelWWInStockBill(const std::string& sDsn, int32_t HookType, int32_t InvoiceInterID,
                                      const DictionaryPtr& dctInfo);
    DictionaryPtr GetWWRelateExpense(const std::string& sDsn, const DictionaryPtr& dctInterID,
                                     const DictionaryPtr& dctInfo);

    // Unhook checks: dctInfo is replaced by the settings (and, on False,
    // "RetCode" 1 and "RetMsg").
    bool CheckHookInfos(const std::string& sDsn, int32_t nHookType, int32_t nHookSwitch, int32_t nInterID,
                        automation::Variant& dctInfo);
    bool CheckPosHookInfo(const std::string& sDsn, int32_t nInterID);

    // The rights filter of the bill lists (GetUserRithtSql): mode 0 leaves
    // the statement as it is, 1 and 2 put the user's condition in place of
    // "where 1=1"; a statement without it, another mode or a failing rights
    // service is an error.
    std::string userRightSql(const std::string& strSQL);

private:
    template <class F>
    auto reading(const char* member, const std::string& sDsn, F&& work);
    template <class F>
    auto readingWithPrefix(const char* member, const std::string& prefixKey, const std::string& sDsn, F&& work);
};

}  // namespace QelMHookBill
