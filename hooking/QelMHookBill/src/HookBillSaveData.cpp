/*
 * Writes, extends and removes hook groups. A group is the set of ICHookRelations rows that share
 * an FGroupNo, with FIBTag 0 for invoice entries, 1 for stock bill entries and 2 for expense
 * bills. The public members shown run their statements inside writing(), which gives them one
 * transaction, cleans up and turns errors into the member's own. The undoing and extending members
 * fetch their settings first, and relation rows are deleted last, because earlier statements find
 * their bills through them.
 */
#include "QelMHookBill/HookBillSaveData.h"

#include "QelMHookBill/HookBillGetData.h"
#include "TwoDigits.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

// Compared with the server's whole message, so it matches only a server that answers in exactly
// these words; another wording reaches the caller unchanged.
constexpr const char* kOverflow = "将 numeric 转换为数据类型 numeric 时发生算术溢出错误。";

// The bill numbers of a result, keyed "1", "2", ...
automation::Variant numbered(ado::Recordset& rs) {
    // Repeats are kept and no rows give an empty dictionary. HookBill's query returns a row per
    // entry, so an invoice hooked with three entries fills "1", "2" and "3" with the same number.
    auto numbers = lumo::Dictionary::create();
    int32_t i = 0;
    for (; !rs.eof(); rs.moveNext()) numbers->setItem(std::to_string(++i), rs.value("FBillNo"));
    return automation::Variant(numbers);
}

}  // namespace

HookBillSaveData::HookBillSaveData() = default;

// writing, settingsFor and updateCredit are left out of the list, as they depend on the order in
// which the members here call them.
const automation::ClassInfo& HookBillSaveData::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<HookBillSaveData>("HookBillSaveData", [](auto& c) {
            c.property("TransMode", &HookBillSaveData::TransMode);
            c.method("HookBill", &HookBillSaveData::HookBill);
            c.method("UnHookBill", &HookBillSaveData::UnHookBill);
            c.method("UpdateHookBill", &HookBillSaveData::UpdateHookBill);
            c.method("ReHookBill", &HookBillSaveData::ReHookBill);
            c.method("UnReHookBill", &HookBillSaveData::UnReHookBill);
        });
    return info;
}

// The frame of a writing member: one transaction (the unit's, or its own),
// the temporary tables dropped at the end, the unit marked done at the end
// or failed in the handler, every error raised as -1 with the member's source.
template <class F>
bool HookBillSaveData::writing(const char* member, const std::string& sDsn, F&& work) {
    automation::CallScope scope(*this, member);
    // Both stand outside the try so that the handler can still reach them. The work fills drop as
    // it goes, and connection stays null when attaching the data source fails.
    std::shared_ptr<ado::Connection> connection;
    std::string drop;
    try {
        attachDataSource(sDsn);
        connection = dataSource().connection();
        host::WriteTransaction transaction(connection);
        work(connection, drop);
        executeIgnoringErrors(*connection, drop);
        dataSource().setComplete();
        transaction.commit();
        return true;
    } catch (...) {
        // The error is taken first, before the cleanup below can run into errors of its own. The
        // transaction object is already destroyed at this point, since leaving the try block ends
        // its scope without commit().
        auto error = automation::TrapError();
        dataSource().setAbort();
        if (connection) executeIgnoringErrors(*connection, drop);
        std::string description = error.description;
        if (std::string_view(member) == "HookBill" && description == kOverflow) description = "数据超出范围。";
        // Has to throw, as no value is returned after it.
        raiseMemberError(std::string("HookBillSaveData::") + member, description);
    }
}

// The settings of the account set, read through the read side before the
// writing frame begins; a failure leaves with the member's source.
std::shared_ptr<lumo::Dictionary> HookBillSaveData::settingsFor(const char* member, const std::string& sDsn) {
    try {
        auto reader = std::make_shared<HookBillGetData>();
        return reader->GetProfiles(sDsn);
    } catch (...) {
        auto error = automation::TrapError();
        // writing() has not begun yet, so its handler cannot mark the unit as failed; that is done
        // here.
        dataSource().setAbort();
        raiseMemberError(std::string("HookBillSaveData::") + member, error.description);
    }
}

// Has the credit object adjust itself for one group: HookBill passes a doSwitch of 1, UnHookBill
// 0. A false answer and a thrown error both end in error 109, which leaves the work of writing()
// and so keeps the transaction from being committed.
void HookBillSaveData::updateCredit(const std::string& sDsn, int32_t groupNo, int32_t doSwitch) {
    auto request = lumo::Dictionary::create();
    request->setItem("sDsn", automation::Variant(sDsn));
    request->setItem("BillSource", automation::Variant(int16_t{0}));
    request->setItem("ActType", automation::Variant(int16_t{6}));
    request->setItem("DoSwitch", automation::Variant(doSwitch));
    request->setItem("FGroupNo", automation::Variant(groupNo));
    auto credit = host::ProxyGlobal::instance()->createInstance("QelMSaleCredit.clsSetData");
    automation::Variant argument(request);
    // Cleared so that the message below cannot carry the description of an earlier error.
    automation::Err().clear();
    bool adjusted = false;
    try {
        adjusted = credit->call("AdjustCredit", automation::byRef(argument)).toBool();
    } catch (const automation::AutomationError& e) {
        // Kept so that the raise below can add its description; adjusted is still false here.
        automation::Err().set(e);
    }
    if (!adjusted) automation::raise(109, "", "HookBillSaveData:UpdateCredit" + automation::Err().description());
}

// Creates a new group from the three lists in dctInterID. The order matters: the lock row, the
// temporary tables, the group number and checks, then the relation rows, the marks on the expense
// bills, UpdateHookBill and the credit. Type 1 works on ICSale, types 0 and 5 on ICPurchase. A
// refusal at any step undoes the save as a whole.
bool HookBillSaveData::HookBill(const std::string& sDsn, const std::shared_ptr<lumo::Dictionary>& dctInterID,
                                int32_t HookType, const std::shared_ptr<lumo::Dictionary>& dctInfo,
                                automation::Variant& dctBillNo) {
    return writing("HookBill", sDsn, [&](const std::shared_ptr<ado::Connection>& connection, std::string& drop) {
        auto& cn = *connection;
        if (HookType != 0 && HookType != 1 && HookType != 5) refuse("钩稽类型不正确，不能钩稽！");
        if (!dctInterID || !dctInfo) automation::raise(-1, "", "缺少参数：dctInterID/dctInfo");
        // What the statements below write into their texts: the invoice
        // table (one of two fixed names) and numbers as plain digits (the
        // year and period refused unless they are whole numbers): the
        // hooker, the hook type, and the group number taken under the lock.
        const std::string invoiceTable = HookType == 1 ? "ICSale" : "ICPurchase";
        const std::string hookerSql = std::to_string(login().userID());
        const std::string yearSql = sqlInteger(requiredItem(*dctInfo, "CurYear"), "CurYear");
        const std::string periodSql = sqlInteger(requiredItem(*dctInfo, "CurPeriod"), "CurPeriod");
        const std::string hookTypeSql = std::to_string(HookType);
        // All three lists must be present, but only dicExpense gets special treatment when empty:
        // its existence check is skipped.
        auto invoices = dictionaryOf(requiredItem(*dctInterID, "dicInvoice"), "dicInvoice");
        auto bills = dictionaryOf(requiredItem(*dctInterID, "dicBill"), "dicBill");
        auto expenses = dictionaryOf(requiredItem(*dctInterID, "dicExpense"), "dicExpense");

        auto scale = cn.execute(std::string("Select FScale") + kCrLf + "From t_Currency" + kCrLf +
                                "where FCurrencyID=(Select top 1 FValue from t_Systemprofile Where FCategory='GL' And "
                                "FKey='FBWB')");
        // Hooked amounts are rounded to the decimals of the home currency.
        const std::string amountScale =
            scale->eof() ? std::string("2") : std::to_string(scale->value("FScale").toLong());
        // The lock row before the group number: hook saves run one after another.
        cn.execute("Update t_CheckLockTable SET FInterID=-FInterID");

        fillEntryTempTable(cn, *invoices, "#tmpInterID", "decimal(23,10)");
        drop = std::string("drop table #tmpInterID") + kCrLf;
        // The drop text follows the order in which the tables are made, so after a failure those
        // that exist come before one that does not.
        drop += std::string("drop table #tmpInterIDExp") + kCrLf;
        fillIdTempTable(cn, *expenses, "#tmpInterIDExp");
        drop += std::string("drop table #tmpSTInterID") + kCrLf;
        fillEntryTempTable(cn, *bills, "#tmpSTInterID", "decimal(23,10)");

        // An expense bill belongs to one group at most. FHookInterID holds its group number, and 0
        // means free.
        auto hooked = cn.execute(std::string(" Select distinct t1.FBillNo From ICExpenses t1,#tmpInterIDExp t2 ") +
                                 " Where t1.FInterID =t2.FInterID And t1.FHookInterID >0  ");
        if (!hooked->eof())
            automation::raise(-1, "",
                              text("您选择的费用发票已经跟其他发票进行过钩稽了，已进行了钩稽的发票号是:") + kCrLf +
                                  clipText(*hooked));

        // The highest number plus one, starting at 1 on an empty table. It is unique only because
        // the lock row is already held: two saves that both read 41 would otherwise both write
        // group 42.
        const std::string groupSql =
            std::to_string(firstInteger(cn, "Select isnull(Max(FGroupNo),0) as FGroupNo  from ICHookRelations ") + 1);

        if (!allBillsExist(cn, "#tmpInterID", invoiceTable)) refuse("选定发票中有的已经被删除,不能钩稽!");
        if (!allBillsExist(cn, "#tmpSTInterID", "ICStockBill")) refuse("选定库存单据中有的已经被删除,不能钩稽!");
        if (expenses->count() > 0 && !allBillsExist(cn, "#tmpInterIDExp", "ICExpenses"))
            refuse("选定费用发票中有的已经被删除,不能钩稽!");

        // Under the lock: no entry named twice, none hooked with 0 or against
        // its sign, none beyond its quantity (also what other saves hooked meanwhile).
        for (const auto& [temp, entries] : {std::pair<std::string, std::string>{"#tmpInterID", invoiceTable + "Entry"},
                                            std::pair<std::string, std::string>{"#tmpSTInterID", "ICStockBillEntry"}}) {
            // Must come before the quantity check, which looks at each row alone. With 4 left on
            // an entry, two rows of 3 would each pass there and together hook 6.
            auto twice = cn.execute("select FInterID from " + temp + " group by FInterID,FEntryID having count(*)>1");
            if (!twice->eof()) refuse("选定的分录中有重复的分录，不能钩稽!");
            // The left join keeps rows whose entry is gone, so the null test can catch them. With
            // FQty 10 and 6 already hooked, 4 gives 10-10=0 and passes, while 5 gives 1 and is
            // refused. On a return with FQty -10 and -6 hooked, -4 passes the same way through
            // abs, and +4 fails the sign test.
            auto wrong = cn.execute("select x.FInterID from " + temp + " x left join " + entries +
                                    " u on u.FInterID=x.FInterID and u.FEntryID=x.FEntryID" +
                                    " where u.FInterID is null or round(x.FHookQty,6)=0 or x.FHookQty*u.FQty<0" +
                                    " or round(abs(u.FAllHookQTY+x.FHookQty)-abs(u.FQty),6)>0");
            if (!wrong->eof()) refuse("选定分录的钩稽数量为零、与分录数量符号相反或超过分录未钩稽的数量，不能钩稽!");
        }

        // For types 76 and 86 the tax is taken off FStdAmount before it is shared out.
        const std::string stdTax = "(case when v1.FTranType in (76,86) then isnull(u1.FStdTaxAmount,0) else 0 end)";
        // True when this hook uses up the entry. The amount is then what is left rather than a
        // rounded share, so no rounding difference stays behind. For 100.00 over a quantity of 3,
        // hooked one by one at 2 decimals, the first two take 33.33 each and the last takes
        // 100.00-66.66=33.34.
        const std::string completes = "round(u1.FAllHookQTY+t1.FHookQty-u1.FQty,6)=0";
        // Fills the last four columns of the insert in their order: customer and sale style, then
        // supplier and purchase style. The side that does not apply gets zeros.
        const std::string partyColumns =
            HookType == 1 ? ",v1.FCustID,isnull(v1.FSaleStyle,0),0,0" : ",0,0,v1.FSupplyID,isnull(v1.FPOStyle,0)";
        cn.execute(
            std::string("Insert into ICHookRelations(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod") +
            kCrLf +
            ",FTranType,FEntryID,FHookQty,FItemID,FAuxPropID,FDate,FHookerID,FHookAmount,FCustID,FSaleStyle,FSupplyID,"
            "FPostyle)" +
            kCrLf + " Select " + groupSql + "," + hookTypeSql + ",'0',0,t1.FInterID,v1.FBillNo, " + yearSql + "," +
            periodSql + ",v1.FTranType,t1.FEntryID,t1.FHookQty,u1.FItemID,u1.FAuxPropID,v1.FDate," + hookerSql +
            ",(case when " + completes + " then u1.FStdAmount-" + stdTax +
            "-u1.FStdAllHookAmount else cast((u1.FStdAmount-" + stdTax + ")*(t1.FHookQty/u1.FQty) as decimal(18," +
            amountScale + ")) end)" + partyColumns + " From #tmpInterID t1 inner join " + invoiceTable +
            " v1 on t1.FInterID=v1.FInterID " + "  inner join " + invoiceTable +
            "Entry u1 on v1.FInterID=u1.FInterID and t1.FEntryID=u1.FEntryID ");
        // The same rule as for the invoices, on a stock entry's own amount: the remainder when the
        // entry is used up, otherwise a share by quantity rounded to the currency's decimals.
        auto share = [&](const std::string& amount, const std::string& hooked) {
            return "(case when " + completes + " then u1." + amount + "-u1." + hooked + " else cast(u1." + amount +
                   "*(t1.FHookQty/u1.FQty) as decimal(18," + amountScale + ")) end)";
        };
        // Here FHookAmount stands last in the column list, unlike in the invoice insert, and the
        // select follows that order. Type 5 shares out FProcessCost, type 1 FAmount, and other
        // types are hooked with an amount of 0.
        cn.execute(
            std::string("Insert into ICHookRelations(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod") +
            kCrLf +
            ",FTranType,FEntryID,FHookQty,FItemID,FAuxPropID,FDate,FHookerID,FCustID,FSaleStyle,FSupplyID,FPostyle,"
            "FHookAmount)" +
            kCrLf + " Select " + groupSql + "," + hookTypeSql + ",'0',1,t1.FInterID,v1.FBillNo, " + yearSql + "," +
            periodSql + ",v1.FTranType,t1.FEntryID,t1.FHookQty,u1.FItemID,u1.FAuxPropID,v1.FDate," + hookerSql +
            ",(case when v1.FTranType=21 then v1.FSupplyID else 0 end),isnull(v1.FSaleStyle,0)" +
            ",(case when v1.FTranType in (1,5) then v1.FSupplyID else 0 end),isnull(v1.FPOStyle,0)" +
            ",(case when v1.FTranType=5 then " + share("FProcessCost", "FAllHookAmount") +
            " when v1.FTranType=1 then " + share("FAmount", "FAllHookAmount") + " else 0 end)" +
            " From #tmpSTInterID t1 inner join ICStockBill v1 on t1.FInterID=v1.FInterID " +
            "  inner join ICStockBillEntry u1 on v1.FInterID=u1.FInterID and t1.FEntryID=u1.FEntryID ");
        // One row per expense bill, not per entry, with the sum of its entries as the amount.
        // Expenses are hooked whole, so FEntryID and FHookQty are not written.
        cn.execute(
            std::string("Insert into ICHookRelations(FDate,FTranType,FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,"
                        "FYear,FPeriod,FHookerID,FSaleStyle,FSupplyID,FPOStyle,FHookAmount) ") +
            kCrLf + " Select v1.FDate, v1.FTranType," + groupSql + "," + hookTypeSql +
            ",'0',2,t1.FInterID,v1.FBillNo," + yearSql + "," + periodSql + "," + hookerSql + ",0,v1.FSupplyID,0" +
            kCrLf +
            " ,t3.FAmount From #tmpInterIDExp t1, (Select FInterID, Sum(FAmount) as FAmount From ICExpensesEntry "
            "Group By FInterID) t3" +
            " ,ICExpenses v1  Where t1.FInterID = t3.FInterID and  t1.FInterID=v1.FInterID  ");
        // Writes the group number into the bills, which is what the check for already hooked
        // expenses reads in later saves.
        cn.execute(" Update t1 Set t1.FHookInterID=" + groupSql + ", t1.FHookerID = " + hookerSql + "," + kCrLf +
                   "FYearPeriod ='" + yearSql + "-" + twoDigits(std::stoi(periodSql)) + "'" +
                   " From ICExpenses t1,#tmpInterIDExp t2 " + kCrLf + " Where t1.FInterID = t2.FInterID ");

        // Gets the same connection, so it runs in this transaction and can see the temporary
        // tables filled above.
        UpdateHookBill(connection, invoiceTable, dctInfo, std::stoi(groupSql));
        updateCredit(sDsn, std::stoi(groupSql), 1);

        auto numbers = cn.execute(" Select v1.FBillNo From #tmpInterID t1 inner join " + invoiceTable + kCrLf +
                                  " v1 on t1.FInterID=v1.FInterID  ");
        dctBillNo = numbered(*numbers);
    });
}

// Removes a whole group. The temporary tables are filled from the relation rows with the
// quantities negated, so a hook of 4 becomes -4. Expense bills are set free, and for types other
// than 1 the stock bills tied to the group are deleted as well.
bool HookBillSaveData::UnHookBill(const std::string& sDsn, int32_t HookType, int32_t GroupNo) {
    auto settings = settingsFor("UnHookBill", sDsn);
    return writing("UnHookBill", sDsn, [&](const std::shared_ptr<ado::Connection>& connection, std::string& drop) {
        auto& cn = *connection;
        const std::string invoiceTable = HookType == 1 ? "ICSale" : "ICPurchase";
        const std::string groupSql = std::to_string(GroupNo);  // the group number as SQL text
        // UpdateHookBill is given 0 as its group number below, so the group being removed travels
        // in the settings.
        settings->setItem("GroupNo", automation::Variant(GroupNo));
        // Under the lock, as hooking: a group removed meanwhile is not removed twice.
        cn.execute("Update t_CheckLockTable SET FInterID=-FInterID");
        if (firstInteger(cn, "select count(*) from ICHookRelations where FGroupNo=" + groupSql) == 0)
            automation::raise(-1, "", text("该组钩稽关系被别人反钩稽，不能进行") + "[" + text("反钩稽") + "]");
        drop = std::string("drop table #tmpInterID") + kCrLf + "drop table #tmpSTInterID" + kCrLf;
        // Run once up front too, because select into fails if the connection still has a table of
        // that name.
        executeIgnoringErrors(cn, drop);
        cn.execute(std::string("select FIBInterID FInterID ,FHookQty*(-1) FHookQty,FEntryID into #tmpInterID") + kCrLf +
                   "from  ICHookRelations where FIBTag=0 and FGroupNo=" + groupSql + kCrLf +
                   "select FIBInterID FInterID ,FHookQty*(-1) FHookQty,FEntryID into #tmpSTInterID" + kCrLf +
                   "from  ICHookRelations where FIBTag=1 and FGroupNo=" + groupSql);
        cn.execute(std::string("update t1 set FHookInterID=0, FHookerID =0,FYearPeriod =''") + kCrLf +
                   "from ICExpenses t1, ICHookRelations t2" + kCrLf +
                   "where t1.FInterID=t2.FIBInterID  and t2.FIBTag=2 and t2.FGroupNo=" + groupSql);
        if (HookType != 1) {
            // Applies only when the setting ClearExpenseWhenUnHook is 1. The join is on the bill
            // alone, so all entries of a hooked invoice are cleared, not just the hooked ones.
            cn.execute(
                std::string("if(select FValue from t_systemprofile where FKey='ClearExpenseWhenUnHook' and "
                            "FCategory='IC')=1 ") +
                kCrLf +
                "update t1 set t1.FAmountMust=0, t1.FDeductTax = 0,FNoMust=0 from ICPurchaseEntry t1, #tmpInterID  "
                "t2 where t1.FInterID=t2.FInterID");
            // Limits the deletion to bills of types 100 to 102 and those listed under FIBTag 4 of
            // this group. Other stock bills that carry the group number stay.
            const std::string made =
                " And (FTranType in(100,101,102)  or FInterID in(select FIBInterID from "
                "ICHookRelations where FGroupno=" +
                groupSql + " and FIBTag=4))";
            cn.execute("Update ICStockBill Set FCheckerID =0 where FHookInterID=" + groupSql + made + kCrLf +
                       "Delete ICStockBill  where FHookInterID=" + groupSql + made + kCrLf);
        }
        UpdateHookBill(connection, invoiceTable, settings, 0);
        updateCredit(sDsn, GroupNo, 0);
        // Comes last, since the temporary tables, the expense update and the FIBTag 4 lookup above
        // all read these rows.
        cn.execute("Delete From ICHookRelations Where FGroupNo=" + groupSql);
    });
}

// Adds expense bills to a group that already exists, here with a plain list of IDs in dctInterID.
// It writes the FIBTag 2 rows and the marks on the bills; quantities and credit are not touched.
bool HookBillSaveData::ReHookBill(const std::string& sDsn, int32_t GroupNo,
                                  const std::shared_ptr<lumo::Dictionary>& dctInterID, automation::Variant& dctBillNo) {
    auto settings = settingsFor("ReHookBill", sDsn);
    return writing("ReHookBill", sDsn, [&](const std::shared_ptr<ado::Connection>& connection, std::string& drop) {
        auto& cn = *connection;
        // The login's user, period and year and the group, as the digits the
        // statements below write.
        const std::string hookerSql = std::to_string(settings->getValue("UserID", automation::Variant(0)).toLong());
        const int32_t period = settings->getValue("CurPeriod", automation::Variant(0)).toLong();
        const std::string periodSql = std::to_string(period);
        const std::string yearSql = std::to_string(settings->getValue("CurYear", automation::Variant(0)).toLong());
        const std::string groupSql = std::to_string(GroupNo);
        if (!dctInterID) automation::raise(-1, "", "缺少参数：dctInterID");

        drop = std::string(" Drop table #tmpInterIDExp") + kCrLf;
        executeIgnoringErrors(cn, drop);
        fillIdTempTable(cn, *dctInterID, "#tmpInterIDExp");

        // One row is enough to learn the type, because HookBill writes the same type into the
        // whole group and the insert below copies it.
        auto group = cn.execute("Select FHookType From ICHookRelations Where FGroupNo =" + groupSql);
        if (group->eof()) refuse("该组钩稽关系不存在，不能补充钩稽!");
        if (group->value("FHookType").toLong() != 1) {
            // For types other than 1, an expense with an FShareCost other than 20305 is refused
            // once an invoice of the group has an FVchInterID or was hooked in another period. A
            // group hooked in period 3 therefore refuses such an expense in period 4.
            auto notInCost = cn.execute(
                std::string("Select * from ICExpenses IC") +
                " Inner Join #tmpInterIDExp IE On IC.FInterID = IE.FInterID" + kCrLf +
                " Where IC.FShareCost<>20305 and" + kCrLf + " exists(Select * From ICHookRelations t1, ICPurchase t2 " +
                kCrLf + " Where t1.FIBInterID=t2.FInterID and t1.FIBtag=0 and FGroupNo=" + groupSql + kCrLf +
                " and (isnull(t2.FVchInterID ,0)>0 or t1.FYear<>" + yearSql + " or t1.FPeriod<>" + periodSql + "))");
            if (!notInCost->eof())
                automation::raise(-1, "", text("补充钩稽时，不允许补充钩稽不计入成本的费用发票。") + kCrLf);
        }
        auto hooked = cn.execute(std::string(" Select distinct t1.FBillNo From ICExpenses t1,#tmpInterIDExp t2 ") +
                                 " Where t1.FInterID =t2.FInterID And t1.FHookInterID >0  ");
        if (!hooked->eof())
            automation::raise(-1, "",
                              text("您选择的费用发票已经跟其他发票进行过钩稽了，已进行了钩稽的发票号是:") + kCrLf +
                                  clipText(*hooked));
        // An empty list writes nothing and still succeeds, with an empty dictionary of bill
        // numbers.
        if (dctInterID->count() > 0) {
            if (!allBillsExist(cn, "#tmpInterIDExp", "ICExpenses"))
                refuse("选定费用发票中有的已经被删除,不能补充钩稽!");
            // The rows get the current year and period, not those of the group's first hooking;
            // UnReHookBill finds them again by these.
            cn.execute(
                std::string("Insert into ICHookRelations(FDate,FTranType,FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,"
                            "FIBNo,FYear,FPeriod,FHookerID,FSupplyID,FHookAmount) ") +
                kCrLf + " Select v1.FDate, v1.FTranType," + groupSql +
                ",(select top 1 FHookType from ICHookRelations where FGroupno=" + groupSql + ")," + kCrLf +
                "'0',2,t1.FInterID,v1.FBillNo," + yearSql + "," + periodSql + "," + hookerSql +
                ",v1.FSupplyID,t3.FAmount" + kCrLf +
                " From #tmpInterIDExp t1,ICExpenses V1,(Select FInterID, Sum(FAmount) as FAmount From "
                "ICExpensesEntry Group By FInterID) t3 " +
                " Where  t1.FInterID=v1.FInterID and t1.FInterID=t3.FInterID   ");
            cn.execute(" Update t1 Set t1.FHookInterID=" + groupSql + ", t1.FHookerID = " + hookerSql + kCrLf +
                       ",FYearPeriod ='" + yearSql + "-" + twoDigits(period) + "'" +
                       " From ICExpenses t1,#tmpInterIDExp t2 " + kCrLf + " Where t1.FInterID = t2.FInterID " + kCrLf);
        }
        auto numbers = cn.execute(std::string(" Select v1.FBillNo ") + kCrLf +
                                  " From #tmpInterIDExp t1 inner join ICExpenses v1 on t1.FInterID=v1.FInterID  ");
        dctBillNo = numbered(*numbers);
    });
}

// Takes back what was added to a group in the current period. Rows are matched by group, year and
// period, so expenses added in other periods stay hooked. When nothing matches, the statements
// change no rows and the call still returns true. No temporary tables are made, so the drop text
// goes unused.
bool HookBillSaveData::UnReHookBill(const std::string& sDsn, int32_t GroupNo) {
    auto settings = settingsFor("UnReHookBill", sDsn);
    return writing("UnReHookBill", sDsn, [&](const std::shared_ptr<ado::Connection>& connection, std::string&) {
        auto& cn = *connection;
        // The period, year and group as the digits the statements below write.
        const std::string periodSql = std::to_string(settings->item("CurPeriod").toLong());
        const std::string yearSql = std::to_string(settings->item("CurYear").toLong());
        const std::string groupSql = std::to_string(GroupNo);
        const std::string inPeriod = std::string(kCrLf) + " and FGroupNo=" + groupSql + kCrLf +
                                     " and FYear=" + yearSql + kCrLf + " and FPeriod=" + periodSql;
        cn.execute(std::string("update t1 set t1.FHookInterID=0, t1.FHookerID =0,t1.FYearPeriod =''") + kCrLf +
                   "from ICExpenses t1, ICHookRelations t2" + kCrLf +
                   "where t1.FInterID=t2.FIBInterID  and t2.FIBTag=2" + kCrLf + " and t2.FGroupNo=" + groupSql + kCrLf +
                   " and t2.FYear=" + yearSql + kCrLf + " and t2.FPeriod=" + periodSql);
        // Bills of type 100 are reached through the FIBTag 3 rows. This update and the delete
        // after it use the same condition and so hit the same bills.
        cn.execute(std::string("Update ICStockBill Set FCheckerID =0 where FTranType=100 And FInterID in ") + kCrLf +
                   "(Select FIBInterID from ICHookRelations Where FIBTag=3 " + inPeriod + ")");
        cn.execute(std::string("Delete ICStockBill where FTranType=100 And FInterID in ") + kCrLf +
                   "(Select FIBInterID from ICHookRelations Where FIBTag=3" + inPeriod + ")");
        // Has to follow the statements above, which look up their bills in these rows. Tags 0 and
        // 1 are left alone, so the group itself lives on.
        cn.execute(std::string("Delete From ICHookRelations Where (FIBTag=2 or FIBTag=3) ") + kCrLf +
                   " and FGroupNo= " + groupSql + kCrLf + " and FYear=" + yearSql + kCrLf +
                   " and FPeriod=" + periodSql);
    });
}

}  // namespace QelMHookBill
