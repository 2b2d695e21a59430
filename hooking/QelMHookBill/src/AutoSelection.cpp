/*
 * Proposes what can be hooked to an invoice: stock bills, matching entry pairs or expense
 * invoices. Each method runs inside a reading wrapper that supplies the connection, builds its SQL
 * from ids checked as integers and the period's end, and returns detached recordsets in a
 * dictionary. The searches look for checked documents dated before the end of the period, and
 * differ in how they treat documents that are already hooked. Nothing is written, so the results
 * are suggestions for the caller.
 */
#include "QelMHookBill/HookBillGetData.h"
#include "ReadingFrame.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

// Bills of the current period are dated before the day after its last day.
std::string periodEnd(const DictionaryPtr& dctInfo) {
    if (!dctInfo) automation::raise(-1, "", "缺少参数：dctInfo");
    // An EndDate of January 31 gives February 1, and compared with "<" this keeps bills that carry
    // a time of day on the 31st.
    return "'" + sqlDayAfter(requiredItem(*dctInfo, "EndDate")) + "'";
}

// A missing OrgID reads as 0 and is refused with the caller's text, so the returned id is a
// nonzero integer that can go straight into SQL.
std::string supplierOrCustomer(const HookBillGetData&, const DictionaryPtr& dctInfo, const std::string& refusal) {
    auto org = sqlInteger(dctInfo->getValue("OrgID", automation::Variant(0)), "OrgID");
    if (org == "0") automation::raise(-1, "", refusal);
    return org;
}

}  // namespace

DictionaryPtr HookBillGetData::AutoSelectBill(const std::string& sDsn, int32_t HookType, int32_t InvoiceInterID,
                                              const DictionaryPtr& dctInfo) {
    return readingWithPrefix(
        "AutoSelectBill", "自动选择发票对应的出入库单据[AutoSelectBill]出错!原因:", sDsn, [&](ado::Connection& cn) {
            const std::string invoice = std::to_string(InvoiceInterID);
            // Stays empty when the invoice row is not found, and the search then has no FROB
            // condition.
            std::string rob;
            if (HookType == 0 || HookType == 5 || HookType == 1) {
                auto rs = cn.execute(std::string("Select FROB from ") + (HookType == 1 ? "ICSale" : "ICPurchase") +
                                     " where FInterID=" + invoice);
                if (!rs->eof()) rob = " And v1.FROB=" + sqlInteger(rs->value("FROB"), "FROB");
            }
            const std::string org = supplierOrCustomer(*this, dctInfo, text("参数传递错误，缺少供应商/客户信息。"));
            // Converted for each hook type, so a SaleStyle that is no integer is refused even
            // where the style is not used.
            const std::string saleStyle =
                sqlInteger(dctInfo->getValue("SaleStyle", automation::Variant(0)), "SaleStyle");
            const std::string end = periodEnd(dctInfo);
            std::string sql;
            if (HookType == 0 || HookType == 5) {
                // The literal "where 1=1" must stay in the statement, because userRightSql puts
                // the user's condition in its place. Bills with FHookStatus 0, 1 or Null qualify.
                // A bill comes back once per matching entry, so an FInterID can repeat.
                sql = std::string("select v1.FInterID from ICStockBill v1,ICStockBillEntry u1 ") +
                      " where 1=1 and  v1.FInterID=u1.FInterID and v1.FTranType=" + (HookType == 0 ? "1" : "5") +
                      " and isnull(v1.FCheckerID,0)<>0 " + " and v1.FDate<" + end + " and v1.FSupplyID=" + org + rob +
                      " and u1.FItemID in (Select distinct FItemID from ICPurchaseEntry " +
                      " Where FInterID=" + invoice + ")" + " and isnull(v1.FHookStatus,0)<=1";
            } else if (HookType == 1) {
                // Styles 100 and 101 are treated as one group: an invoice of either style finds
                // bills of both. Any other style, such as 102, matches only itself.
                const std::string style = (saleStyle == "100" || saleStyle == "101")
                                              ? std::string(" and  v1.FSaleStyle in(100,101)")
                                              : " and  v1.FSaleStyle =" + saleStyle;
                sql = std::string(" select v1.FInterID from ICStockBill v1,ICStockBillEntry u1 ") +
                      " where 1=1 and  v1.FInterID=u1.FInterID and v1.FTranType=21 " +
                      " and isnull(v1.FCheckerID,0)<>0 " + " and v1.FDate<" + end + " and v1.FSupplyID=" + org + rob +
                      style + " and u1.FItemID in (Select distinct FItemID from ICSaleEntry " +
                      " Where FInterID=" + invoice + ")" + " and isnull(v1.FHookStatus,0)<=1";
            } else {
                // An unknown hook type gives a null pointer, whereas a search without hits gives
                // an empty dictionary. The checks on the settings above have run by then and may
                // already have raised.
                return DictionaryPtr();
            }
            auto rs = detach(cn.execute(userRightSql(sql)));
            auto result = lumo::Dictionary::create();
            // The key is set only when there are rows, so callers test for "STBill" before reading
            // it.
            if (rs->recordCount() > 0) result->setItem("STBill", automation::Variant(rs));
            return result;
        });
}

DictionaryPtr HookBillGetData::GetRelateBills(const std::string& sDsn, int32_t HookType, int32_t InvoiceInterID,
                                              const DictionaryPtr& dctInfo) {
    return reading("GetRelateBills", sDsn, [&](ado::Connection& cn) {
        std::string entryTable, tranType;
        if (HookType == 0) entryTable = "ICPurchaseEntry", tranType = "1";
        else if (HookType == 1) entryTable = "ICSaleEntry", tranType = "21";
        else if (HookType == 5) entryTable = "ICPurchaseEntry", tranType = "5";
        else automation::raise(-1, "", text("钩稽类型不正确。"));
        const std::string org = supplierOrCustomer(*this, dctInfo, text("参数传递错误，缺少供应商/客户信息。"));
        const std::string end = periodEnd(dctInfo);
        const std::string invoice = std::to_string(InvoiceInterID);
        // First direction: stock entries that name this invoice as their source. In the result
        // "source" is the invoice entry and "target" the stock entry, and the quantity to hook is
        // that of the stock entry.
        std::string sql =
            std::string(
                "select t1.FInterID,t2.FEntryID FTargetEntryID,t2.FSourceEntryID,t2.FQty FHookQty,t3.FQty "
                "FSourceQty,t2.FQty FTargetQty") +
            kCrLf + " from ICStockBill t1  " + kCrLf + " inner join ICStockBillEntry t2 on t1.FInterID=t2.FInterID" +
            kCrLf + " inner join " + entryTable +
            " t3 on t2.FSourceInterId=t3.FInterID and t2.FSourceEntryId=t3.FEntryId" + kCrLf +
            " where t1.FTranType=" + tranType + kCrLf + " and isnull(t1.FCheckerID,0)<>0" + kCrLf +
            " and t2.FSourceTranType in (" + (HookType == 1 ? "80,86" : "75,76") + ")" + kCrLf +
            " and t2.FSourceInterId=" + invoice + " and t2.FSourceEntryID>0" + kCrLf + " and t1.FDate<" + end +
            " and t1.FSupplyID=" + org + " and t1.FHookStatus=0";
        auto bills = detach(cn.execute(sql));
        // Second direction, tried only when the first finds nothing: the invoice entries name the
        // stock entries as their source. The aliases are swapped so that FSourceEntryID and
        // FSourceQty still mean the invoice and FTargetEntryID and FTargetQty the stock bill. The
        // quantity to hook is now that of the invoice entry, which must not have been hooked yet.
        if (bills->recordCount() == 0) {
            sql = std::string(
                      "select t1.FInterID ,t2.FEntryID FSourceEntryID,t2.FSourceEntryID FTargetEntryID,t2.FQty "
                      "FHookQty,t2.FQty FSourceQty,t3.FQty FTargetQty") +
                  kCrLf + " from ICStockBill t1  " + kCrLf +
                  " inner join ICStockBillEntry t3  on t1.FInterID=t3.FInterID " + kCrLf + " inner join " + entryTable +
                  " t2 on t2.FSourceInterId=t3.FInterID and t2.FSourceEntryId=t3.FEntryId" + kCrLf +
                  " and t2.FSourceTranType=" + tranType + kCrLf + " where t2.FInterID=" + invoice +
                  " and t2.FSourceEntryID>0" + kCrLf + " and t1.FDate<" + end + " and t1.FSupplyID=" + org +
                  " and t1.FHookStatus=0 and t2.FAllHookQty=0";
            bills = detach(cn.execute(sql));
        }
        auto result = lumo::Dictionary::create();
        // Set even when both directions found nothing, unlike in AutoSelectBill.
        result->setItem("STBill", automation::Variant(bills));
        // Lists the entries of the found bills, including those that were not matched. The text in
        // sql is nested as a subquery, so it must still hold the statement that produced bills.
        // For types other than 21 an entry needs a stock whose type is not 502; a missing stock
        // counts as 502, so an entry without either stock is left out.
        auto targets = detach(cn.execute(
            std::string("select u1.FInterID,u1.FEntryID,u1.FQty from ICStockBillEntry u1 inner join ICStockBill v1 on "
                        "v1.FInterID=u1.FInterID ") +
            kCrLf +
            " left join t_stock t991 on u1.FDCStockID=t991.FItemID left join t_stock t992 on "
            "u1.FSCStockID=t992.FItemID " +
            kCrLf +
            " where ((v1.Ftrantype<>21 and (isnull(t991.FTypeID,502)<>502 or isnull(t992.FTypeID,502)<>502)) OR  "
            "(v1.Ftrantype=21))And u1.FInterID in (select Distinct t10.FInterID from (" +
            kCrLf + sql + ") t10) " + kCrLf));
        result->setItem("AllTargetBill", automation::Variant(targets));
        // Takes the invoice's entries without regard to what is already hooked.
        result->setItem("AllSourceBill",
                        automation::Variant(detach(cn.execute("select FInterID,FEntryID,FQty from " + entryTable +
                                                              " where FInterID=" + invoice))));
        return result;
    });
}

DictionaryPtr HookBillGetData::GetRelationExpense(const std::string& sDsn, int32_t p_TransType, int32_t InvoiceInterID,
                                                  const DictionaryPtr& dctInfo) {
    return readingWithPrefix(
        "GetRelationExpense", "自动选择发票对应的费用单据[GetRelationExpense]出错！", sDsn, [&](ado::Connection& cn) {
            const std::string end = periodEnd(dctInfo);
            // Only 49 selects type 78; any other value searches type 77.
            const std::string type = p_TransType == 49 ? "78" : "77";
            // The isnull calls make Null count as 0, so an expense whose FCancellation and
            // FHookInterID were never filled still qualifies, while one without a checker does
            // not.
            auto rs = detach(cn.execute(
                "select FInterID from ICExpenses v1 where v1.FInvoiceInterID=" + std::to_string(InvoiceInterID) +
                " and isnull(v1.FCancellation,0)=0 and isnull(v1.FCheckerID,0)<>0" + " and v1.FDate<" + end +
                " and isnull(v1.FHookInterID,0)=0" + " and v1.FTranType=" + type));
            auto result = lumo::Dictionary::create();
            if (rs->recordCount() > 0) result->setItem("Expense", automation::Variant(rs));
            return result;
        });
}

// Here InvoiceInterID is the id of an expense invoice in ICExpenses, and the stock bill is reached
// through its FInStockInterID. The hook type plays no part, as only type 5 bills are searched.
DictionaryPtr HookBillGetData::GetRelWWInStockBill(const std::string& sDsn, int32_t, int32_t InvoiceInterID,
                                                   const DictionaryPtr& dctInfo) {
    return readingWithPrefix(
        "GetRelWWInStockBill", "自动选择费用发票对应的委外加工入库单[GetRelWWInStockBill]出错!原因:", sDsn,
        [&](ado::Connection& cn) {
            const std::string end = periodEnd(dctInfo);
            auto rs = detach(cn.execute(
                std::string("select v2.FInStockInterID as FInterID from ICStockBill v1 inner join ICExpenses v2 ") +
                " On v2.FInStockInterID=v1.FInterID Where v1.FTranType=5 " +
                " and v2.FInterID = " + std::to_string(InvoiceInterID) + " and isnull(v1.FCancellation,0)=0 " +
                " and v1.FDate<" + end + " and isnull(v1.FHookInterID,0)=0 And ISNull(v1.FCheckerID,0) <> 0"));
            auto result = lumo::Dictionary::create();
            if (rs->recordCount() > 0) result->setItem("STBill", automation::Variant(rs));
            return result;
        });
}

DictionaryPtr HookBillGetData::GetWWRelateExpense(const std::string& sDsn, const DictionaryPtr& dctInterID,
                                                  const DictionaryPtr& dctInfo) {
    return readingWithPrefix(
        "GetWWRelateExpense", "自动选择委外加工入库单联属的费用单据[GetWWRelateExpense]出错!原因:", sDsn,
        [&](ado::Connection& cn) {
            if (!dctInterID) automation::raise(-1, "", "缺少参数：dctInterID");
            std::string list;
            // Items are counted from 1. Ids 11 and 12 build "11,12,", and dropping the last comma
            // and adding brackets gives "(11,12)". Each id passes through sqlInteger, so one that
            // is no integer raises before any SQL runs.
            for (int32_t i = 1; i <= dctInterID->count(); ++i)
                list += sqlInteger(dctInterID->valueAt(i), "FInterID") + ",";
            if (!list.empty()) {
                list.pop_back();
                list = "(" + list + ")";
            }
            const std::string end = periodEnd(dctInfo);
            // Unlike GetRelationExpense this has no condition on FTranType, so expenses of any
            // type tied to the listed stock bills are returned.
            auto rs = detach(cn.execute("select FInterID from ICExpenses v1 where v1.FInStockInterID in " + list +
                                        " and isnull(v1.FCancellation,0)=0 and isnull(v1.FCheckerID,0)<>0" +
                                        " and v1.FDate<" + end + " and isnull(v1.FHookInterID,0)=0"));
            auto result = lumo::Dictionary::create();
            if (rs->recordCount() > 0) result->setItem("Expense", automation::Variant(rs));
            return result;
        });
}

}  // namespace QelMHookBill
