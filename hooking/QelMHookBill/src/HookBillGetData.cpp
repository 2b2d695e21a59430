/*
 * Answers what is asked before bills are hooked: settings, party names, hook state, list layouts
 * and list rows. The members here pass a lambda to reading(), which supplies the connection for
 * the account set in sDsn. Results go back as a dictionary, detached recordset, bit mask or text,
 * or into the caller's dictionary, and objections are raised as errors. HookBillSaveData also
 * calls GetProfiles before it undoes or extends a group.
 */
#include "QelMHookBill/HookBillGetData.h"

#include <map>

#include "ReadingFrame.h"
#include "ado/Command.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

// Profile key of "IC" and its key in the settings dictionary, in reading order.
const std::pair<const char*, const char*> kProfileKeys[] = {
    {"CurrentPeriod", "CurPeriod"},
    {"CurrentYear", "CurYear"},
    {"NoHookPIWhenDiffQty", "PurchaseMustQtyCheck"},
    {"NoHookSIWhenDiffQty", "SaleMustQtyCheck"},
    {"SkipCheckWhenZeroQty", "SkipCheckWhenZeroQty"},
    {"PurchaseSupportPartiallyHook", "PurchaseSupportPartiallyHook"},
    {"SaleSupportPartiallyHook", "SaleSupportPartiallyHook"},
    {"MakeZanGuVoucher", "MakeZanGuVoucher"},
};

}  // namespace

HookBillGetData::HookBillGetData() = default;

// Built on the first call and shared by later ones. The quoted names are what callers by name use,
// so their spelling, including the small g of getCanHook, must stay even if a C++ member is
// renamed.
const automation::ClassInfo& HookBillGetData::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<HookBillGetData>("HookBillGetData", [](auto& c) {
            c.property("TransMode", &HookBillGetData::TransMode);
            c.method("GetProfiles", &HookBillGetData::GetProfiles);
            c.method("GetTitleInfo", &HookBillGetData::GetTitleInfo);
            c.method("CheckExpense", &HookBillGetData::CheckExpense);
            c.method("GetThisBillInfo", &HookBillGetData::GetThisBillInfo);
            c.method("GetUsedListStatus", &HookBillGetData::GetUsedListStatus);
            c.method("GetColVisInfo", &HookBillGetData::GetColVisInfo);
            c.method("GetListData", &HookBillGetData::GetListData);
            c.method("CheckPurchaseBill", &HookBillGetData::CheckPurchaseBill);
            c.method("getCanHook", &HookBillGetData::getCanHook);
            c.method("GetListDataExt", &HookBillGetData::GetListDataExt);
            c.method("GetHookInfos", &HookBillGetData::GetHookInfos);
            c.method("GetHookExpInfos", &HookBillGetData::GetHookExpInfos);
            c.method("AutoSelectBill", &HookBillGetData::AutoSelectBill);
            c.method("GetRelateBills", &HookBillGetData::GetRelateBills);
            c.method("GetRelationExpense", &HookBillGetData::GetRelationExpense);
            c.method("GetRelWWInStockBill", &HookBillGetData::GetRelWWInStockBill);
            c.method("GetWWRelateExpense", &HookBillGetData::GetWWRelateExpense);
            c.method("CheckHookInfos", &HookBillGetData::CheckHookInfos);
            c.method("CheckPosHookInfo", &HookBillGetData::CheckPosHookInfo);
        });
    return info;
}

// Collects the rows in a map and then walks kProfileKeys, so the server's row order plays no part
// and the first key missing in that table's order is the one named in the error. The year and
// period must be in the dictionary before the stored procedure runs, as its input parameters are
// taken from there.
DictionaryPtr HookBillGetData::GetProfiles(const std::string& sDsn) {
    return reading("GetProfiles", sDsn, [&](ado::Connection& cn) {
        auto rs = cn.execute(std::string("select FValue,FKey from t_SystemProfile") + kCrLf +
                             "where FCategory='IC' and FKey in(" + " 'CurrentPeriod','CurrentYear' " +
                             ",'NoHookPIWhenDiffQty','NoHookSIWhenDiffQty'" +
                             ",'ClearExpenseWhenUnHook','SkipCheckWhenZeroQty','MakeZanGuVoucher'" +
                             ",'PurchaseSupportPartiallyHook','SaleSupportPartiallyHook')");
        std::map<std::string, automation::Variant> values;
        for (; !rs->eof(); rs->moveNext()) values.emplace(rs->value("FKey").toString(), rs->value("FValue"));
        auto settings = lumo::Dictionary::create();
        for (const auto& [profileKey, key] : kProfileKeys) {
            auto found = values.find(profileKey);
            if (found == values.end()) automation::raise(-1, "", text("缺少业务系统参数：") + "IC/" + profileKey);
            settings->setItem(key, automation::Variant(found->second.toLong()));
        }
        settings->setItem("UserID", automation::Variant(login().userID()));
        auto scale = cn.execute("select FScale from t_Currency where FCurrencyID=1");
        // Without a row for currency 1, amounts get 2 decimals.
        settings->setItem("AmountDecimal", scale->eof() ? automation::Variant(int16_t{2}) : scale->value("FScale"));

        auto command = std::make_shared<ado::Command>();
        command->setActiveConnection(automation::Variant(dataSource().connection()));
        command->setCommandTimeout(30);
        command->setCommandType(ado::adCmdStoredProc);
        command->setCommandText("GetPeriodStartEnd");
        auto params = command->parameters();
        params->add(command->createParameter("aYear", ado::adInteger, ado::adParamInput, 4, settings->item("CurYear")));
        params->add(
            command->createParameter("aPeriod", ado::adInteger, ado::adParamInput, 4, settings->item("CurPeriod")));
        params->add(command->createParameter("aPeriodStart", ado::adDBTimeStamp, ado::adParamOutput, 8));
        params->add(command->createParameter("aPeriodEnd", ado::adDBTimeStamp, ado::adParamOutput, 8));
        command->execute();
        // The dates themselves (what the parameter objects hold).
        settings->setItem("StartDate", params->item(automation::Variant("aPeriodStart"))->value());
        settings->setItem("EndDate", params->item(automation::Variant("aPeriodEnd"))->value());
        return settings;
    });
}

// Names are written into the caller's dctInfo, and a name without a row leaves its entry as it
// was. The false is the same on every normal path and does not tell whether a name was found.
bool HookBillGetData::GetTitleInfo(const std::string& sDsn, int32_t HookType, const DictionaryPtr& dctInfo) {
    return reading("GetTitleInfo", sDsn, [&](ado::Connection& cn) {
        if (!dctInfo) automation::raise(-1, "", "缺少参数：dctInfo");
        std::string query;
        if (HookType == 0 || HookType == 5 || HookType == 2)
            query = "select FName from t_Supplier where FItemID=" + sqlInteger(dctInfo->getValue("OrgID"), "OrgID");
        else if (HookType == 1)
            query = "select FName from t_Organization where FItemID=" + sqlInteger(dctInfo->getValue("OrgID"), "OrgID");
        else automation::raise(-1, "", text("钩稽类型不正确。"));
        auto rs = cn.execute(query);
        if (!rs->eof()) dctInfo->setItem("OrgName", rs->value("FName"));
        // Other types were refused above, so this means 0 or 1, and only these two look up
        // SaleStyle.
        if (HookType <= 1) {
            auto style = cn.execute("select FName from t_SubMessage where FInterID=" +
                                    sqlInteger(dctInfo->getValue("SaleStyle"), "SaleStyle"));
            if (!style->eof()) dctInfo->setItem("SaleTypeName", style->value("FName"));
        }
        return false;
    });
}

// Only the link to an invoice blocks the bill; the hook state merely picks the message.
// FHookInterID 12 with FInvoiceInterID 0 passes, 12 with 34 sends the user to the purchase invoice
// to unhook, and 0 with 34 sends them there to hook.
void HookBillGetData::CheckExpense(const std::string& sDsn, int32_t nInterID) {
    reading("CheckExpense", sDsn, [&](ado::Connection& cn) {
        auto rs = cn.execute(
            "select isnull(FHookInterID,0) as FHookInterID,isnull(FInvoiceInterID,0) as FInvoiceInterID  from "
            "ICExpenses where FInterID=" +
            std::to_string(nInterID));
        if (rs->eof()) automation::raise(-1, "", text("费用发票不存在。"));
        const bool hooked = rs->value("FHookInterID").toLong() != 0;
        const bool withInvoice = rs->value("FInvoiceInterID").toLong() != 0;
        if (hooked && withInvoice) refuse("该费用发票连属采购发票生成，请在采购发票处反钩稽！");
        if (withInvoice) refuse("该费用发票连属采购发票生成，请在采购发票处钩稽！");
        // The member returns nothing, so this value is dropped; ending without an error is the
        // answer.
        return 0;
    });
}

// The table is one of three fixed names and the ID an integer, so no caller text enters the
// statement. A missing bill raises nothing here and gives an empty recordset.
RecordsetPtr HookBillGetData::GetThisBillInfo(const std::string& sDsn, int32_t nHookType, int32_t nInterID) {
    return reading("GetThisBillInfo", sDsn, [&](ado::Connection& cn) {
        std::string table;
        if (nHookType == 0 || nHookType == 5) table = "ICPurchase";
        else if (nHookType == 1) table = "ICSale";
        else if (nHookType == 2) table = "ICExpenses";
        else automation::raise(-1, "", text("钩稽类型不正确。"));
        return detach(cn.execute("select isnull(FHookInterID,0) as FHookInterID,FTranType from " + table +
                                 " where FInterID=" + std::to_string(nInterID)));
    });
}

// Sets one bit for each scheme that has a row. Rows and table both ascend, so one forward pass
// pairs them: rows -91 and -62 give 64, pass over -89, -84 and -76, then add 2, which makes 66.
int32_t HookBillGetData::GetUsedListStatus(const std::string& sDsn) {
    return reading("GetUsedListStatus", sDsn, [&](ado::Connection& cn) {
        auto rs = detach(cn.execute(std::string("select FSchemeID from ICSchemeProfileEntry where ") +
                                    "FSchemeID=-56 or FSchemeID=-58 or FSchemeID=-62 or FSchemeID=-76 " +
                                    "or FSchemeID=-84 or FSchemeID=-89  or FSchemeID=-91 order by FSchemeID ASC"));
        int32_t mask = 0;
        if (rs->recordCount() <= 0) return mask;
        // Must keep the ascending order of the query, and a new scheme has to be added to both.
        // The cursor moves on once per match, so the pass counts on one row per scheme.
        static const std::pair<int, int32_t> order[] = {{-91, 64}, {-89, 16}, {-84, 1}, {-76, 32},
                                                        {-62, 2},  {-58, 4},  {-56, 8}};
        for (const auto& [scheme, bit] : order) {
            if (rs->value("FSchemeID").toLong() != scheme) continue;
            mask |= bit;
            rs->moveNext();
            if (rs->eof()) break;
        }
        return mask;
    });
}

// The ID is given without its sign: 56 reads FSchemeID=-56. No row and a null FValue both come
// back as empty text, so a caller cannot tell them apart.
std::string HookBillGetData::GetColVisInfo(const std::string& sDsn, int32_t ListTemplateID) {
    return reading("GetColVisInfo", sDsn, [&](ado::Connection& cn) {
        auto rs = detach(cn.execute(std::string("select FValue from ICSchemeProfileEntry where ") + "FSchemeID=-" +
                                    std::to_string(ListTemplateID)));
        if (rs->recordCount() <= 0) return std::string();
        auto v = rs->value(size_t{0});
        return v.isNull() ? std::string() : v.toString();
    });
}

RecordsetPtr HookBillGetData::GetListData(const std::string& sDsn, const std::string& ListSQL) {
    return reading("GetListData", sDsn, [&](ado::Connection&) {
        // Opened as an object of its own rather than through cn.execute(), because ADO takes a
        // lock type only before open().
        auto rs = std::make_shared<ado::Recordset>();
        rs->setActiveConnection(automation::Variant(dataSource().connection()));
        rs->setLockType(ado::adLockReadOnly);
        rs->open(automation::Variant(ListSQL));
        return detach(rs);
    });
}

// Loads the chosen bills into temporary tables that last for this call. Invoice and Stock must be
// there and not empty, while Expense may be missing or empty. With DataAllOK set, neither Stock
// nor Expense is looked at.
bool HookBillGetData::CheckPurchaseBill(const std::string& sDsn, const DictionaryPtr& dctInfo,
                                        automation::Variant& dctRet) {
    return reading("CheckPurchaseBill", sDsn, [&](ado::Connection& cn) {
        // Its tables go with the call, so that the next call on the connection can make them again.
        struct Dropper {
            ado::Connection& cn;
            // Runs on a normal return and on a refusal alike. A refusal can come before a table
            // was made, so errors are ignored, and each table has its own statement so that one
            // failed drop does not hold back the others.
            ~Dropper() {
                for (const char* t : {"#tmpPur", "#tmpStock", "#tmpExpense"})
                    executeIgnoringErrors(cn, std::string("drop table ") + t);
            }
        } dropper{cn};
        if (!dctInfo) automation::raise(-1, "", "缺少参数：dctInfo");
        auto invoices = dictionaryOf(requiredItem(*dctInfo, "Invoice"), "Invoice");
        if (invoices->count() == 0) refuse("没有需要处理的采购发票。");
        fillIdTempTable(cn, *invoices, "#tmpPur");
        if (dctInfo->getValue("DataAllOK", automation::Variant(false)).toBool()) {
            // Made without rows, so all three tables exist on this path too.
            cn.execute("create table #tmpStock(FInterID int not null )");
            cn.execute("create table #tmpExpense(FInterID int not null )");
            return false;
        }
        auto stock = dictionaryOf(requiredItem(*dctInfo, "Stock"), "Stock");
        if (stock->count() == 0) refuse("没有需要处理的外购入库单。");
        fillIdTempTable(cn, *stock, "#tmpStock");
        auto expense =
            dictionaryOf(dctInfo->getValue("Expense", automation::Variant(lumo::Dictionary::create())), "Expense");
        fillIdTempTable(cn, *expense, "#tmpExpense");
        return false;
    });
}

}  // namespace QelMHookBill
