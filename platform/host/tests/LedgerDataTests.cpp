// The host's general-ledger data, item set and price manager, as the lookup
// lists call them.
#include <gtest/gtest.h>

#include <string>

#include "HostTestShop.h"
#include "automation/Convert.h"
#include "host/PriceManager.h"
#include "lumo/Dictionary.h"
#include "vb/Clock.h"

using automation::Variant;
using hosttest::Shop;

namespace {

// Rows chosen so that each filter has something to leave out. Item 1 is a group, 11 and 12 are
// sold goods, and 13 is deleted although its model also contains "A1". Unit group 1 has a base
// unit and a box of 12. Shops 301 and 302 each have one warehouse below them, and 301 is the
// profile's own branch. The branch group appears once per member shop, and the voucher
// explanations are inserted in reverse order.
constexpr const char* kLedger = R"(
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1, 4, '01', '水果', 0, 1, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (11, 4, '01.001', '苹果', 1, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (12, 4, '01.002', '香蕉', 1, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail, FDeleted) values (13, 4, '01.003', '停售梨', 1, 2, 1, 1);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FCustom1, FUnitGroupID, FUnitID, FSalePrice) values (11, '01.001', '苹果', 'A1型', 'PG', '红富士', 1, 1, 8.5);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FUnitGroupID, FUnitID, FSalePrice) values (12, '01.002', '香蕉', 'B2', 'XJ', 1, 1, 0.5);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FUnitGroupID, FUnitID) values (13, '01.003', '停售梨', 'A1', 'TSL', 1, 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (1, 1, 1, '01', '个', 1, 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (2, 2, 1, '02', '箱', 12, 0);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (3, 3, 2, '03', 'KG', 1, 1);
insert into t_UnitGroup (FUnitGroupID, FNumber, FName) values (1, '01', '计件');
insert into t_UnitGroup (FUnitGroupID, FNumber, FName) values (2, '02', '重量');
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice) values (11, 1, '6901', 8.5, 8, 7.5);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice) values (11, 2, '6902', 95, 90, 85);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice) values (12, 1, '6903', 0.5);
insert into t_Ls_ItemPrice (FBranchShop, FItemID, FUnitID, FRetailPrice, FRPPrice, FRPBeginDate, FRPEndDate, FRPBeginTime, FRPEndTime) values (0, 11, 1, 8.8, 0.75, '2024-01-01', '2024-01-07', '08:00', '22:00');
insert into t_Ls_ItemPrice (FBranchShop, FItemID, FUnitID, FRetailPrice) values (301, 11, 1, 9.2);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (301, '01', '一店', 0);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (302, '02', '二店', 0);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (311, '01.01', '一店仓库', 301);
insert into t_Stock (FItemID, FNumber, FName, FParentID) values (321, '02.01', '二店仓库', 302);
update t_SystemProfile set FValue = '301' where FCategory = 'IC' and FKey = 'g_branch_id';
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, FGroupName) values (2, '002', 301, '01', '连锁门店');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, FGroupName) values (2, '002', 302, '02', '连锁门店');
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (50101, 501, '01', '春节促销', 0, 1, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (50102, 501, '02', '店庆', 0, 1, 1);
insert into t_Organization (FItemID, FNumber, FName) values (101, '001', '零售客户');
insert into t_Organization (FItemID, FNumber, FName) values (102, '002', '阳光商贸');
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank, FIsCash) values (1, '1001', '库存现金', '库存现金', 'KCXJ', 0, 1, 0, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank) values (2, '1002', '银行存款', '银行存款', 'YHCK', 0, 0, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank) values (7, '1002.01', '工商银行', '银行存款-工商银行', 'GSYH', 2, 1, 1);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3601, 36, '01', '经营费用', 0, 0, 0);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3602, 36, '01.01', '房租', 3601, 1, 0);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3603, 36, '01.02', '物业费', 3601, 1, 1);
insert into t_VoucherExp (FID, FNumber, FExplanation) values (2, '02', '收到货款');
insert into t_VoucherExp (FID, FNumber, FExplanation) values (1, '01', '提取现金');
)";

// Joins one field of every row with commas, so a test can compare content and row order in one
// string. It rewinds first, which lets the same recordset be read for several fields. A blank
// value in the first row leaves no comma behind.
std::string column(const Variant& recordset, const char* field) {
    auto& rs = automation::objectOf(recordset);
    std::string out;
    // MoveFirst is an error on an empty ADO recordset, so an empty one is answered before the
    // rewind.
    if (rs.get("RecordCount").toLong() == 0) return out;
    rs.call("MoveFirst");
    for (; !rs.get("EOF").toBool(); rs.call("MoveNext"))
        out += (out.empty() ? "" : ",") + automation::objectOf(rs.get("Fields", field)).get("Value").toString();
    return out;
}

// Builds the parameter dictionary the lists pass along; the values keep their Variant type, such
// as int16_t or int.
std::shared_ptr<lumo::Dictionary> options(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [key, value] : entries) d->setItem(key, value);
    return d;
}

}  // namespace

// What the lookup lists send for each kind of record is taken, and the
// records come back with the columns the lists read.
TEST(ItemSet, TakesTheConditionsOfEveryItemClass) {
    Shop shop(kLedger);
    const std::string classic = " x2.FName,x2.FNumber,x2.FHelpCode,x2.Fmodel,x2.FCustom1 ";
    // One request per row: item class, filter, sort, extra columns, and the FNumber values
    // expected in order. The filters mix the aliases t1 and x2 or use none, and each must resolve
    // to the right table for its class. For example, "%A1%" meets the model "A1型" of item 11 and
    // also item 13, but the deleted 13 is not listed. Class 623 has two rows numbered "002" and
    // must answer one.
    struct Case {
        int itemClass;
        const char* filter;
        const char* sort;
        std::string columns;
        const char* numbers;
    } cases[] = {
        {4,
         " (x2.FNumber Like '%A1%' OR x2.FName Like '%A1%' OR x2.FHelpCode Like '%A1%' OR x2.FModel Like '%A1%' "
         "OR x2.fbarcode Like '%A1%' ) and FSaleFlag <> 3",
         "x2.FNumber", classic, "01.001"},
        {4, " (x2.FNumber Like '%6903%' OR x2.fbarcode Like '%6903%' )", "x2.FNumber", classic, "01.002"},
        {4, " (t1.FNumber Like '%01%' OR x2.FName Like '%01%' )", "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail",
         "01,01.001,01.002"},
        {1, " (t1.FNumber Like '%阳光%' OR x2.FName Like '%阳光%' OR x2.FHelpCode Like '%阳光%')", "t1.FNumber",
         "t1.FNumber,t1.FName,t1.FDetail", "002"},
        {46, " x2.FParentID=0 ", "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail", "01,02"},
        {5, " x2.FParentID=(select FValue from t_SystemProfile where FCategory='IC' and FKey='g_branch_id') ",
         "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail", "01.01"},
        {46, " t1.FItemID=(select FValue from t_SystemProfile where FCategory='IC' and FKey='g_branch_id') ",
         "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail", "01"},
        {623, " (FNumber Like '%连锁%' OR FName Like '%连锁%' )", "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail",
         "002"},
        {501, " (x2.FNumber Like '%春%' OR x2.FName Like '%春%' )", "t1.FNumber", "t1.FNumber,t1.FName,t1.FDetail",
         "01"},
        {4, " FDetail=1 AND FName Like '%果%'", "FName", "", "01.001"},  // the name search: no alias at all
        {777, " (t1.FNumber Like '%%' OR x2.FName Like '%%')", "t1.FNumber", "", ""},  // a class without records
    };
    for (const auto& c : cases) {
        // A new object for each case, so no filter, sort or parameter is left from the one before.
        auto items = automation::CreateObject("ZarCorvGL.ItemSet");
        items->let("ItemClassID", c.itemClass);
        items->let("ListOptions", 0);
        items->let("Filter", c.filter);
        items->let("Sort", c.sort);
        // TopN is 50, well above the rows of any case, so it never cuts a result here.
        auto p = options({{"GetItemID", 1}, {"TopN", 50}});
        // An empty column text means the key is left out altogether, which is a different request
        // from sending it blank.
        if (!c.columns.empty()) p->setItem("SELECTEXT", Variant(c.columns));
        items->set("Parameters", Variant(automation::ObjectPtr(p)));
        items->call("Refresh");
        auto rs = items->get("Recordset");
        EXPECT_EQ(column(rs, "FNumber"), c.numbers) << c.itemClass << c.filter;
        // The class without records has no rows to read an id from, so the id is checked only
        // where numbers are expected.
        if (*c.numbers) {
            EXPECT_FALSE(column(rs, "FItemID").empty()) << c.filter;
        }
        // Only the first case asks for the classic columns and finds the apple, the one item with
        // FCustom1 filled in.
        if (c.columns == classic && std::string(c.numbers) == "01.001") {
            EXPECT_EQ(column(rs, "FModel"), "A1型");
            EXPECT_EQ(column(rs, "FCustom1"), "红富士");
        }
    }
}

TEST(ItemSet, DeletedRecordsTopNAndTheOlderListsRequest) {
    Shop shop(kLedger);
    auto items = automation::CreateObject("ZarCorvGL.ItemSet");
    items->let("ItemClassID", 4);
    items->let("ListOptions", 16);
    // FDetail=1 drops the group "01", so the three detail items remain, the deleted one included.
    items->let("Filter", " FDetail=1 ");
    items->call("Refresh");
    EXPECT_EQ(column(items->get("Recordset"), "FNumber"), "01.001,01.002,01.003") << "16 lists deleted items too";

    // The older list: its own column list, and the sort set after Refresh.
    items->let("ListOptions", 0);
    // The key is spelled "SelectExt" here and "SELECTEXT" above, and the numbers are 16-bit; both
    // forms must be accepted. The filter FDetail=1 is still in force from the first request.
    items->set("Parameters", Variant(automation::ObjectPtr(options(
                                 {{"GetDataType", int16_t{0}}, {"GetItemID", int16_t{1}}, {"SelectExt", " t1.* "}}))));
    items->let("Sort", "FNumber");
    items->call("Refresh");
    EXPECT_EQ(column(items->get("Recordset"), "FName"), "苹果,香蕉");

    // Replacing Parameters also drops the older column list, while the sort by FNumber stays. With
    // the filter emptied the group counts again, so the single row allowed by TopN is "01".
    items->set("Parameters", Variant(automation::ObjectPtr(options({{"TopN", 1}, {"Category", 1}}))));
    items->let("Filter", "");
    items->call("Refresh");
    EXPECT_EQ(column(items->get("Recordset"), "FNumber"), "01");
}

TEST(GLData, SetsOfAccountsAuxiliaryDataUnitsAndExplanations) {
    Shop shop(kLedger);
    auto data = automation::CreateObject("ZarCorvGLView.GLData");
    auto accounts = automation::objectOf(data->get("AccountSet")).get("Recordset");
    // Three accounts in the order 1001, 1002, 1002.01, which the helper codes stand for.
    EXPECT_EQ(column(accounts, "FHelperCode"), "KCXJ,YHCK,GSYH");
    EXPECT_EQ(column(accounts, "FIsBank"), "False,True,True");
    // The inserts for the two bank accounts give no FIsCash, and it must still read as False.
    EXPECT_EQ(column(accounts, "FIsCash"), "True,False,False");
    // Found by account number. 1002 has the sub-account 1002.01 and is stored with FDetail 0, so
    // it is no detail account.
    EXPECT_FALSE(automation::objectOf(data->call("GetAccount", "1002")).get("Detail").toBool());
    // Here the key is the account's id, 7, and not its number 1002.01.
    EXPECT_EQ(data->call("GetAccountFullName", 7).toString(), "银行存款-工商银行");

    auto set = automation::CreateObject("ZarCorvGL.SubMesSet");
    set->let("TypeID", 36);
    set->let("ListOptions", 0);
    set->let("Sort", "FID");
    // Leaves out 物业费, the one entry with FFixed set to 1.
    set->let("Filter", "FFixed=0");
    set->call("Refresh");
    auto entries = set->get("Recordset");
    // The table keeps the entry's number in FID; the recordset offers it as FNumber.
    EXPECT_EQ(column(entries, "FNumber"), "01,01.01");
    EXPECT_EQ(column(entries, "FDetail"), "False,True");
    // Asked through GLData there is no filter, so the fixed entry is listed too.
    EXPECT_EQ(column(automation::objectOf(data->call("SubMesSet", 36)).get("Recordset"), "FName"),
              "经营费用,房租,物业费");
    // The id is passed as missing, so the entry is found by its number "01" within type 36.
    EXPECT_EQ(automation::objectOf(data->call("GetSubMes", 36, Variant::missing(), "01")).get("Name").toString(),
              "经营费用");

    EXPECT_EQ(column(automation::objectOf(data->get("UnitGroupSet")).get("Recordset"), "FName"), "计件,重量");
    // Unit group 1 has coefficients 1 and 12. The condition on FConversation keeps only the first,
    // while the call without a condition counts both. The KG unit belongs to group 2 and is in
    // neither count.
    EXPECT_EQ(automation::objectOf(data->call("UnitSet", 1, "FConversation=1")).get("Count").toLong(), 1);
    EXPECT_EQ(automation::objectOf(data->call("UnitSet", 1)).get("Count").toLong(), 2);
    auto explanations = data->get("VchExpSet");
    // Row 2 was inserted before row 1, so this order comes from sorting and not from insertion.
    EXPECT_EQ(column(explanations, "FExplanation"), "提取现金,收到货款");

    // Number "02" is looked up within class 501, since the same numbers occur in other tables and
    // classes.
    EXPECT_EQ(automation::objectOf(data->call("GetItem", 501, Variant::missing(), "02")).get("Name").toString(),
              "店庆");
    EXPECT_TRUE(data->call("GetItem", 4, Variant::missing(), "01.003").isNothing()) << "a deleted item is no parent";
}

TEST(PriceManager, PricesOfAnItemByKeyAndTheUnitsOfItsGroup) {
    Shop shop(kLedger);
    // 3 January 2024, 9:30, lies inside the promotion in both date (1 to 7 January) and time of
    // day (8:00 to 22:00).
    vb::Clock::Scope clock(automation::makeDate(2024, 1, 3, 9, 30));
    auto prices = automation::CreateObject("ZarPriceMgr.Application");
    // The component takes its four arguments by reference, so each needs a named Variant that
    // lives through the call.
    auto lists = [&](int item, int unit, int branch, int promotion) {
        Variant i(item), u(unit), b(branch), p(promotion);
        return prices->call("GetItemPrice", automation::byRef(i), automation::byRef(u), automation::byRef(b),
                            automation::byRef(p));
    };
    // Unit 0 names no unit, and the prices of the item's base unit are answered. Branch 0 selects
    // the general retail row, 8.8, and the last argument 1 asks for the promotion price, 0.75.
    auto price = automation::objectOf(lists(11, 0, 0, 1)).get("Item", "Price");
    EXPECT_EQ(column(price, "FNumber"), "零售价,销售价,会员价,批发价,促销价");
    EXPECT_EQ(column(price, "FName"), "8.8,8.5,8,7.5,.75") << "no zero before the point";
    // Only the retail price differs by branch: 9.2 replaces 8.8, while the other three still come
    // from t_ItemPrice.
    EXPECT_EQ(column(automation::objectOf(lists(11, 0, 301, 0)).get("Item", "Price"), "FName"), "9.2,8.5,8,7.5")
        << "the branch's own retail price; no promotion unless asked for";
    // Unit 2 has no retail row, so 8.5 times 12 gives 102; its sale, member and trade prices are
    // its own 95, 90 and 85. No promotion is listed, though it was asked for, because the
    // promotion row is for unit 1.
    EXPECT_EQ(column(automation::objectOf(lists(11, 2, 0, 1)).get("Item", "Price"), "FName"), "102,95,90,85")
        << "a unit without a retail price: the item's sale price by the unit's coefficient";
    // "01" is the number of shop 301, the profile's own branch; shop 302 is not listed.
    EXPECT_EQ(column(automation::objectOf(lists(11, 0, 0, 0)).get("Item", "Branch"), "FNumber"), "01");
    // In the Unit list FName carries the sale price of each unit, not the unit's name: 8.5 for one
    // piece and 95 for the box.
    EXPECT_EQ(column(automation::objectOf(lists(11, 0, 0, 0)).get("Item", "Unit"), "FName"), "8.5,95");
    // An unknown item still answers a Price recordset and raises no error.
    EXPECT_EQ(column(automation::objectOf(lists(999, 0, 0, 0)).get("Item", "Price"), "FName"), "");

    // One day past the promotion's end date at the same time of day, so the date alone decides.
    vb::Clock::instance().setTime(automation::makeDate(2024, 1, 8, 9, 30));
    EXPECT_EQ(column(automation::objectOf(lists(11, 0, 0, 1)).get("Item", "Price"), "FNumber"),
              "零售价,销售价,会员价,批发价")
        << "the promotion ended";

    // An output argument: GetMyUnit fills it with the name of the item's base unit.
    Variant name;
    auto units = prices->call("GetMyUnit", "11", automation::byRef(name));
    EXPECT_EQ(column(automation::objectOf(units).get("Item", "Unit"), "FName"), "个,箱");
    EXPECT_EQ(name.toString(), "个");
    // A key that is no item still gives a Unit recordset, just without rows, so a caller needs no
    // special case.
    EXPECT_EQ(automation::objectOf(
                  automation::objectOf(prices->call("GetMyUnit", "x", automation::byRef(name))).get("Item", "Unit"))
                  .get("RecordCount")
                  .toLong(),
              0);
    // A whole number loses its decimals and the point along with them.
    EXPECT_EQ(host::priceText(12.0, 2), "12");
    // The zero before the point is dropped behind a minus sign as well.
    EXPECT_EQ(host::priceText(-0.25, 2), "-.25");
}
