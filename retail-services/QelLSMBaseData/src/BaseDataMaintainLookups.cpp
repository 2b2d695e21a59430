// Lookups of the retail windows: prices, barcodes, units, branches and shop
// groups, the function-key batch and the in-use test.
#include "QelLSMBaseData/BaseDataMaintain.h"

#include "CPOSFun.h"
#include "QelLSMBaseData/BaseDataTypeNumbers.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/SqlText.h"
#include "QueryObjectInUsed.h"
#include "RetailTypes.h"
#include "SqlValues.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelLSMBaseData {

using automation::Variant;

// Tries four queries in turn, and the first one with a row decides: the FRPPrice in force for the
// shop, then that of shop 0, then the shop's FRetailPrice, then that of shop 0. A price in force
// for shop 0 thus goes before the shop's own FRetailPrice. Without any row the price is 0.
double BaseDataMaintain::getRetailPrice(int32_t branchShop, int32_t item, int32_t unit) {
    automation::CallScope scope(*this, "GetRetailPrice");
    resetDataSource(propsString());
    // Read once, so that date and time belong to the same moment even around midnight.
    const automation::Date now = vb::Now();
    const std::string today = vb::Format(Variant(now), "yyyy-mm-dd");
    // In this format "nn" stands for minutes. Seconds are cut off, so at 18:00:45 the text is
    // "18:00" and a price with the end time 18:00 is still in force.
    const std::string time = vb::Format(Variant(now), "hh:nn");
    const std::string itemUnit = " and FItemID=" + std::to_string(item) + " and FUnitID=" + std::to_string(unit);
    const std::string inForce = " and FRPPrice is not null and (FRPBeginDate<='" + today + "' and FRPEndDate>='" +
                                today + "') and (FRPBeginTime<='" + time + "' and FRPEndTime>='" + time + "')";
    const std::string shop = "FBranchShop=" + std::to_string(branchShop);
    const std::string queries[] = {
        "select FRPPrice from t_Ls_ItemPrice where " + shop + itemUnit + inForce,
        "select FRPPrice from t_Ls_ItemPrice where FBranchShop=0" + itemUnit + inForce,
        "select FRetailPrice from t_Ls_ItemPrice where " + shop + itemUnit,
        "select FRetailPrice from t_Ls_ItemPrice where FBranchShop=0" + itemUnit,
    };
    for (const auto& sql : queries) {
        auto rs = executeQuery(sql);
        if (!hasRow(rs)) continue;
        const Variant price = rs->value(size_t{0});
        rs->close();
        // A row with a null price ends the search with 0. This concerns the FRetailPrice queries,
        // as the first two leave nulls out themselves.
        return price.isEmptyOrNull() ? 0.0 : price.toDouble();
    }
    return 0.0;
}

// "0" stands for no barcode, whether the row is missing or its column is empty. If the unit has
// several rows, the first one returned is used.
std::string BaseDataMaintain::getBarCode(int32_t item, int32_t unit) {
    automation::CallScope scope(*this, "GetBarCode");
    resetDataSource(propsString());
    auto rs = executeQuery("select FBarcode from vw_barcode where FItemID=" + std::to_string(item) +
                           " and FUnitID=" + std::to_string(unit));
    if (!hasRow(rs)) return "0";
    const Variant code = rs->value("FBarCode");
    rs->close();
    return code.isEmptyOrNull() ? "0" : code.toString();
}

std::shared_ptr<ado::Recordset> BaseDataMaintain::getUnitID(int32_t item) {
    automation::CallScope scope(*this, "GetUnitID");
    resetDataSource(propsString());
    // The recordset is handed over open, so reading and closing it is up to the caller.
    return executeQuery("select FItemID,FUnitID from vw_barcode where FItemID=" + std::to_string(item));
}

// The argument has no effect on the result: the branch is always the one of the login. Without a
// branch the answer is null, not an empty Vector.
std::shared_ptr<lumo::Vector> BaseDataMaintain::getBranch(bool) {
    automation::CallScope scope(*this, "GetBranch");
    dataSource().setAbort();
    dataSource().setComplete();
    // Nothing answers only that the login has no branch: a query that fails
    // is the caller's error.
    auto rs = executeQuery(
        "Select FItemID,FNumber,FName,isnull(FTradetype,0) as FTradetype,isnull(FProperty,0) as FProperty from "
        "t_Stock where len(FNumber)=2 and FItemID=" +
        std::to_string(QelMCardManage::GetBranchID()));
    std::shared_ptr<lumo::Vector> result;
    if (hasRow(rs)) result = QelMCardManage::RecordsetToCollection(*rs);
    closeQuietly(rs);
    return result;
}

std::shared_ptr<lumo::Vector> BaseDataMaintain::getBranchInShopCompose(const Variant& shopComposeID) {
    automation::CallScope scope(*this, "GetBranchInShopCompose");
    const std::string id = vb::Trim(shopComposeID.value().toString());
    const auto number = automation::parseNumber(id);
    std::string sql;
    // Group 1 stands for all shops and is not looked up in the group table: each undeleted branch
    // with a two-character number is listed under group '001'. Any other id, numeric or not, is
    // compared as quoted text.
    if (number && *number == 1)
        sql =
            "SELECT 1 as ShopComposeID,'001' as FGroupID,'所有店' as "
            "FGroupName,FItemID,FNumber,FName,FProperty,FTradetype,FBranchman,FBranchtel, "
            "FAddress,0 as IsGroup FROM  t_Stock   WHERE FDeleted=0 And LEN(FNumber)=2 Order By FNumber";
    else
        sql =
            "SELECT a.FItemID as "
            "ShopComposeID,a.FGroupID,a.FGroupName,b.FItemID,b.FNumber,b.FName,b.FProperty,b.FTradetype,b.FBranchman,"
            "b.FBranchtel, "
            "b.FAddress,0 as IsGroup FROM t_Branch_Group_Info a Right JOIN t_Stock b ON a.FBranchID=b.FItemID WHERE "
            "b.FDeleted=0 And LEN(b.FNumber)=2 "
            "And a.FItemID=" +
            QelMCardManage::SqlString(id) + " Order By b.FNumber";
    auto rs = executeQuery(sql);
    // Starts out as an empty Vector, so a group without branches gives no items instead of null;
    // readAgain loops over the result without testing it.
    auto result = lumo::Vector::create();
    if (hasRow(rs)) result = QelMCardManage::RecordsetToCollection(*rs);
    closeQuietly(rs);
    return result;
}

// Tells whether the branch belongs to a group other than the given one; membership in that group
// alone gives false.
bool BaseDataMaintain::branchUsedOther(int32_t branchID, const std::string& groupID) {
    automation::CallScope scope(*this, "BranchUsedOther");
    auto rs = executeQuery("SELECT FBranchID FROM T_Branch_Group_Info WHERE FBranchID=" + std::to_string(branchID) +
                           " and FGroupID<>" + QelMCardManage::SqlString(groupID));
    const bool used = hasRow(rs);
    closeQuietly(rs);
    return used;
}

void BaseDataMaintain::updatePOSFun(const std::shared_ptr<lumo::Vector>& functionKeys) {
    automation::CallScope scope(*this, "UpdatePOSFun");
    // The type is passed directly, so baseNumber does not matter here. The cast relies on
    // createInfoObject making a CPOSFun for this number.
    auto keys = std::static_pointer_cast<CPOSFun>(createInfoObject(kFunctionKeys));
    const std::string batch = keys->getUpdateSQL(functionKeys);
    // A batch of at most one character holds no statement, so no transaction is opened.
    if (batch.size() <= 1) return;
    host::WriteTransaction save(dataSource().connection());
    const auto changed = CPOSFun::changedKeys(*functionKeys);
    // All changed keys are compared before the batch runs, so one key that somebody else has
    // changed refuses the whole save.
    for (const auto& key : changed)
        refuseChangedSinceRead(kFunctionKeys, *keys, *key, key->item("FFuncId").value(), CPOSFun::writtenColumns(),
                               "UpdatePOSFun");
    executeQuery(batch);
    // The stored rows are read while the transaction is still open, but reach the caller's keys
    // only after the commit. A save that fails leaves the keys with the copies they came with.
    std::vector<std::shared_ptr<lumo::Dictionary>> stored;
    for (const auto& key : changed)
        stored.push_back(readAgain(kFunctionKeys, *keys, key->item("FFuncId").value(), "UpdatePOSFun"));
    save.commit();
    // What was written is what a later save of these keys is saved over.
    for (size_t i = 0; i < changed.size(); ++i)
        if (stored[i]) changed[i]->setItem(host::RecordAsReadKey, Variant(stored[i]));
}

int32_t BaseDataMaintain::getMaxFItemID() {
    automation::CallScope scope(*this, "GetMaxFItemID");
    // ISNULL turns the null of an empty table into 0, so the first id is 1; a highest id of 17
    // gives 18.
    auto rs = executeQuery("Select ISNULL(Max(FItemID),0) as MaxFItemID from t_branch_group_info");
    if (!rs || rs->state() == 0) return 1;
    const int32_t next = rs->value("MaxFItemID").toLong() + 1;
    rs->close();
    return next;
}

bool BaseDataMaintain::checkObjectInUsed(int32_t objectType, const Variant& itemID) {
    automation::CallScope scope(*this, "CheckObjectInUsed");
    dataSource().setAbort();
    resetDataSource(propsString());
    const bool used = QueryObjectInUsed(dataSource(), objectType, itemID);
    dataSource().setComplete();
    return used;
}

// The flag may be left out and then counts as false.
Variant BaseDataMaintain::getBranchLate(std::optional<bool> getSelf) {
    return Variant(getBranch(getSelf.value_or(false)));
}

Variant BaseDataMaintain::updatePOSFunLate(Variant& functionKeys) {
    std::shared_ptr<lumo::Vector> keys;
    // Anything that is not a Vector ends up as a null pointer, without the TypeMismatch that
    // recordOf raises; getUpdateSQL is the first to receive it.
    if (functionKeys.isObject()) keys = std::dynamic_pointer_cast<lumo::Vector>(functionKeys.toObject());
    updatePOSFun(keys);
    return Variant();
}

}  // namespace QelLSMBaseData
