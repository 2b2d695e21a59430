/*
 * Tells whether an existing hook group may be undone or supplemented, by querying its rows in
 * ICHookRelations and the vouchers made from its bills. Both methods work inside the reading
 * frame, which attaches the data source and turns failures into member errors. CheckHookInfos
 * hands the profile dictionary to the caller first and writes a refusal into it. Its nHookSwitch
 * selects the checks: 1 undoes a hooking, 2 adds a supplementary one and 3 undoes that. They run
 * in order and the first objection ends the call.
 */
#include "QelMHookBill/HookBillGetData.h"
#include "ReadingFrame.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"

namespace QelMHookBill {

// True when the group holds at least one sale invoice with FFromPos=1. nInterID is compared with
// FGroupNo, so callers must pass a group number and not the id of a bill.
bool HookBillGetData::CheckPosHookInfo(const std::string& sDsn, int32_t nInterID) {
    return reading("CheckPosHookInfo", sDsn, [&](ado::Connection& cn) {
        // A statement that names a missing column fails as a whole, so the column is looked up in
        // the catalog first. A database without it simply answers false.
        auto column = cn.execute("Select top 1 1 From syscolumns Where ID=Object_ID('ICSale') And [name]='FFromPos'");
        if (column->recordCount() <= 0) return false;
        auto rs = cn.execute(std::string("SELECT Top 1 A.FInterID FROM ICSale A") + kCrLf +
                             "INNER JOIN ICHookRelations B On A.FInterID=B.FIBInterID And B.FIBTag=0" + kCrLf +
                             "WHERE A.FFromPos=1 And B.FGroupNo=" + std::to_string(nInterID) + kCrLf);
        return rs->recordCount() > 0;
    });
}

// Here too nInterID is the group number. The result is true when no check objects; RetCode and
// RetMsg are written only on a refusal, so the caller should go by the return value.
bool HookBillGetData::CheckHookInfos(const std::string& sDsn, int32_t nHookType, int32_t nHookSwitch, int32_t nInterID,
                                     automation::Variant& dctInfo) {
    return reading("CheckHookInfos", sDsn, [&](ado::Connection& cn) {
        std::string billLabel, invoiceTable;
        if (nHookType == 0 || nHookType == 5) billLabel = "采购发票", invoiceTable = "ICPurchase";
        else if (nHookType == 1) billLabel = "销售发票", invoiceTable = "ICSale";
        else if (nHookType == 2) billLabel = "费用发票", invoiceTable = "ICExpenses";
        billLabel = "[" + (billLabel.empty() ? std::string() : text(billLabel)) + "]";

        auto settings = GetProfiles(sDsn);
        // dctInfo and settings stand for the same dictionary, so what refuseWith sets later
        // reaches the caller together with the profile values.
        dctInfo = automation::Variant(settings);
        const std::string user = std::to_string(settings->item("UserID").toLong());
        const std::string year = std::to_string(settings->item("CurYear").toLong());
        const std::string period = std::to_string(settings->item("CurPeriod").toLong());
        // Only a value of 1 turns this on. It governs the voucher checks on purchase invoices (7),
        // estimates (8) and attached expenses (9, 13); sale invoices and the expense invoices of
        // type 2 are checked for vouchers without it.
        const bool zanGu = settings->getValue("MakeZanGuVoucher", automation::Variant(0)).toLong() == 1;
        const std::string group = std::to_string(nInterID);
        const std::string type = std::to_string(nHookType);

        std::string opLabel, groupSql;
        // Undoing and supplementing start from the group's invoice rows (tag 0), undoing a
        // supplement from the attached expense rows (tag 2). The result feeds checks 1, 3 and 6,
        // so for switch 3 the hooker and the period are those of the supplement.
        if (nHookSwitch == 1 || nHookSwitch == 2) {
            opLabel = nHookSwitch == 1 ? "反钩稽" : "补充钩稽";
            groupSql = "SELECT FHookerID,FYear,FPeriod FROM ICHookRelations WHERE  FIBTag=0 and FGroupNo=";
        } else if (nHookSwitch == 3) {
            opLabel = "反补充钩稽";
            groupSql = "SELECT FHookerID,FYear,FPeriod FROM ICHookRelations WHERE  FIBTag=2 and FGroupNo=";
        } else {
            // An unknown switch is an error of the call and is raised, while a group that fails a
            // check is a refusal.
            automation::raise(-1, "", text("操作类型不正确。"));
        }
        opLabel = "[" + text(opLabel) + "]";
        auto groupRows = cn.execute(groupSql + group + kCrLf + "and FHookType=" + type);

        auto refuseWith = [&](const std::string& message) {
            settings->setItem("RetCode", automation::Variant(int16_t{1}));
            settings->setItem("RetMsg", automation::Variant(message));
            return false;
        };
        auto hasRows = [&](const std::string& sql) { return cn.execute(sql)->recordCount() > 0; };
        // The bill numbers and vouchers that the statement of a check found.
        auto voucherList = [&](const std::string& from, const std::string& join, const std::string& typeValue,
                               const std::string& groupPiece, const std::string& closing) {
            // Each row becomes one line of bill and voucher number: bill X1 with number 12 in
            // voucher group G gives the two labelled parts X1 and G-12, parted by a tab. The from
            // argument begins with the name of the second column, and groupPiece must end in
            // "FGroupNo=" because the group number is added right after it.
            auto rs = cn.execute("SELECT (" + sqltext::SqlString(text("单号：")) + "+ v1.FBillNo)," + "(" +
                                 sqltext::SqlString(text("凭证号：")) +
                                 "+ t3.FName + '-'+CONVERT(Varchar(30),t2.FNumber))" + kCrLf + from + kCrLf + join +
                                 kCrLf + " INNER JOIN t_Voucher t2 on t2.FVoucherid=v1.FVchInterID " + kCrLf +
                                 " INNER JOIN t_VoucherGroup t3 on t3.FGroupID=t2.FGroupID " + kCrLf +
                                 " WHERE t1.FHookType=" + typeValue + groupPiece + group + kCrLf + closing);
            // The inner joins drop invoices whose voucher id leads to no voucher. An empty result
            // then makes the caller skip the refusal, even though its first query found a voucher
            // id.
            if (rs->recordCount() <= 0) return std::optional<std::string>();
            return std::optional<std::string>(rs->getString({}, {}, "\t", "\r\n", ""));
        };
        // FIBTag tells the role of a relation row in these checks: 0 for the group's invoices, 1
        // for its stock bills, 2 for attached expense invoices.
        const std::string tag0Join = " INNER JOIN ICHookRelations t1 on v1.FInterID=t1.FIBInterID and t1.FIBTag=0 ";
        const std::string tag2Join = " INNER JOIN ICHookRelations t1 on v1.FInterID=t1.FIBInterID and t1.FIBTag=2 ";
        const std::string vch = " and isnull(v1.FVchInterID,0)<>0";

        // 1. The group's rows.
        if (groupRows->eof())
            return refuseWith(
                text(nHookSwitch == 3 ? "该组钩稽关系未进行补充钩稽，不能进行" : "该组钩稽关系被别人反钩稽，不能进行") +
                opLabel);
        // 2. Vouchers of the red-and-blue or difference bills.
        if (nHookSwitch == 1) {
            // Only rows with tag 4 count here, so vouchers of the group's ordinary stock bills do
            // not stop the undoing at this point.
            auto rs = cn.execute(
                std::string(" Select Count(*) From ICStockBill Where FTranType=1 and FVchinterId>0 and FInterId in") +
                " (Select Distinct FIBInterID from  ICHookRelations Where FGroupNo=" + group +
                " and FTranType=1 and FIBTag=4)");
            if (!rs->eof() && rs->value(size_t{0}).toDouble() > 0)
                return refuseWith(
                    text("不能进行反钩稽！该单据的红蓝单(或补差单)已经有相应的凭证生成，请先删除红蓝单(或补差单)生"
                         "成的凭证再进行反钩稽！"));
        }
        // 3. The same person.
        if ((nHookSwitch == 1 || nHookSwitch == 3) && groupRows->value("FHookerID").toString() != user)
            return refuseWith(billLabel + text(nHookSwitch == 1
                                                   ? "钩稽与反钩稽不是同一人，不能进行反钩稽!"
                                                   : "补充钩稽与反补充钩稽不是同一人，不能进行反补充钩稽!"));
        if (nHookSwitch == 1) {
            // 4 and 5. Hooked again in a later period.
            for (int tag : {0, 1}) {
                // Used twice in the statement: inside the subselect to collect the group's
                // invoices (tag 0) or bills (tag 1), and outside it to find their other relation
                // rows. substr(1) only removes the leading blank.
                const std::string piece = " and FIBTag=" + std::to_string(tag) + " and FHookType=";
                // An invoice or bill can be hooked in parts over several periods, and the latest
                // part has to be undone first. Later means after the current period: in period 12,
                // a row of the next year's period 1 matches by its year, although its period
                // number is smaller. The message names the first such document.
                auto rs = cn.execute("Select FGroupNO,FIBNo,FIBTag From ICHookRelations Where FIBInterID In " +
                                     std::string("(Select FIBInterID From ICHookRelations Where FGroupNO = ") + group +
                                     piece + type + " )" + piece.substr(1) + type + " and (FYear >" + year +
                                     "  or (FYear = " + year + " and FPeriod>" + period + " ))");
                if (rs->recordCount() > 0)
                    return refuseWith(text(tag == 0
                                               ? "该组钩稽关系中存在后期钩稽的发票，请先反钩后期。后期钩稽发票号为 "
                                               : "该组钩稽关系中存在后期钩稽的单据，请先反钩后期。后期钩稽单据号为 ") +
                                      rs->value("FIBNo").toString());
            }
        }
        // 6. Only in the current period.
        if (nHookSwitch == 1 || nHookSwitch == 3) {
            // The filter narrows groupRows in place, so checks 1 and 3, which need all rows, have
            // to run before it. The end of the set then means that no row belongs to the current
            // period. Switch 2 skips this, so a group of an earlier period can still be
            // supplemented.
            groupRows->setFilter(automation::Variant("FYear=" + year + " and FPeriod=" + period));
            if (groupRows->eof())
                return refuseWith(text(nHookSwitch == 1 ? "不能反钩稽不是当前钩稽期间的发票。"
                                                        : "不能反补充钩稽不是当前补充钩稽期间的发票。"));
        }
        if (nHookSwitch == 1) {
            // 7. Vouchers of the group's invoices.
            if (nHookType == 0 || nHookType == 5) {
                // The short query decides whether a voucher id is present, and only then is the
                // list for the message built. The same two steps return in the other voucher
                // checks.
                if (zanGu &&
                    hasRows(std::string("SELECT v1.FInterID FROM ICPurchase v1 INNER JOIN ICHookRelations t1") + kCrLf +
                            " on v1.FInterID=t1.FIBInterID and t1.FIBTag=0" + kCrLf + " WHERE t1.FHookType=" + type +
                            " and t1.FGroupNo=" + group + kCrLf + " and isnull(v1.FVchInterID,0)<>0"))
                    if (auto list =
                            voucherList(" as FVchNo FROM ICPurchase v1", tag0Join, type, " and t1.FGroupNo= ", vch))
                        return refuseWith(billLabel + text("已经生成凭证，信息如下:") + kCrLf + *list);
            } else if (nHookType == 1) {
                // For sales only the styles 102 and 103 can refuse, whatever the zanGu setting is.
                // The condition goes into both queries so that the test and the list look at the
                // same invoices.
                const std::string closing = vch + " and v1.FSaleStyle  in(102,103)";
                if (hasRows(std::string("SELECT v1.FInterID FROM ICSale v1 INNER JOIN ICHookRelations t1") + kCrLf +
                            " on v1.FInterID=t1.FIBInterID and t1.FIBTag=0" + kCrLf + " WHERE t1.FHookType=1" +
                            " and t1.FGroupNo=" + group + kCrLf + closing))
                    if (auto list =
                            voucherList(" as FVchNo FROM ICSale v1", tag0Join, "1", "and t1.FGroupNo= ", closing))
                        return refuseWith(billLabel + text("已经生成凭证，信息如下:") + kCrLf + *list);
            } else {
                // For an expense hooking the expense invoices are the group's own invoices, hence
                // tag 0; as attachments to a purchase group they carry tag 2 and are handled in
                // check 9.
                if (hasRows(std::string("SELECT v1.FInterID from ICExpenses v1 inner join ICHookRelations t1") + kCrLf +
                            " on v1.FInterID=t1.FIBInterID and t1.FIBTag=0 " + kCrLf + " where t1.FHookType=" + type +
                            " and t1.FGroupNo= " + group + kCrLf + " and isnull(v1.FVchInterID,0)<>0"))
                    if (auto list =
                            voucherList(" as FVchNo FROM ICExpenses v1", tag0Join, type, " and t1.FGroupNo= ", vch))
                        return refuseWith(text("费用发票已经生成凭证，信息如下:") + kCrLf + *list);
            }
            // 8. Estimate write-back vouchers.
            if (zanGu && (nHookType == 0 || nHookType == 2 || nHookType == 5)) {
                // Read directly from the system profile table. A missing row is raised as an
                // error, since the check cannot be decided without it.
                auto method =
                    cn.execute("select FValue from t_SystemProfile WHERE FCategory='IC' AND FKey='ZanGuMethod'");
                if (method->eof()) automation::raise(-1, "", text("缺少业务系统参数：") + "IC/ZanGuMethod");
                std::string m = method->value("FValue").toString();
                while (!m.empty() && m.back() == ' ') m.pop_back();
                while (!m.empty() && m.front() == ' ') m.erase(0, 1);
                // Blanks around the value are stripped before the comparison, so " 1 " counts as
                // 1. With any other method no write-back voucher is looked for.
                if (m == "1") {
                    // Type 0 looks for FTranType -4000, types 2 and 5 for 301, in both cases
                    // within the current period. The stock bills are found by FHookInterID, which
                    // holds the group number, and not through ICHookRelations.
                    if (nHookType == 0 &&
                        hasRows(std::string("SELECT v1.* FROM t_MakeVouchTemp v1 INNER JOIN ICStockBill v2 ") + kCrLf +
                                " ON v1.FSCBillInterID=v2.FInterID" + " WHERE v1.FTranType=-4000 AND v2.FHookInterID=" +
                                group + kCrLf + " And v1.FYear=" + year + " And v1.FPeriod=" + period))
                        return refuseWith(text("对应的外购入库单已经生成暂估冲回凭证，请删除凭证后再反钩稽。"));
                    if (nHookType != 0 &&
                        hasRows(std::string("SELECT v1.* FROM t_MakeVouchTemp v1 INNER JOIN ICStockBill v2 ") + kCrLf +
                                "ON v1.FSCBillInterID=v2.FInterID" +
                                " Where v1.FTranType = 301 And v2.FHookInterID = " + group + " And v1.FYear=" + year +
                                " And v1.FPeriod=" + period))
                        return refuseWith(text("对应的委外加工入库单已经生成暂估冲回凭证，请删除凭证后再反钩稽。"));
                }
            }
            // 9. Vouchers of the attached expense invoices.
            if (zanGu && (nHookType == 0 || nHookType == 5) &&
                hasRows(std::string("SELECT v1.FInterID from ICExpenses v1 inner join ICHookRelations t1") + kCrLf +
                        " on v1.FInterID=t1.FIBInterID and t1.FIBTag=2 " + kCrLf + " where t1.FHookType=" + type +
                        " and t1.FGroupNo= " + group + kCrLf + " and isnull(v1.FVchInterID,0)<>0"))
                if (auto list = voucherList(" as FVchNo FROM ICExpenses v1", tag2Join, type, " and t1.FGroupNo= ", vch))
                    return refuseWith(text("费用发票已经生成凭证，信息如下:") + kCrLf + *list);
        }
        // 10. Supplementary hooking: vouchers of the current period's invoices.
        if (nHookSwitch == 2 && (nHookType == 0 || nHookType == 5)) {
            // Year and period are taken from the relation row, so only invoices hooked in the
            // current period can refuse. A vouchered invoice that was hooked earlier does not
            // prevent supplementing the group.
            const std::string closing = vch + " And t1.FYear=" + year + " And t1.FPeriod=" + period;
            if (hasRows("SELECT v1.FInterID from " + invoiceTable + " v1 inner join ICHookRelations t1" + kCrLf +
                        " on v1.FInterID=t1.FIBInterID and t1.FIBTag=0" + kCrLf + " where t1.FHookType=" + type +
                        " and t1.FGroupNo=" + group + kCrLf + closing))
                if (auto list = voucherList(" as FVchNo FROM " + invoiceTable + " v1", tag0Join, type,
                                            " and t1.FGroupNo= ", closing))
                    return refuseWith(text("当期的" + billLabel + "已经生成凭证，信息如下:") + kCrLf + *list);
        }
        if (nHookSwitch == 3) {
            // 11. Expense invoices attached in this period.
            if (!hasRows(std::string("SELECT t1.FIBInterID FROM ICHookRelations t1") + kCrLf +
                         " WHERE  t1.FIBTag=2 AND t1.FHookType=" + type + kCrLf + " AND t1.FGroupNo=" + group + kCrLf +
                         " And t1.FYear=" + year + " And t1.FPeriod=" + period))
                return refuseWith(text("已钩稽的单据中没有当期的费用发票，无法反补充钩稽"));
            // 12. By this user.
            auto mine = cn.execute(
                std::string("SELECT v1.FInterID,isnull(v1.FVchInterID,0) as FVchInterID FROM ICExpenses v1 ") + kCrLf +
                " INNER JOIN ICHookRelations t1 on v1.FInterID=t1.FIBInterID and t1.FIBTag=2 " + kCrLf +
                " WHERE t1.FHookType=" + type + " and t1.FGroupNo=" + group + kCrLf + " And t1.FYear=" + year +
                " And t1.FPeriod=" + period + " And v1.FHookerID=" + user);
            // Check 3 compared the hooker on the relation row; this one compares FHookerID on the
            // expense invoice itself. One invoice of this user in the current period is enough to
            // go on.
            if (mine->recordCount() <= 0)
                return refuseWith(text("当期费用发票的钩稽人或补充钩稽人与反补充钩稽不是同一人，不能进行反补充钩稽"));
            // 13. Without vouchers.
            if (zanGu && nHookType != 1) {
                // mine holds only this user's invoices of the period, so vouchers on other users'
                // expense invoices do not refuse. The query has turned null voucher ids into 0,
                // which the filter leaves out.
                mine->setFilter(automation::Variant(" FVchInterID>0"));
                if (!mine->eof()) return refuseWith(text("您当期钩稽或补钩的费用发票已经生成凭证，不能进行反补充钩稽"));
            }
        }
        return true;
    });
}

}  // namespace QelMHookBill
