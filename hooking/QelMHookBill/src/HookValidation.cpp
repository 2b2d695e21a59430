/*
 * Decides whether selected invoices, stock bills and expense invoices may be hooked together, and
 * answers through a dictionary instead of an error when they may not. The selections go into
 * temporary tables on the data source's connection, and SQL checks then run from the cheap ones
 * (dates, hooker, audit state, style) to the sums per item. The first refusal ends the run, and
 * later checks rely on tables and conditions that earlier ones set up, so their order matters. The
 * drop statements gather in one string that is executed on refusal, on success and in the handler.
 * RetCode is 0 for yes, 1 for a refusal and 2 for a question to the user.
 */
#include <cmath>

#include "LanguageTexts.h"
#include "QelMHookBill/HookBillGetData.h"
#include "ReadingFrame.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

// Starts with a blank and gives nothing for an empty name, so it can be appended straight after
// the product name. The queries turn a missing auxiliary name into an empty string with isnull.
std::string auxPart(const std::string& label, const std::string& aux) {
    return aux.empty() ? std::string() : " " + label + ":" + aux;
}

}  // namespace

// Returns false for a refusal, with the reason in Retdct, and true otherwise. True also comes with
// RetCode 2, so a caller has to read RetCode to notice the quantity question. A missing parameter
// or a failing statement leaves as an error, not as a refusal.
bool HookBillGetData::getCanHook(const std::string& sDsn, const DictionaryPtr& dctInterID, int32_t HookType,
                                 automation::Variant& Retdct) {
    automation::CallScope scope(*this, "getCanHook");
    // Both variables stand outside the try because the handler needs them: drop lists the
    // temporary tables to remove, and connection stays empty when attaching the data source fails.
    std::string drop;
    std::shared_ptr<ado::Connection> connection;
    try {
        // The unit of work is marked done before any work, as in the reading frame; a refusal is a
        // normal result and does not change that mark.
        dataSource().setComplete();
        attachDataSource(sDsn);
        connection = dataSource().connection();
        auto& cn = *connection;
        // The profiles give the end of the period and the switches read further down. The date
        // bound is the day after EndDate and is compared with >=, so with a last day of 31 January
        // an invoice of that day at 15:00 still passes and one of 1 February is refused.
        auto settings = GetProfiles(sDsn);
        // A bill of the period is dated before the day after its last day.
        const std::string dayAfterEnd = sqlDayAfter(settings->item("EndDate"));

        // The answer starts as a yes and is put into Retdct before the checks. Later changes go
        // through the same dictionary object, so Retdct is not assigned again.
        auto answer = lumo::Dictionary::create();
        answer->setItem("RetCode", automation::Variant(int16_t{0}));
        answer->setItem("RetMsg", automation::Variant(std::string()));
        Retdct = automation::Variant(answer);
        // The way out for every refusal: it records code 1 and the reason, drops the temporary
        // tables made so far and gives the false that the caller returns. The message is complete
        // before the drop runs, so it may be built from open result sets.
        auto refuseWith = [&](const std::string& message) {
            answer->setItem("RetCode", automation::Variant(int16_t{1}));
            answer->setItem("RetMsg", automation::Variant(message));
            executeIgnoringErrors(cn, drop);
            return false;
        };

        // Types 0 and 5 work on the purchase tables, every other value on the sale tables. Type 5
        // differs from 0 only in the title of the stock bill and in skipping the style check.
        const bool purchase = HookType == 0 || HookType == 5;
        const std::string invoiceTable = purchase ? "ICPurchase" : "ICSale";
        const std::string entryTable = invoiceTable + "Entry";
        const std::string invoiceTitle = "[" + text(purchase ? "采购发票" : "销售发票") + "]";
        const std::string billTitle = "[" +
                                      text(HookType == 0   ? "外购入库单"
                                           : HookType == 5 ? "委外加工入库单"
                                                           : "销售出库单") +
                                      "]";

        // A missing dictionary counts as a wrong call, so it is raised and passes through the
        // handler; no temporary table exists yet and drop is still empty.
        if (!dctInterID) automation::raise(-1, "", "缺少参数：dctInterID");
        auto invoices = dictionaryOf(requiredItem(*dctInterID, "dicInvoice"), "dicInvoice");
        // The later statements join on FInterID and FEntryID and take FHookQty from this table.
        // FHookQty is the quantity to hook this time and can be less than the entry's FQty, which
        // is why amounts are scaled by it below.
        fillEntryTempTable(cn, *invoices, "#tmpInterID", "decimal(18,6)");
        drop = std::string("drop table #tmpInterID") + kCrLf;

        // 1. Invoices dated after the current period.
        if (firstInteger(cn, "select count(*) from " + invoiceTable +
                                 " v1 inner join #tmpInterID t1 on v1.FInterID=t1.FInterID where v1.FDate>='" +
                                 dayAfterEnd + "' ") > 0)
            return refuseWith(text("不能钩稽当前期间以后的发票。"));

        // 2. One hooker per invoice (the first selected one is looked at).
        if (invoices->count() == 0) automation::raise(-1, "", text("没有选择要钩稽的发票。"));
        // The check for an empty selection has to come before this line, since there would be no
        // first element to take. The date check before it lets an empty selection through, because
        // its join finds no rows.
        auto first = dictionaryOf(invoices->valueAt(1), "dicInvoice");
        // A row comes back only when the invoice already has a hooker. No row therefore means
        // nobody has hooked it yet, and a row passes only if its FHookerID is the user of this
        // login.
        auto hooker = cn.execute("Select v.FHookerID,u.FName From " + invoiceTable +
                                 " v Inner Join t_user u On v.FHookerID=u.FUserID Where v.FInterID= " +
                                 sqlInteger(first->getValue("FInterID", automation::Variant(0)), "FInterID") +
                                 " And IsNull(v.FHookerID,0)>0");
        if (!hooker->eof() && hooker->value("FHookerID").toLong() != login().userID())
            return refuseWith(std::string("一张发票只能被同一个人钩稽。") + "该张发票已经被 [" +
                              hooker->value("FName").toString() + "]钩稽过。");

        // 3. Expense invoices dated after the current period.
        if (HookType != 2) {
            auto expenses = dictionaryOf(requiredItem(*dctInterID, "dicExpense"), "dicExpense");
            // The drop is noted before the table is filled, so a fill that breaks off halfway is
            // still cleaned up. If the table was never made, the failing drop is ignored.
            drop += std::string("drop table #tmpInterIDExp") + kCrLf;
            fillIdTempTable(cn, *expenses, "#tmpInterIDExp");
            if (firstInteger(cn, std::string("select count(*) from ICExpenses  v1 inner join #tmpInterIDExp t1  on "
                                             "v1.FInterID=t1.FInterID") +
                                     " where v1.FDate>='" + dayAfterEnd + "' ") > 0)
                return refuseWith(text("不能钩稽当前期间以后的发票。"));
        }

        // 4. Stock bills not audited.
        auto bills = dictionaryOf(requiredItem(*dctInterID, "dicBill"), "dicBill");
        // Filled for every type, type 2 included, so dicBill is always required, unlike
        // dicExpense.
        fillEntryTempTable(cn, *bills, "#tmpSTInterID", "decimal(18,6)");
        drop += std::string("drop table #tmpSTInterID") + kCrLf;
        {
            // A null and a zero FCheckerID both count as not audited. The join runs over chosen
            // entries, so a bill with three of them gives three rows with the same number to
            // clipText.
            auto rs = cn.execute(std::string("select t1.FBillNo from ICStockbill t1 inner join #tmpSTInterID t2 ") +
                                 "on t1.FInterID=t2.FInterID and isnull(t1.FCheckerID,0)=0 ");
            if (rs->recordCount() >= 1)
                return refuseWith(text("你选择的单据中有的单据没有审核或者已经被反审核，单号如下：") + clipText(*rs));
        }

        // 5 and 6. One purchase or sales style on both sides.
        if (HookType == 0 || HookType == 1) {
            // The lowest and highest style over both sides must be equal or form the one allowed
            // pair. Purchase styles 251 and 252 together give FMin 251 and FMax 252 and pass; 251
            // with 253 gives no row and is refused. For sales the pair is 100 and 101, so 100 with
            // 102 is refused.
            const std::string f = HookType == 0 ? "FPOStyle" : "FSaleStyle";
            const std::string pair = HookType == 0 ? "(FMin = 251 And FMax = 252)" : "(FMin = 100 And FMax = 101)";
            auto rs = cn.execute(
                std::string(" select * from") + kCrLf + " (select min(" + f + ") FMin,Max(" + f + ") FMax from" +
                kCrLf + " (select v1.FTranType,v1.FInterID,u1.FEntryID,v1." + f + " from " + invoiceTable +
                " v1,#tmpInterID u1 " + kCrLf + " where v1.FInterID=u1.FInterID  union" + kCrLf +
                " select v2.FTranType,v2.FInterID,u2.FEntryID,v2." + f + " from icstockbill  v2,#tmpSTInterID u2 " +
                kCrLf + " where v2.FInterID=u2.FInterID)  t1  ) t2" + kCrLf + "Where FMin = FMax Or " + pair + kCrLf);
            if (rs->eof())
                return refuseWith(text(HookType == 0 ? "采购发票和外购入库单上的采购方式不一致，不能进行钩稽！"
                                                     : "销售发票和销售出库单上的销售方式不一致，不能进行钩稽！"));
        }

        // #tmpInterIDExp exists whenever this block runs, because type 2 is the only type that
        // does not make it and it is not a purchase type.
        if (purchase) {
            // 7. A vouchered purchase invoice takes only expenses counted into cost.
            auto rs = cn.execute(std::string("Select * from ICExpenses IC") +
                                 " Inner Join #tmpInterIDExp IE On IC.FInterID = IE.FInterID" + kCrLf +
                                 " Where IC.FShareCost<>20305 and" + kCrLf +
                                 " exists(Select t2.FVchInterID From #tmpInterID t1,ICPurchase t2 Where" + kCrLf +
                                 " t1.FInterID=t2.FInterID and isnull(t2.FVchInterID ,0)>0 )");
            // The exists clause is not tied to a particular invoice: one vouchered invoice in the
            // selection is enough to refuse every selected expense invoice whose FShareCost
            // differs from 20305. A null FShareCost does not satisfy the comparison and passes.
            if (!rs->eof()) return refuseWith(text("发票已经生成凭证,不支持与不计入成本的费用发票钩稽"));

            // 8. Amounts and quantities per item.
            auto items = cn.execute(
                std::string(
                    "Select t1.FItemID,isnull(t1.FInvAmount,0) as FInvAmount ,isnull(t2.FBillQty,0) as FBillQty ") +
                " From (Select v2.FItemID,v2.FAuxPropID,Sum(v1.FHookQty *v2.FStdAmount/V2.FQty) as FInvAmount From " +
                " #tmpInterID v1, ICPurchaseEntry v2" + kCrLf +
                " Where v1.FInterID =v2.FInterID and v1.FEntryID=v2.FEntryID   Group by v2.FItemID,v2.FAuxPropID) t1," +
                " (Select k2.FItemID,k2.FAuxPropID,Sum(k1.FHookQty) as FBillQty From  " +
                " #tmpSTInterID k1, ICStockBillEntry k2 " + kCrLf +
                " Where k1.FInterID =k2.FInterID and k1.FEntryID=k2.FEntryID Group by k2.FItemID,k2.FAuxPropID) t2 " +
                kCrLf + " Where t1.FItemID=t2.FItemID  and t1.FAuxPropID=t2.FAuxPropID" + kCrLf);
            // The amount is the share of FStdAmount that belongs to the hooked quantity: an entry
            // with FQty 10 and FStdAmount 100, hooked for 4, adds 4*100/10 = 40. Item and
            // auxiliary property must match on both sides, so an item found on one side only gives
            // no row here and is left to checks 11 and 12.
            for (; !items->eof(); items->moveNext()) {
                const double amount = items->value("FInvAmount").toDouble();
                const double qty = items->value("FBillQty").toDouble();
                if (amount == 0) return refuseWith(text("采购发票上存在金额合计为零物料，不能进行钩稽！"));
                if (qty == 0) return refuseWith(billTitle + text("上存在数量合计为零的物料，不能进行钩稽！"));
                // Zeros are already refused, so a negative product means opposite signs. Amount
                // -50 with quantity 5 gives -250 and is refused; -50 with -5 gives 250 and passes,
                // so returns on both sides can be hooked.
                if (qty * amount < 0)
                    return refuseWith(
                        text("采购发票上存在物料的金额和入库单相同物料的数量的正负符号不相同，不能进行钩稽！"));
            }

            // 9. Items whose cost comes to zero or less.
            const std::string a =
                sqlInteger(settings->getValue("AmountDecimal", automation::Variant(2)), "AmountDecimal");
            // The share of the entry's amount for this hooking, used while part of the entry stays
            // unhooked. Once FAllHookQty plus FHookQty reaches FQty, the statement takes the whole
            // FStdAmount instead, which avoids the rounding of a share.
            const std::string p = "u1.FStdAmount*(i1.FHookQty/u1.FQty)";
            // FAmount2 is the sign of the rounded amount times the sign of the quantity, where an
            // amount of zero counts as -1. Amount 40 with quantity 10 gives 1 and passes, -40 with
            // -10 also gives 1, and an amount of 0.004 at two decimals rounds to 0 and with
            // quantity 10 gives -1, which is refused. Unlike check 8 this one sees the effect of
            // rounding to AmountDecimal.
            auto cost = cn.execute(
                std::string("Select t.FName as FName,t.FNumber as FNumber ,isnull(a.FName,'') as FAuxName") + kCrLf +
                " from (select u1.FItemID,u1.FAuxPropID,sum(u1.FAllHookQty+i1.FHookQty) as FQty" + kCrLf +
                " ,sum(round(case when u1.FAllHookQTY+i1.FHookQty-u1.FQty=0 then u1.FStdAmount else " + p + " end ," +
                a + ")) as FAmount," + kCrLf +
                " (case When sum(round(case when u1.FAllHookQTY+i1.FHookQty-u1.FQty=0 then u1.FStdAmount else " + p +
                " end," + a + "))>0 " + kCrLf +
                " then 1 else -1 end) * (case when sum(FQty)>0 then 1  when sum(FQty)<0 then -1 else 0 end) " + kCrLf +
                " as FAmount2 from " + entryTable + " u1 inner join #tmpInterID i1 on u1.FInterID=i1.FInterID" +
                " and u1.FEntryID=i1.FEntryID " + kCrLf +
                " group by u1.FItemID,u1.FAuxPropID) b left join t_ICItem t on b.FItemID=t.FItemID" +
                " left join t_AuxItem a on b.FAuxPropID=a.FItemID where b.FAmount2<=0 ");
            if (cost->recordCount() > 0) {
                std::string aux = cost->value("FAuxName").toString();
                return refuseWith(text("存在物料计算出来的成本小于或等于零。物料分别是：") + "(" + text("产品代码：") +
                                  cost->value("FNumber").toString() + " " + text("产品名称：") +
                                  cost->value("FName").toString() + " " + text("不能进行钩稽") +
                                  (aux.empty() ? std::string() : " " + text("辅助属性") + ":" + aux + ")") + kCrLf);
            }
        }

        if (HookType != 2) {
            // 10. Item sets of both sides.
            const bool skipZero =
                HookType == 1 && settings->getValue("SkipCheckWhenZeroQty", automation::Variant(0)).toLong() != 0;
            // With the switch on, a sales item whose hooked quantities cancel out, such as 5 and
            // -5, is left out of both item sets. It can then no longer be reported as missing on
            // the other side. The same condition has to apply to both statements below.
            const std::string having = skipZero ? std::string(" having sum(t1.FHookQty)<>0 ") + kCrLf : std::string();
            drop += std::string(kCrLf) + "Drop table #tmpItem1" + kCrLf + "Drop table #tmpItem2";
            // One batch makes both sets, each with one row per item and auxiliary property:
            // #tmpItem1 for the stock bills, #tmpItem2 for the invoices. Checks 11 to 13 compare
            // these two tables, so their sides must not be swapped.
            cn.execute(
                std::string("Select u1.FItemID,u1.FAuxPropID,sum(t1.FHookQty) as FQty into #tmpItem1 from "
                            "ICStockBillEntry u1") +
                kCrLf + " Inner Join #tmpSTInterID t1 on  u1.FInterID =t1.FInterID and u1.FEntryID =t1.FEntryID " +
                kCrLf + " group by u1.FItemID,u1.FAuxPropID " + kCrLf + having +
                "Select u1.FItemID,u1.FAuxPropID,sum(t1.FHookQty) as FQty into  #tmpItem2 from " + kCrLf + entryTable +
                " u1 Inner Join #tmpInterID t1 on u1.FInterID =t1.FInterID and u1.FEntryID =t1.FEntryID " + kCrLf +
                " group by u1.FItemID,u1.FAuxPropID" + (skipZero ? " " + having : std::string()));

            const std::string code = text("产品代码："), name = text("产品名称："), auxLabel = text("辅助属性");
            // 11. Invoice items without stock-bill items.
            auto missing = cn.execute(
                std::string("Select t2.FNumber as FNumber,t2.FName as FName,isnull(t3.FName,'') as FAuxName ") + kCrLf +
                " from #tmpItem2 t1 left Join t_ICItem t2 on t1.FItemID=t2.FItemID " + kCrLf +
                " left Join t_AuxItem t3 on t1.FAuxPropID=t3.FItemID " + kCrLf +
                " left join #tmpItem1 t4 on t1.FItemID=t4.FItemID and t1.FAuxPropID=t4.FAuxPropID" +
                " where t4.FItemID is null and t4.FAuxPropID is null ");
            // A row here is an invoice item for which the left join found no stock-bill partner.
            // The auxiliary property is part of the match: item 7 with property 1 is not covered
            // by item 7 with property 2.
            if (missing->recordCount() > 0) {
                std::string list;
                bool firstRow = true;
                while (!missing->eof()) {
                    list += firstRow ? "(" : "，";
                    firstRow = false;
                    std::string aux = missing->value("FAuxName").toString();
                    list += code + missing->value("FNumber").toString() + " " + name +
                            missing->value("FName").toString() +
                            (aux.empty() ? std::string() : " " + auxLabel + ":" + aux + ")");
                    // Moving on before the end test shows whether another row follows, so the line
                    // break goes between rows and not after the last one.
                    missing->moveNext();
                    if (!missing->eof()) list += kCrLf;
                }
                return refuseWith(invoiceTitle + text("中的物料项在所选") + billTitle +
                                  text("中不存在或已做赠品处理,需要删单或拆单.") + list +
                                  text(" 不存在对应的单据或已做赠品处理,不能钩稽!)"));
            }

            // 12. Stock-bill items without invoice items.
            auto extra = cn.execute(
                std::string("Select v1.FBillno,u1.FEntryID,t2.FNumber as FNumber,t2.FName as FName,isnull(t3.FName,'') "
                            "as FAuxName ") +
                kCrLf + " from #tmpItem1 t1 left Join t_ICItem t2 on t1.FItemID=t2.FItemID " + kCrLf +
                " inner Join ICStockBillEntry u1 on t1.FItemID=u1.FItemID and  t1.FAuxPropID =u1.FAuxPropID " + kCrLf +
                " inner Join #tmpSTInterID t7 on  u1.FInterID =t7.FInterID and u1.FEntryID =t7.FEntryID " + kCrLf +
                " inner Join ICStockBill v1 on u1.FInterID=v1.FInterID " + kCrLf +
                " left Join t_AuxItem t3 on t1.FAuxPropID=t3.FItemID " + kCrLf +
                " left join #tmpItem2 t4 on t1.FItemID=t4.FItemID and t1.FAuxPropID=t4.FAuxPropID" +
                " where t4.FItemID is null or t4.FAuxPropID is null ");
            // The statement joins back to the chosen bill entries to name bill number and entry in
            // the message, as in "B1[2]". An item spread over three chosen entries is therefore
            // listed three times.
            if (extra->recordCount() > 0) {
                std::string list;
                for (; !extra->eof(); extra->moveNext())
                    list += " " + extra->value("FBillno").toString() + "[" + extra->value("FEntryID").toString() + "]" +
                            code + extra->value("FNumber").toString() + " " + name + extra->value("FName").toString() +
                            auxPart(auxLabel, extra->value("FAuxName").toString()) + kCrLf;
                return refuseWith(billTitle + text("中的物料项多于") + invoiceTitle +
                                  text("中的物料项,需要删单或拆单。 ") + list + " 点击【确定】将进入选单勾稽界面。");
            }

            // 13. Quantities per item.
            auto diff = cn.execute(
                std::string("Select t3.FNumber as FNumber,t3.FName as FName,isnull(t4.FName,'') as FAuxName ") + kCrLf +
                ",Round((t1.FQty-t2.FQty),t3.FQtyDecimal) as FQty  from #tmpItem1 t1 " + kCrLf +
                " inner join #tmpItem2 t2 on (t1.FItemID=t2.FItemID and t1.FAuxPropID=t2.FAuxPropID and "
                "t1.FQty<>t2.FQty) " +
                kCrLf + " inner join t_ICItem t3 on t1.FItemID=t3.FItemID" +
                " left join t_AuxItem t4 on t1.FAuxPropID=t4.FItemID");
            // Both item sets are equal once checks 11 and 12 have passed, so the inner join misses
            // no item. The shown difference is bills minus invoices: 10 against 8 gives 2.
            // Rounding to FQtyDecimal concerns the shown figure only; the comparison itself uses
            // the unrounded sums.
            if (diff->recordCount() > 0) {
                std::string list;
                for (; !diff->eof(); diff->moveNext())
                    list += "(" + code + diff->value("FNumber").toString() + " " + name +
                            diff->value("FName").toString() + auxPart(auxLabel, diff->value("FAuxName").toString()) +
                            " " + text("差异数量") + ": " + diff->value("FQty").toString() + ")" + kCrLf;
                const std::string head =
                    billTitle + text("中的物料数量与") + invoiceTitle +
                    LoadResString(std::string("中该物料的数量不一致。分别是：") + kCrLf, language()) + list;
                // Whether a difference refuses or only asks depends on a profile switch, one for
                // purchase types 0 and 5 and one for sales type 1. Both default to 0, so without a
                // setting the user is asked.
                const bool mustMatch =
                    (purchase && settings->getValue("PurchaseMustQtyCheck", automation::Variant(0)).toLong() != 0) ||
                    (HookType == 1 && settings->getValue("SaleMustQtyCheck", automation::Variant(0)).toLong() != 0);
                if (mustMatch) return refuseWith(head + text("无法钩稽！"));
                // The function goes on to return true: the message asks whether to hook as is or
                // to pick bills, and acting on the reply is up to the caller.
                answer->setItem("RetCode", automation::Variant(int16_t{2}));
                answer->setItem(
                    "RetMsg", automation::Variant(head + text("请确认是否钩稽？(是：直接钩稽；否：选单钩稽)") + kCrLf));
            }
        }
        // Local temporary tables live as long as their session, so a later call on the same
        // connection would collide with tables left behind.
        executeIgnoringErrors(cn, drop);
        return true;
    } catch (...) {
        // The error is taken first, because the clean-up below runs another statement on the
        // connection.
        auto error = automation::TrapError();
        std::string description = error.description;
        // The database's own overflow message, recognised by its Chinese wording, is replaced by a
        // short one for the user. In other languages the original description stays.
        if (description.find("算术溢出错误") != std::string::npos) description = "数据超出范围。";
        if (connection) executeIgnoringErrors(*connection, drop);
        // No value is returned after this line, so raiseMemberError has to leave by throwing.
        raiseMemberError("HookBillGetData::getCanHook", description);
    }
}

}  // namespace QelMHookBill
