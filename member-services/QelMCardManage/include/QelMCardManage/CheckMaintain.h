#pragma once
// CheckMaintain ("QelMCardManage.CheckMaintain"): the approval of member
// record changes made at the point of sale (T_Pos_VipRecordEdit rows with
// FApproveFlag '0'). The card desk's approval window lists the pending edits
// with their salesman, card-type and status names, lists the current card
// records they refer to, and approves a list of them.
//
//   auto check = host::ProxyGlobal::instance()->create<QelMCardManage::CheckMaintain>(
//       "QelMCardManage.CheckMaintain");
//   auto pending = check->getList();               // lumo::Vector of records, nullptr when none
//   auto cards = check->getRalCurMCInfo();         // the current records (Null columns: no card yet)
//   Variant chosen(pendingListOfRecordsWithFCardId);
//   bool approved = check->updateMCApproveInfo(chosen);   // one transaction with its log line
//
// `limit_use` reads "无限次" for unlimited uses (FUseNum 0), else the number
// as text. The caller's filter (starting with its own joining word, " and
// ...") and order are SQL of the caller and run as given. UpdateMCApproveInfo
// never raises (False: nothing approved); the lists pass database errors to
// the caller. The class has no TransMode.
#include <memory>
#include <optional>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}

namespace QelMCardManage {

class CheckMaintain : public MemberServiceFrame {
public:
    CheckMaintain();
    const automation::ClassInfo& classInfo() const override;

    // Marks the listed edits approved and logs "审核会员卡:" with the last
    // item's "FCardId". An item that carries its edit's key ("FFlowId", the
    // FEditID of T_Pos_VipRecordEdit) approves that edit alone; one without
    // approves every pending edit of its card. False for no list or an empty
    // one, and on any error (nothing approved).
    bool updateMCApproveInfo(automation::Variant& properties);
    // The pending edits: a list vector (package) or the recordset; nullptr
    // when there is none.
    automation::ObjectPtr getList(const std::string& filter = {}, const std::string& order = {}, bool package = true);
    // One row per pending edit with the card's current record.
    automation::ObjectPtr getRalCurMCInfo(bool package = true);

    // The statement of GetList before the caller's filter and order.
    static std::string pendingEditsQuery();

private:
    automation::ObjectPtr answer(const std::shared_ptr<ado::Recordset>& recordset, bool package);

    automation::Variant getListLate(std::optional<std::string> filter, std::optional<std::string> order,
                                    std::optional<bool> package);
    automation::Variant getRalCurMCInfoLate(std::optional<bool> package);
};

}  // namespace QelMCardManage
