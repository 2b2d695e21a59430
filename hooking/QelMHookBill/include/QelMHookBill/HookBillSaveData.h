#pragma once
// HookBillSaveData ("QelMHookBill.HookBillSaveData", TransMode 2): the write
// side of the invoice hooking service. It makes a hook group of invoice
// entries, stock-bill entries and expense invoices (HookBill), removes one
// (UnHookBill), adds expense invoices to a group later and removes them again
// (ReHookBill, UnReHookBill), and keeps the hook fields of the bills
// (UpdateHookBill).
//
//   auto save = host::ProxyGlobal::instance()->create<QelMHookBill::HookBillSaveData>(
//       "QelMHookBill.HookBillSaveData");
//   // selection: "dicInvoice" and "dicBill" (rows "FInterID", "FEntryID", "FHookQty"),
//   // "dicExpense" (values: expense invoice ids); info: the settings of GetProfiles.
//   Variant billNos;
//   save->HookBill(sDsn, selection, 0, info, billNos);    // billNos: "1", "2", ... the invoice numbers
//   save->UnHookBill(sDsn, 0, groupNo);
//
// Each writing call is one transaction: it joins the unit of work of the
// call monitor, or begins its own when the object was created plainly; the
// lock row of t_CheckLockTable is taken before the group number, so hook
// saves on one account set run one after another. Nothing of a refused or
// failed call remains. The host's sales-credit service
// ("QelMSaleCredit.clsSetData") adjusts credit inside the same transaction.
//
// A selection is refused, with nothing written, when a bill was deleted
// meanwhile, an expense invoice is already hooked, an entry is named twice,
// a quantity is 0 or of the other sign than the entry's, or an entry would
// be hooked beyond its quantity. Values enter SQL as numbers only.
//
// Every member raises number -1 with the source "HookBillSaveData::<member>"
// and the description of what failed.
#include <cstdint>
#include <memory>
#include <string>

#include "QelMHookBill/HookFrame.h"
#include "automation/Variant.h"

namespace QelMHookBill {

class HookBillSaveData : public HookFrame {
public:
    HookBillSaveData();
    const automation::ClassInfo& classInfo() const override;
    int32_t TransMode() const { return 2; }

    // HookType 0 or 5 (purchase invoices), 1 (sales invoices).
    bool HookBill(const std::string& sDsn, const std::shared_ptr<lumo::Dictionary>& dctInterID, int32_t HookType,
                  const std::shared_ptr<lumo::Dictionary>& dctInfo, automation::Variant& dctBillNo);
    bool UnHookBill(const std::string& sDsn, int32_t HookType, int32_t GroupNo);
    // Brings the hook fields up to date from #tmpInterID and #tmpSTInterID of
    // the connection: nHookInterID the new group (quantities added), or 0 for
    // a removal (negated quantities; "GroupNo" or "FGroupNo" of dctInfo names
    // the group that goes).
    bool UpdateHookBill(const std::shared_ptr<ado::Connection>& cn, const std::string& sInvoiceTable,
                        const std::shared_ptr<lumo::Dictionary>& dctInfo, int32_t nHookInterID);
    bool ReHookBill(const std::string& sDsn, int32_t GroupNo, const std::shared_ptr<lumo::Dictionary>& dctInterID,
                    automation::Variant& dctBillNo);
    bool UnReHookBill(const std::string& sDsn, int32_t GroupNo);

private:
    template <class F>
    bool writing(const char* member, const std::string& sDsn, F&& work);
    void updateCredit(const std::string& sDsn, int32_t groupNo, int32_t doSwitch);
    std::shared_ptr<lumo::Dictionary> settingsFor(const char* member, const std::string& sDsn);
};

}  // namespace QelMHookBill
