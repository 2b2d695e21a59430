/*
 * Holds the queries behind the lookup lists, each with a Chinese caption and the values for its
 * question marks. Whatever the table calls its columns, each query gives FItemID, FNumber and
 * FName, which the code in LookupQueries.cpp searches, sorts and builds items by. The queries
 * carry no "order by", since they are wrapped as derived tables and ordered outside. Where
 * FDeleted is tested, null counts as not deleted.
 */
#include "host/LookupSource.h"

namespace host {

// Chooses the source by item class. The numbers are shared with itemClassViews, but 47, 49, 50 and
// 51 have a query of their own only here.
std::optional<LookupSource> LookupSources::itemClass(int32_t itemClassId) {
    switch (itemClassId) {
        case 1:
            return LookupSource{"客户",
                                "select FItemID, FNumber, FName, FAddress, FPhone from t_Organization "
                                "where isnull(FDeleted, 0) = 0",
                                {}};
        case 2:
            return LookupSource{
                "部门", "select FItemID, FNumber, FName from t_Department where isnull(FDeleted, 0) = 0", {}};
        case 3:
            return LookupSource{
                "职员", "select FItemID, FNumber, FName, FDepartmentID from t_Emp where isnull(FDeleted, 0) = 0", {}};
        case 4:
            // The left join keeps rows of t_Item that have no row in t_ICItem; their model, units
            // and price are then null. FDetail and FParentID let the caller tell categories from
            // items.
            return LookupSource{"物料",
                                "select t1.FItemID, t1.FNumber, t1.FName, t1.FParentID, t1.FLevel, t1.FDetail, "
                                "t1.FFullName, x2.FModel, x2.FHelpCode, x2.FUnitGroupID, x2.FUnitID, x2.FSalePrice "
                                "from t_Item t1 left join t_ICItem x2 on x2.FItemID = t1.FItemID "
                                "where t1.FItemClassID = 4 and isnull(t1.FDeleted, 0) = 0",
                                {}};
        case 5:
            return LookupSource{"仓库",
                                "select FItemID, FNumber, FName, FParentID, FTypeID, FProperty, FAddress from t_Stock "
                                "where isnull(FDeleted, 0) = 0",
                                {}};
        case 8:
            return LookupSource{"供应商",
                                "select FItemID, FNumber, FName, Fsaleway, FAddress, FPhone from t_Supplier "
                                "where isnull(FDeleted, 0) = 0",
                                {}};
        case 10:
            return LookupSource{
                "辅助属性", "select FItemID, FNumber, FName from t_AuxItem where isnull(FDeleted, 0) = 0", {}};
        case 46:
            return LookupSource{"分店",
                                "select FItemID, FNumber, FName, FParentID, FProperty, FTradetype, FBranchman, "
                                "FBranchtel, FAddress from t_ls_branchshop where isnull(FDeleted, 0) = 0",
                                {}};
        // The machine's id serves as its number too. The name is POSDesc, or HostName when that is
        // null, or an empty text when both are. IsDelete is compared directly, so a row where it
        // is null is left out, unlike with FDeleted above.
        case 47:
            return LookupSource{"POS机",
                                "select PosID as FItemID, PosID as FNumber, isnull(POSDesc, isnull(HostName, '')) as "
                                "FName from T_Pos_RegPos where IsDelete = 0",
                                {}};
        // Lists only the rows whose Status is the text '0'; the cashier number is both id and
        // number.
        case 49:
            return LookupSource{"收银员",
                                "select FCashierNo as FItemID, FCashierNo as FNumber, FCashierName as FName, FBranchNo "
                                "from T_Pos_cashier where Status = '0'",
                                {}};
        // Has no condition, so every row of T_Pos_VipRecord is offered. The card id is both id and
        // number, and a null holder name becomes an empty text.
        case 50:
            return LookupSource{
                "会员卡",
                "select FCardId as FItemID, FCardId as FNumber, isnull(FVipName, '') as FName, FCardType "
                "from T_Pos_VipRecord",
                {}};
        case 51:
            // Also unfiltered; type_name is renamed so that searching by FName works.
            return LookupSource{"会员卡类型",
                                "select FTypeId as FItemID, FTypeId as FNumber, type_name as FName from T_Pos_VipType",
                                {}};
        case 120: {
            // The same source that currencies gives to direct callers, so both lists stay alike.
            LookupSource currencies = LookupSources::currencies();
            return currencies;
        }
        // The view has a row per shop in a group; "distinct" folds them into one. A column added
        // here that differs between shops would bring the repeated rows back.
        case 623:
            return LookupSource{"店组",
                                "select distinct FItemID, FNumber, FName, FGroupID, FGroupName from vw_BranchGroup "
                                "where isnull(FDeleted, 0) = 0",
                                {}};
        // No fallback to t_Item as in itemClassViews: custom classes such as 501, and also 34,
        // give nothing here, and the caller has to handle that.
        default: return std::nullopt;
    }
}

LookupSource LookupSources::subMessages(int32_t typeId) {
    // Type 34 is kept outside t_SubMessage. Constants stand in for the columns t_Settle is not
    // asked for, so both branches give the same nine column names and callers need not tell them
    // apart.
    if (typeId == 34) {
        // Settlement methods, a flat list of their own table.
        return LookupSource{"结算方式",
                            "select FItemID, FNumber as FID, FNumber, FName, 34 as FTypeID, 0 as FParentID, "
                            "1 as FLevel, 1 as FDetail, 0 as FFixed from t_Settle where isnull(FDeleted, 0) = 0",
                            {}};
    }
    // FID doubles as FNumber, while the item's id is FInterID. The type is bound to the question
    // mark, so the list of values must hold exactly one.
    return LookupSource{"辅助资料",
                        "select FInterID as FItemID, FID, FID as FNumber, FName, FTypeID, FParentID, FLevel, "
                        "FDetail, FFixed from t_SubMessage where FTypeID = ? and isnull(FDeleted, 0) = 0",
                        {typeId}};
}

// The same rows as subMessages(34), with the three basic columns only.
LookupSource LookupSources::settlementTypes() {
    return LookupSource{"结算方式", "select FItemID, FNumber, FName from t_Settle where isnull(FDeleted, 0) = 0", {}};
}

// Units of one group only; an unknown group gives an empty list, not an error.
LookupSource LookupSources::units(int32_t unitGroupId) {
    return LookupSource{"计量单位",
                        "select FMeasureUnitID as FItemID, FNumber, FName, FUnitGroupID, FCoefficient, FStandard "
                        "from t_MeasureUnit where FUnitGroupID = ? and isnull(FDeleted, 0) = 0",
                        {unitGroupId}};
}

// FCurrencyID appears twice, as FItemID for the general lookup code and under its own name for
// callers that ask for that.
LookupSource LookupSources::currencies() {
    return LookupSource{"币别",
                        "select FCurrencyID as FItemID, FCurrencyID, FNumber, FName, FExchangeRate, FFixRate, FScale "
                        "from t_Currency where isnull(FDeleted, 0) = 0",
                        {}};
}

// The account id is given under two names as well. FParentID, FLevel and FDetail describe the
// tree, so LookupItem::detail tells summary accounts from those at the lowest level.
LookupSource LookupSources::accounts() {
    return LookupSource{"会计科目",
                        "select FAccountID as FItemID, FAccountID, FNumber, FName, FFullName, FHelperCode, "
                        "FParentID, FLevel, FDetail, FIsBank, FIsCash from t_Account where isnull(FDeleted, 0) = 0",
                        {}};
}

}  // namespace host
