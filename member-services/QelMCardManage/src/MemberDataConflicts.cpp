/*
 * Copies the conflicts head office recorded for member data into the shop's own table and returns
 * those that are new to the shop, each of which can be turned into a message for the user. Head
 * office is read first, then all rows go into the shop in one transaction. A row is known by
 * operation, card and field together, so repeating the run copies nothing twice. Failures come
 * back as text in the result instead of being thrown.
 */
#include "QelMCardManage/MemberDataConflicts.h"

#include <memory>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WriteTransaction.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// The order matters: bringIn reads these columns by position, 0 to 7, and binds them to its insert
// in the same order. The date as text follows as column 8.
constexpr const char* kColumns =
    "c.FOperationID, c.FCardId, c.FField, c.FCaption, c.FBranchValue, c.FHeadOfficeValue, c.FBranchNo, c.FDate";

std::string textOf(const sqldb::ValueRef& value) { return value.isNull() ? std::string() : vb::RTrim(value.toText()); }

}  // namespace

MemberDataConflicts::Result MemberDataConflicts::bringIn() {
    HeadOfficeSession session;
    return bringIn(session);
}

MemberDataConflicts::Result MemberDataConflicts::bringIn(HeadOfficeSession& session) {
    Result result;
    try {
        auto headOffice = session.open(result.failure);
        if (!headOffice) return result;
        auto held = BranchInstallation::branchRows(
            *headOffice, std::string(kColumns) + ", isnull(convert(varchar(19), c.FDate, 120), '')",
            "T_Pos_MemberDataConflict", "c", "", "c.FDate, c.FOperationID, c.FField");
        const auto* rows = held.lastResultSet();
        // With nothing to copy, the shop's database is not even opened.
        if (!rows || rows->rowCount() == 0) return result;
        auto shop = host::AccountSet::open(GetPropsString());
        // One transaction for all rows: if the third of five fails, the first two are not reported
        // either.
        host::WriteTransaction unit(shop);
        std::vector<Conflict> copied;
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            std::vector<sqldb::Value> values;
            for (size_t c = 0; c < 8; ++c) values.push_back(rows->at(r, c).value());
            // The insert has eleven markers: eight for the new row, then operation, card and field
            // again for its "not exists" test.
            values.push_back(rows->at(r, 0).value());
            values.push_back(rows->at(r, 1).value());
            values.push_back(rows->at(r, 2).value());
            const auto written = host::runSql(
                *shop,
                "insert into T_Pos_MemberDataConflict (FOperationID, FCardId, FField, FCaption, FBranchValue, "
                "FHeadOfficeValue, FBranchNo, FDate) select ?, ?, ?, ?, ?, ?, ?, ? where not exists (select 1 from "
                "T_Pos_MemberDataConflict where FOperationID = ? and FCardId = ? and FField = ?)",
                values);
            // No row affected means the shop already held this conflict, so it is not told a
            // second time.
            if (written.recordsAffected() > 0)
                copied.push_back({textOf(rows->at(r, 0)), textOf(rows->at(r, 1)), textOf(rows->at(r, 3)),
                                  textOf(rows->at(r, 4)), textOf(rows->at(r, 5)), textOf(rows->at(r, 8))});
        }
        unit.commit();
        // Handed over only after the commit, so the result never lists a conflict the shop did not
        // keep.
        result.conflicts = std::move(copied);
    } catch (...) {
        session.failed();
        result.failure = host::toldFailure(automation::TrapError());
    }
    return result;
}

std::string MemberDataConflicts::describe(const Conflict& conflict) {
    // The text has five places, and head office's value fills the last two.
    return host::translate(
        "会员卡【{}】的{}：本店改成“{}”时，总部已经改成了“{}”。总部的“{}”保留，本店的这项修改没有用上；"
        "请与会员核对，在会员卡资料中改成正确的。",
        {conflict.card, conflict.caption, conflict.branchValue, conflict.heldValue, conflict.heldValue});
}

}  // namespace QelMCardManage
