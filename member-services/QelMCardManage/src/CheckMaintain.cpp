/*
 * Lists the card edits that still wait for approval and approves the ones a clerk has marked. Both
 * list methods run one query and hand its recordset to answer, which chooses the form the caller
 * gets. Approval first turns the whole marked list into update statements and then runs them in
 * one transaction, so a bad item is found before any row is touched. Each entry method calls
 * resetDataSource before it uses dataSource(). Late-bound callers of the lists come through
 * wrappers that fill in omitted arguments.
 */
#include "QelMCardManage/CheckMaintain.h"

#include <cmath>
#include <vector>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "host/RecordAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Constants.h"

namespace QelMCardManage {

CheckMaintain::CheckMaintain() : MemberServiceFrame(Keeps::PropsString) {}

const automation::ClassInfo& CheckMaintain::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<CheckMaintain>("CheckMaintain", [](auto& c) {
        c.method("UpdateMCApproveInfo", &CheckMaintain::updateMCApproveInfo);
        c.method("GetList", &CheckMaintain::getListLate);
        c.method("GetRalCurMCInfo", &CheckMaintain::getRalCurMCInfoLate);
    });
    return info;
}

// Failure is told as False, not as an error: whatever is raised while the list is read or the
// statements run ends in the catch below, which calls markSaveFailed. An argument that is no
// object, or an empty list, also gives False, but without that call.
bool CheckMaintain::updateMCApproveInfo(automation::Variant& properties) {
    automation::CallScope scope(*this, "UpdateMCApproveInfo");
    try {
        resetDataSource(propsString());
        // Set before the early returns below. They leave without reaching commitLogged, so abort
        // stands as their outcome.
        dataSource().setAbort();
        if (!properties.isObject() || !properties.obj()) return false;
        auto list = properties.obj();
        // Items 1 to the list's last: a Lumo vector tells its Count.
        const int32_t last = (list->hasMember("UBound") ? list->get("UBound") : list->get("Count")).toInteger();
        std::vector<std::string> statements;
        std::string cardId;
        for (int32_t i = 1; i <= last; ++i) {
            auto record = list->get("Item", i).toObject();
            if (!record) automation::raise(automation::err::ObjectNotSet, "CheckMaintain.UpdateMCApproveInfo");
            cardId = record->get("Item", "FCardId").toString();
            const automation::Variant editId = record->get("Item", "FFlowId");
            // Without an edit id the update goes by card and takes all its pending edits in one
            // statement. A card listed twice in this way fails: the first statement leaves none
            // pending, the second counts 0 rows and the whole save is refused.
            if (editId.isEmptyOrNull() || (editId.isString() && editId.toString().empty())) {
                statements.push_back("update  T_Pos_VipRecordEdit set FApproveFlag ='1' where FCardId = " +
                                     SqlString(cardId) + " and FApproveFlag = '0'");
                continue;
            }
            // The edit the user saw and marked, not every pending edit of its card.
            const double id = editId.toDouble();
            // Only whole numbers from 1 up pass: 37 does, while 0, -2 and 12.5 raise. NaN differs
            // from its own floor and raises too.
            if (id != std::floor(id) || id < 1)
                automation::raise(automation::err::InvalidCall, "CheckMaintain.UpdateMCApproveInfo");
            statements.push_back("update  T_Pos_VipRecordEdit set FApproveFlag ='1' where FEditID = " +
                                 std::to_string(static_cast<long long>(id)) + " and FApproveFlag = '0'");
        }
        if (statements.empty()) return false;
        auto connection = dataSource().connection();
        host::WriteTransaction save(connection);
        // Each edit marked is approved here, still pending as the list showed
        // it: one another clerk approved meanwhile refuses the whole approval,
        // which would otherwise be told done and logged a second time.
        for (const auto& statement : statements) {
            int64_t approved = 0;
            connection->execute(statement, &approved);
            if (approved < 1)
                automation::raise(host::RecordChangedError, "CheckMaintain.UpdateMCApproveInfo",
                                  host::RecordChangedText);
        }
        commitLogged(save, "审核会员卡:" + cardId);
        return true;
    } catch (...) {
        markSaveFailed();
        return false;
    }
}

// The left joins keep an edit whose clerk or card type has no matching row, with a null name in
// its place. The text ends inside the where clause, so whatever is added must continue that
// condition or start an order by.
std::string CheckMaintain::pendingEditsQuery() {
    // The unlimited label is text, so the count is turned into text as well:
    // a CASE takes the type of its branches, and the int branch would make
    // the label a conversion error.
    return std::string(
               " Select c.*,limit_use=case c.FUseNum when 0 then '无限次' else convert(varchar(20),c.FUseNum)  "
               "end,u.FName as salesman,t.type_name, ") +
           vb::vbCrLf +
           " status_name=case FCardStatus when '0' then '正常' when '1' then '失效' when '2' then '挂失' when '3' then "
           "'作废' when '4' then '黑名单' when '9' then '未使用' end " +
           vb::vbCrLf +
           " from  T_Pos_VipRecordEdit c left join t_emp u on c.forderid = u.FItemID left join T_Pos_VipType t on "
           "c.FCardType = t.FTypeId where FApproveFlag = '0'";
}

// The filter is added as it stands and must bring its own leading "and". The order is a bare
// column list, since Order By is put before it here.
automation::ObjectPtr CheckMaintain::getList(const std::string& filter, const std::string& order, bool package) {
    automation::CallScope scope(*this, "GetList");
    resetDataSource(propsString());
    std::string text = pendingEditsQuery();
    if (!filter.empty()) text += filter;
    if (!order.empty()) text += " Order By " + order;
    return answer(dataSource().connection()->execute(text), package);
}

// The right join gives a row for each pending edit: a card with two pending edits appears twice,
// and an edit whose card has no record appears with null card fields. The result holds FCardId
// twice. In the packaged form the later one wins, the edit's own, so it does not depend on the
// card record being there.
automation::ObjectPtr CheckMaintain::getRalCurMCInfo(bool package) {
    automation::CallScope scope(*this, "GetRalCurMCInfo");
    resetDataSource(propsString());
    return answer(
        dataSource().connection()->execute(std::string(" select * from T_Pos_VipRecord a right join ") +
                                           " (Select FCardId from  T_Pos_VipRecordEdit   where FApproveFlag = '0') t" +
                                           " on a.FCardId = t.FCardId"),
        package);
}

// No recordset, a closed one and one without rows all give null, so callers have a single test for
// nothing found. The closed state is tested before eof().
automation::ObjectPtr CheckMaintain::answer(const std::shared_ptr<ado::Recordset>& recordset, bool package) {
    if (!recordset || recordset->state() == 0 || recordset->eof()) return nullptr;
    if (package) return RecordsetToCollection(*recordset);
    return recordset;
}

// Omitted arguments mean no extra condition, no ordering and the packaged collection.
automation::Variant CheckMaintain::getListLate(std::optional<std::string> filter, std::optional<std::string> order,
                                               std::optional<bool> package) {
    return automation::Variant(getList(filter.value_or(""), order.value_or(""), package.value_or(true)));
}

automation::Variant CheckMaintain::getRalCurMCInfoLate(std::optional<bool> package) {
    return automation::Variant(getRalCurMCInfo(package.value_or(true)));
}

}  // namespace QelMCardManage
