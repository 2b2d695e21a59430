#include "ItemClassViews.h"

#include <string_view>

namespace host {
namespace {

// A class whose records live in a table of their own, flat or with parents.
struct ClassTable {
    int32_t itemClassId;
    std::string_view table;
    std::string_view parent;  // the parent column, or "0" for a flat list
    std::string_view extra;   // the class's own columns for x2
};

const ClassTable kTables[] = {
    {1, "t_Organization", "0", "FAddress, FPhone"},
    {2, "t_Department", "0", ""},
    {3, "t_Emp", "0", "FDepartmentID"},
    {5, "t_Stock", "FParentID", "FTypeID, FProperty, FAddress"},
    {8, "t_Supplier", "0", "Fsaleway, FAddress, FPhone"},
    {10, "t_AuxItem", "0", ""},
    {34, "t_Settle", "0", ""},
    {46, "t_ls_branchshop", "FParentID", "FProperty, FTradetype, FBranchman, FBranchtel, FAddress"},
};

ItemClassViews tableViews(const ClassTable& t) {
    const std::string parent(t.parent);
    const std::string level = parent == "0" ? "1" : "case when isnull(" + parent + ", 0) = 0 then 1 else 2 end";
    ItemClassViews v;
    v.records = "select FItemID, FNumber, FName, " + parent + " as FParentID, " + level +
                " as FLevel, 1 as FDetail, FDeleted from " + std::string(t.table);
    v.extension = "select FItemID, FNumber, FName, " + parent + " as FParentID, '' as FHelpCode" +
                  (t.extra.empty() ? std::string() : ", " + std::string(t.extra)) + " from " + std::string(t.table);
    return v;
}

}  // namespace

ItemClassViews itemClassViews(int32_t itemClassId) {
    for (const auto& t : kTables)
        if (t.itemClassId == itemClassId) return tableViews(t);
    switch (itemClassId) {
        case 4:
            // Items: the tree of t_Item (categories and items); the inventory
            // columns and the barcode of the item's own unit beside them.
            return {
                "select FItemID, FNumber, FName, FParentID, FLevel, FDetail, FDeleted from t_Item "
                "where FItemClassID = 4",
                "select t.FItemID, t.FNumber, t.FName, t.FParentID, i.FHelpCode, i.FModel, i.FCustom1, "
                "i.FUnitGroupID, i.FUnitID, i.FSalePrice, p.FBarCode as FBarcode, 0 as FSaleFlag "
                "from t_Item t left join t_ICItem i on i.FItemID = t.FItemID "
                "left join t_ItemPrice p on p.FItemID = t.FItemID and p.FUnitID = i.FUnitID "
                "where t.FItemClassID = 4"};
        case 120:
            return {
                "select FCurrencyID as FItemID, FNumber, FName, 0 as FParentID, 1 as FLevel, 1 as FDetail, "
                "FDeleted from t_Currency",
                "select FCurrencyID as FItemID, FNumber, FName, 0 as FParentID, '' as FHelpCode, "
                "FExchangeRate, FScale from t_Currency"};
        case 623:
            // A shop group has a row per branch shop in it.
            return {
                "select distinct FItemID, FNumber, FName, 0 as FParentID, 1 as FLevel, 1 as FDetail, "
                "FDeleted from vw_BranchGroup",
                "select distinct FItemID, FNumber, FName, 0 as FParentID, '' as FHelpCode, FGroupID, "
                "FGroupName from vw_BranchGroup"};
        default: {
            const std::string id = std::to_string(itemClassId);
            return {
                "select FItemID, FNumber, FName, FParentID, FLevel, FDetail, FDeleted from t_Item "
                "where FItemClassID = " +
                    id,
                "select FItemID, FNumber, FName, FParentID, '' as FHelpCode, FFullName from t_Item "
                "where FItemClassID = " +
                    id};
        }
    }
}

}  // namespace host
