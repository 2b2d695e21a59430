/*
 * Reads the bill lists and hook relations that are shown for hooking. Each public query runs as a
 * callback inside reading, which supplies the connection for the given DSN, and returns a detached
 * recordset. The bill list is assembled from SQL pieces in a dictionary, then narrowed by
 * userRightSql to the bills the current user may see. That step works by text replacement, so the
 * statement must carry the marker "where 1=1" and use v1 for the bill header.
 */
#include "QelMHookBill/HookBillGetData.h"
#include "ReadingFrame.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

constexpr std::string_view kRightsMarker = "where 1=1";

// The search goes on behind the inserted text; otherwise a replacement containing the searched
// text would loop forever.
std::string replaceAll(std::string text, std::string_view what, const std::string& with) {
    size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
    return text;
}

// "a,b,c" of the dictionary's values, each a number.
std::string idList(const lumo::Dictionary& ids) {
    // Stays empty for an empty dictionary, which the caller must handle because "in ()" is not
    // valid SQL.
    std::string list;
    for (int32_t i = 1; i <= ids.count(); ++i) {
        if (!list.empty()) list += ",";
        list += sqlInteger(ids.valueAt(i), "FInterID");
    }
    return list;
}

}  // namespace

// Mode 0 returns the statement unchanged, mode 1 keeps bills whose biller shares a non-zero group
// with the user, mode 2 only the user's own. If users 7 and 9 are both in group 3, mode 1 shows
// user 7 the bills of 9. The marker is matched exactly, including case and spacing, and each
// occurrence is replaced. The replacement starts with "where" again, so conditions that follow
// with "and" still fit.
std::string HookBillGetData::userRightSql(const std::string& strSQL) {
    try {
        const int32_t user = login().userID();
        auto security = automation::CreateObject("QelBasqBase.SecurityInfo");
        automation::Variant number(user);
        const int32_t mode =
            security->call("GetUserGroupRight", automation::Variant(login().propsString()), automation::byRef(number))
                .toLong();
        if (mode == 0) return strSQL;
        if (mode != 1 && mode != 2)
            automation::raise(-1, "", text("用户的数据权限方式不正确：") + std::to_string(mode));
        // The filter goes in place of the marker; a statement without it would list every bill.
        if (strSQL.find(kRightsMarker) == std::string::npos)
            automation::raise(-1, "", text("查询语句缺少数据权限条件(where 1=1)，不能查询。"));
        const std::string id = std::to_string(user);
        if (mode == 1)
            return replaceAll(
                strSQL, kRightsMarker,
                "where exists(select a.FUserID from t_Group a inner join t_Group b on a.FGroupID=b.FGroupID "
                "Where b.FGroupID <> 0 And b.FUserID='" +
                    id + "' and a.FUserID =v1.FBillerID)  ");
        return replaceAll(strSQL, kRightsMarker, "where v1.FBillerID='" + id + "'  ");
    } catch (...) {
        // This also catches the errors raised above, so they all leave with the same prefix before
        // their text.
        auto error = automation::TrapError();
        raiseMemberError("HookBillGetData::GetUserRithtSql", "分组授权对strSQL加入用户条件" + error.description);
    }
}

RecordsetPtr HookBillGetData::GetListDataExt(const std::string& sDsn, const DictionaryPtr& dctSQL,
                                             const DictionaryPtr& dctInterID, int32_t nHooType,
                                             const DictionaryPtr& dctInfo) {
    return reading("GetListDataExt", sDsn, [&](ado::Connection& cn) {
        if (!dctSQL || !dctInterID || !dctInfo) automation::raise(-1, "", "缺少参数：dctSQL/dctInterID/dctInfo");
        // The pieces are joined as given. For modes 1 and 2 of userRightSql they must yield the
        // marker, for example through a Where that starts with 1=1.
        std::string sql = "select " + dctSQL->getValue("Select").toString() + kCrLf + " from " +
                          dctSQL->getValue("From").toString() + kCrLf;
        const std::string where = dctSQL->getValue("Where").toString();
        if (!where.empty()) sql += " where " + where + kCrLf;
        const std::string list = idList(*dctInterID);
        // An empty id list asks for a null FInterID, which matches no bill that has an id, instead
        // of dropping the condition and listing them all.
        if (list.empty()) sql += std::string(" and v1.FInterID is null") + kCrLf;
        else sql += " and v1.FInterID in (" + list + ")" + kCrLf;
        const std::string order = dctSQL->getValue("Order").toString();
        if (!order.empty()) sql += " ORDER BY " + order + kCrLf;
        // The login of this call (attached above) decides the rights.
        sql = userRightSql(sql);

        const std::string interId = sqlInteger(dctInfo->getValue("InterID"), "InterID");
        // dctInfo is also an output: OrgID and Style are written into it for the caller. Type 2
        // sets only OrgID, and other types or an unknown bill leave it unchanged.
        if (nHooType == 0 || nHooType == 5) {
            auto rs = cn.execute("select FSupplyID,FPOStyle from ICPurchase where FInterID=" + interId);
            if (!rs->eof()) {
                dctInfo->setItem("OrgID", rs->value("FSupplyID"));
                dctInfo->setItem("Style", rs->value("FPOStyle"));
            }
        } else if (nHooType == 1) {
            auto rs = cn.execute("select FCustID,FSaleStyle from ICSale where FInterID=" + interId);
            if (!rs->eof()) {
                dctInfo->setItem("OrgID", rs->value("FCustID"));
                dctInfo->setItem("Style", rs->value("FSaleStyle"));
            }
        } else if (nHooType == 2) {
            auto rs = cn.execute("select FSupplyID from ICExpenses where FInterID=" + interId);
            if (!rs->eof()) dctInfo->setItem("OrgID", rs->value("FSupplyID"));
        }
        return detach(cn.execute(sql));
    });
}

// nInterID is compared with FGroupNo here, so it must be a group number, not a bill id as in
// GetHookExpInfos.
RecordsetPtr HookBillGetData::GetHookInfos(const std::string& sDsn, int32_t nHookType, int32_t nInterID) {
    return reading("GetHookInfos", sDsn, [&](ado::Connection& cn) {
        return detach(cn.execute("select * from ICHookRelations where FHookType=" + std::to_string(nHookType) +
                                 " and FGroupNo=" + std::to_string(nInterID)));
    });
}

// Goes from the invoice nInterID to its group and from there to the expense bills of that group.
// The condition after expenseJoin continues its ON clause, so it must follow directly; it keeps
// only relation rows with FIBTag=2 that belong to the expense bill itself. Invoice 120 and expense
// 31, both in group 8, give the row of group 8 with FIBInterID 31.
RecordsetPtr HookBillGetData::GetHookExpInfos(const std::string& sDsn, int32_t nHookType, int32_t nInterID) {
    return reading("GetHookExpInfos", sDsn, [&](ado::Connection& cn) {
        std::string invoiceJoin, expenseJoin;
        if (nHookType == 0 || nHookType == 5) {
            invoiceJoin = " INNER JOIN ICPurchase t2 on t2.FHookInterID=t1.FGroupNo";
            expenseJoin = " INNER JOIN ICExpenses t3 on t3.FHookInterID=t1.FGroupNo ";
        } else if (nHookType == 1) {
            invoiceJoin = " INNER JOIN ICSale t2 on t2.FHookInterID=t1.FGroupNo";
            expenseJoin = " INNER JOIN ICExpenses t3 on t3.FHookInterID=t1.FGroupNo";
        } else {
            // Any other type stops here, since no invoice table would be joined as t2.
            automation::raise(-1, "", text("钩稽类型不正确。"));
        }
        return detach(cn.execute(
            std::string("SELECT t1.FYear,t1.FPeriod,t1.*,IsNull(t3.FHookInterID,0) as FHookInterID,t3.FHookerID,"
                        "t3.FYearPeriod,") +
            kCrLf + " IsNull(t3.FVchInterID,0) as FVchInterID FROM ICHookRelations t1" + kCrLf + invoiceJoin + kCrLf +
            expenseJoin + kCrLf + " and t3.FInterID=t1.FIBInterID and t1.FIBTag=2" + kCrLf +
            " WHERE t2.FInterID=" + std::to_string(nInterID)));
    });
}

}  // namespace QelMHookBill
