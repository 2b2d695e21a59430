/*
 * Writes the base data of a demo shop: units, partners, accounts, branches with their terminals,
 * cashiers and counters, items with prices, sales clerks, shifts and opening stock. The fixed
 * tables at the top are combined with the options to reach the wanted number of branches and
 * items. Rows refer to each other by literal ids, so an id changed in one method must be changed
 * where another uses it. Besides the database rows, the methods fill branches_, items_, employees_
 * and salesclerks_, and the opening stock is built from the first two, which is why it comes last.
 */
#include "DemoCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>
#include "DemoNumbers.h"

#include "DemoLedger.h"
#include "RowWriter.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"

namespace schema {
namespace {

using sqldb::Value;

// The width is a minimum: 7 becomes 07, while 100 keeps its three digits.
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Like twoDigits for any width; a number that is already longer is returned uncut.
std::string padded(int n, int width) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// EAN-13 barcode of a Chinese ("69") maker: 12 digits and the check digit.
std::string barcodeFor(int itemId) {
    // Item 10001 gives 691230010001. The digits at even positions add up to 10 and those at odd
    // positions to 13, which counts three times, so the sum is 49 and the check digit 1. The outer
    // remainder turns a 10 into 0 when the sum is a multiple of ten.
    std::string digits = "69" + padded(1230000000 + itemId, 10);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (digits[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 1 : 3);
    digits += static_cast<char>('0' + (10 - sum % 10) % 10);
    return digits;
}

// A template from which writeItems makes several items, one per brand and series.
struct Product {
    int category;  // index into kCategories
    const char* name;
    const char* spec;
    int unitId;  // base unit (t_MeasureUnit)
    int unitGroup;
    double price;
    // Weighed goods get three quantity decimals in t_ICItem, the others none.
    bool weighed;
    // Items with a shelf life carry a period of 30, and their opening stock has a production date.
    bool shelfLife;
};

struct Category {
    const char* number;
    const char* name;
};

// The order fixes the ids: writeItems numbers these from 1, and items refer to their parent as
// index plus 1. A new category belongs at the end.
const Category kCategories[] = {{"01", "食品"}, {"02", "饮料"}, {"03", "日用品"}, {"04", "生鲜"}, {"05", "烟酒"}};

// The unit and group of each product must match a row in writeUnits, and the unit is the base one
// of its group, so prices are per base unit. The order counts too, since writeItems and
// writeOpeningStock both find a product from an item's position.
const Product kProducts[] = {
    {0, "苏打饼干", "400g", 8, 5, 9.8, false, false},  {0, "红烧牛肉面", "五连包", 8, 5, 12.5, false, false},
    {0, "黑巧克力", "100g", 6, 4, 15.9, false, false}, {0, "原味薯片", "70g", 8, 5, 6.5, false, false},
    {0, "火腿肠", "10支装", 8, 5, 13.8, false, false}, {0, "五香瓜子", "250g", 8, 5, 7.9, false, false},
    {1, "矿泉水", "550ml", 3, 2, 2.0, false, false},   {1, "可乐", "330ml", 3, 2, 3.5, false, false},
    {1, "橙汁", "1L", 3, 2, 9.9, false, false},        {1, "纯牛奶", "250ml*12", 6, 4, 49.0, false, true},
    {1, "绿茶", "500ml", 3, 2, 3.0, false, false},     {1, "啤酒", "500ml", 3, 2, 4.5, false, false},
    {2, "洗发水", "400ml", 3, 2, 32.9, false, false},  {2, "牙膏", "120g", 1, 1, 11.5, false, false},
    {2, "抽纸", "3包装", 8, 5, 14.9, false, false},    {2, "洗衣液", "2kg", 3, 2, 39.9, false, false},
    {2, "香皂", "125g", 1, 1, 5.5, false, false},      {2, "垃圾袋", "50只", 8, 5, 8.8, false, false},
    {3, "富士苹果", "散装", 5, 3, 8.98, true, false},  {3, "香蕉", "散装", 5, 3, 5.98, true, false},
    {3, "鲜鸡蛋", "30枚", 6, 4, 24.8, false, true},    {3, "东北大米", "5kg", 8, 5, 39.9, false, false},
    {3, "西红柿", "散装", 5, 3, 6.58, true, false},    {3, "五花肉", "散装", 5, 3, 29.8, true, false},
    {4, "香烟", "20支", 6, 4, 25.0, false, false},     {4, "白酒", "500ml", 3, 2, 128.0, false, false},
    {4, "黄酒", "500ml", 3, 2, 18.0, false, false},    {4, "红葡萄酒", "750ml", 3, 2, 88.0, false, false},
};

// The empty first brand leaves the first round of items with the plain product name.
const char* const kBrands[] = {"", "优选", "金牌", "家乐", "新鲜汇", "百味", "惠民", "乐享", "臻品", "好邻居"};
// Holds eight names, the limit that writeBranches checks before it indexes.
const char* const kBranchNames[] = {"旗舰店", "社区店", "车站店", "大学城店", "滨江店", "开发区店", "新城店", "古镇店"};
// Holds sixteen names; callers that compute an index take it modulo 16, so a change in length must
// reach them too.
const char* const kPeopleNames[] = {"王芳", "李强", "张伟", "刘洋", "陈静", "杨磊", "赵敏", "黄涛",
                                    "周婷", "吴刚", "徐丽", "孙浩", "马超", "朱琳", "胡军", "郭燕"};

// The clock's date, not the lastDay option; it is used for the registration date of terminals.
std::string today() { return sqldb::formatDateTime(sqldb::now()); }

}  // namespace

DemoCatalog::DemoCatalog(sqldb::DbConnection& db, const DemoShopOptions& options, DemoRandom& random)
    : db_(db), options_(options), random_(random) {}

// The category ids written to t_Item run from 1 to this count.
int DemoCatalog::categoryCount() const { return static_cast<int>(std::size(kCategories)); }

void DemoCatalog::write() {
    writeUnits();
    writePartners();
    writeAccountsAndSettlements();
    writeBranches();
    writeItems();
    writeRetailBaseData();
    // Run any earlier, this would find branches_ or items_ empty and write no stock.
    writeOpeningStock();
}

void DemoCatalog::writeUnits() {
    RowWriter units(db_, "t_MeasureUnit",
                    {"FMeasureUnitID", "FItemID", "FUnitGroupID", "FNumber", "FName", "FCoefficient", "FStandard"});
    struct Unit {
        int id, group;
        const char* name;
        double coefficient;
        int standard;
    };
    // Each group has one base unit with coefficient 1 and standard 1. The other units count in it:
    // unit 2 is 12 of unit 1, unit 4 is 24 of unit 3, and unit 7 is 10 of unit 6.
    const Unit list[] = {{1, 1, "个", 1, 1},   {2, 1, "箱", 12, 0}, {3, 2, "瓶", 1, 1},  {4, 2, "件", 24, 0},
                         {5, 3, "千克", 1, 1}, {6, 4, "盒", 1, 1},  {7, 4, "条", 10, 0}, {8, 5, "包", 1, 1}};
    for (const auto& unit : list) {
        units.insert({unit.id, unit.id, unit.group, twoDigits(unit.id), unit.name, unit.coefficient, unit.standard});
    }
}

void DemoCatalog::writePartners() {
    RowWriter customers(db_, "t_Organization", {"FItemID", "FNumber", "FName", "FAddress", "FPhone"});
    customers.insert({101, "001", "零售客户", "", ""});
    customers.insert({102, "002", "阳光商贸有限公司", "解放路88号", "0571-88001234"});
    customers.insert({103, "003", "城南小区物业", "城南路12号", "0571-86005678"});

    // Items are assigned to 201 to 203 only; 204 and 205, the two marked D, are the lessees of the
    // counters made in writeBranches.
    RowWriter suppliers(db_, "t_Supplier", {"FItemID", "FNumber", "FName", "Fsaleway", "FAddress", "FPhone"});
    suppliers.insert({201, "001", "华联食品批发", "", "食品城3号", "0571-81110001"});
    suppliers.insert({202, "002", "清泉饮料公司", "", "工业园9号", "0571-81110002"});
    suppliers.insert({203, "003", "洁美日化", "", "日化路5号", "0571-81110003"});
    suppliers.insert({204, "004", "鲜果园(联营)", "D", "果品市场A区", "0571-81110004"});
    suppliers.insert({205, "005", "金鑫珠宝(联营)", "D", "商贸大厦1楼", "0571-81110005"});

    RowWriter departments(db_, "t_Department", {"FItemID", "FNumber", "FName"});
    departments.insert({301, "01", "门店销售部"});
    departments.insert({302, "02", "采购部"});
    departments.insert({303, "03", "财务部"});

    RowWriter employees(db_, "t_Emp", {"FItemID", "FNumber", "FName", "FDepartmentID"});
    for (int i = 0; i < 5; ++i) {
        // The first three go to department 301 and the other two to 302. The same id is kept in
        // employees_, so both lines must use one formula.
        employees.insert({401 + i, padded(i + 1, 3), kPeopleNames[i], i < 3 ? 301 : 302});
        employees_.push_back(401 + i);
    }
}

void DemoCatalog::writeAccountsAndSettlements() {
    DemoLedger(db_).write();  // the chart of accounts the payment types below refer to

    RowWriter settlements(db_, "t_Settle", {"FItemID", "FNumber", "FName"});
    settlements.insert({1, "01", "现金"});
    settlements.insert({2, "02", "银行转账"});
    settlements.insert({3, "03", "支票"});
    settlements.insert({4, "04", "刷卡"});
    // The payment types name the settlements: they are written first.
    settlements.flush();

    // Pairs of settlement id and payment way; several ways share settlement 1.
    const std::pair<int, const char*> ways[] = {{1, "RMB"}, {3, "CHQ"}, {4, "CRD"}, {1, "HKD"}, {1, "USD"}};
    // These are updates, so they take effect only on payment types that already have a row. The
    // two income types further down are new and are inserted instead.
    for (const auto& [settlement, way] : ways)
        db_.execute("update T_Pos_PaymentType set FCostAcctID = ?, FIncomAcctID = 3 where FPayWay = ?",
                    std::vector<Value>{settlement, way});
    RowWriter income(db_, "T_Pos_PaymentType",
                     {"FPayWay", "FPayFlag", "FPayName", "Rate", "FDefaultAmt", "FCurrencyID", "Is_Usesr",
                      "FIncomAcctID", "FCostAcctID", "FPayMemo"});
    income.insert({"DEP", "1", "押金收入", 1.0, 0.0, 1, "0", 6, 0, "会员卡押金"});
    income.insert({"OTH", "1", "其他收入", 1.0, 0.0, 1, "0", 4, 0, "废品回收等"});

    RowWriter fees(
        db_, "T_Pos_CounterFeeInfo",
        {"FItemID", "FNumber", "FName", "FDefaultAmt", "FCurrencyID", "FIncomAcctID", "FCostAcctID", "FNote"});
    fees.insert({1, "001", "场地租金", 3000.0, 1, 4, 5, "按月收取"});
    fees.insert({2, "002", "水电费", 500.0, 1, 4, 5, "按月收取"});
    fees.insert({3, "003", "管理费", 800.0, 1, 4, 5, ""});
}

void DemoCatalog::writeBranches() {
    RowWriter stocks(db_, "t_Stock",
                     {"FItemID", "FNumber", "FName", "FParentID", "FTypeID", "FProperty", "FTradetype", "FBranchman",
                      "FBranchtel", "FAddress"});
    RowWriter terminals(db_, "T_Pos_RegPos",
                        {"PosID", "HostName", "HostIP", "POSDesc", "Fbranchid", "FRegeditFlag", "FRegDate", "Memo"});
    RowWriter cashiers(db_, "T_Pos_cashier",
                       {"FCashierNo", "FCashierName", "FCashierPw", "FBranchID", "FBranchNo", "FDiscountRate", "Status",
                        "FCashierGrant"});
    RowWriter counters(db_, "T_Pos_Counter",
                       {"FItemID", "FNumber", "FName", "FDeleted", "FArea", "FStation", "FNote", "FSupID"});
    RowWriter groups(db_, "T_Branch_Group_Info",
                     {"FItemID", "FGroupID", "FBranchID", "FBranchNo", "FGroupName", "FNote", "FDeleted", "FComFlag"});
    const std::string grants(31, '1');
    // Runs on across branches, since the counter ids must be unique in the whole table.
    int counterId = 1;
    for (int b = 1; b <= options_.branches; ++b) {
        Branch branch;
        // Shops take ids from 11 and their warehouses from 1001 in the same table, so the two
        // ranges stay apart up to 990 branches.
        branch.stockId = 10 + b;
        branch.number = twoDigits(b);
        // The ninth branch and those after it are named by number, because the list of names ends
        // at eight.
        std::string name = b <= 8 ? kBranchNames[b - 1] : "第" + std::to_string(b) + "分店";
        stocks.insert({branch.stockId, branch.number, name, 0, 500, 1, 1, kPeopleNames[(b * 3) % 16],
                       "0571-8700" + padded(b, 4), "人民路" + std::to_string(b * 17) + "号"});
        branch.warehouseId = 1000 + b;
        // The warehouse is a child of its shop: it has the shop's id as parent and the shop's
        // number with .01 added, such as 02.01 for branch 02.
        stocks.insert(
            {branch.warehouseId, branch.number + ".01", name + "仓库", branch.stockId, 500, 0, 0, "", "", ""});
        for (int t = 0; t < 2; ++t) {
            // Terminal numbers run through all branches, two to each: branch 1 has 01 and 02,
            // branch 2 has 03 and 04.
            std::string posId = twoDigits((b - 1) * 2 + t + 1);
            branch.terminals.push_back(posId);
            terminals.insert({posId, "POS-" + posId, "192.168." + std::to_string(b) + "." + std::to_string(11 + t),
                              "00-1A-2B-3C-" + twoDigits(b) + "-" + twoDigits(t + 1), branch.stockId, 1, today(), ""});
            // Cashier numbers start again in each branch and are unique through the branch prefix:
            // branch 2 has 0201 and 0202.
            std::string cashierNo = branch.number + twoDigits(t + 1);
            branch.cashiers.push_back(cashierNo);
            // The lower bound keeps the password at six digits, with no leading zero to lose.
            cashiers.insert({cashierNo, kPeopleNames[(b * 2 + t) % 16], std::to_string(random_.between(100000, 999999)),
                             branch.stockId, branch.number, 0.8, "0", grants});
        }
        const std::pair<const char*, int> counterKinds[] = {{"水果专柜", 204}, {"珠宝专柜", 205}};
        for (const auto& [counterName, lessee] : counterKinds) {
            // Built before the insert below advances counterId, so number and id belong together:
            // the first counter of branch 2 has id 3 and number 0203. The remainder keeps the
            // suffix at two digits.
            std::string number = branch.number + twoDigits(counterId % 100);
            branch.counters.push_back(number);
            counters.insert({counterId++, number, counterName, "0", 30.0 + b, "一楼", "", lessee});
        }
        // One row per branch, all with the same group id and number, so together they form a
        // single group of all shops.
        groups.insert({2, "002", branch.stockId, branch.number, "连锁门店", "全部直营门店", 0, "0"});
        // Added only now, because the list takes a copy and the terminals, cashiers and counters
        // had to be filled in first.
        branches_.push_back(branch);
    }
}

void DemoCatalog::writeItems() {
    RowWriter tree(db_, "t_Item", {"FItemID", "FItemClassID", "FNumber", "FName", "FParentID", "FLevel", "FDetail"});
    RowWriter icItems(
        db_, "t_ICItem",
        {"FItemID", "FNumber", "FName", "FModel", "FHelpCode", "FParentID", "FUnitGroupID", "FUnitID", "FQtyDecimal",
         "FISKFPeriod", "FKFPeriod", "FSalePrice", "FOrderPrice", "FBrand", "FSupplierID"});
    RowWriter prices(db_, "t_ItemPrice", {"FItemID", "FUnitID", "FBarCode", "FSalePrice", "FVipPrice", "FTradePrice"});
    RowWriter retailPrices(db_, "t_Ls_ItemPrice",
                           {"FBranchShop", "FItemID", "FUnitID", "FRetailPrice", "FRPPrice", "FRPBeginDate",
                            "FRPEndDate", "FRPBeginTime", "FRPEndTime"});
    int categoryId = 1;
    for (const auto& category : kCategories) {
        // Categories are level 1 without a parent and not marked as detail; the items below are
        // level 2 under them.
        tree.insert({categoryId++, 4, category.number, category.name, 0, 1, 0});
    }
    const int productCount = static_cast<int>(std::size(kProducts));
    const int brandCount = static_cast<int>(std::size(kBrands));
    sqldb::DateTime last = options_.lastDay.value_or(sqldb::now());
    // Six days back, so that the promotion covers seven days with the last day counted.
    sqldb::DateTime promotionStart = sqldb::fromDayNumber(sqldb::dayNumber(last.year, last.month, last.day) - 6);
    for (int i = 0; i < options_.items; ++i) {
        // Goes through the products first, then the brands, then the series. With 28 products and
        // 10 brands, item 30 is product 2 of brand 1, and item 280 is product 0 of brand 0 again,
        // in series 1.
        const Product& product = kProducts[i % productCount];
        int variant = (i / productCount) % brandCount;
        int series = i / (productCount * brandCount);
        std::string name = std::string(kBrands[variant]) + product.name;
        // Names would repeat from the second series on, so a number is added, starting with 2 for
        // series 1.
        if (series > 0) name += std::to_string(series + 1) + "号";
        Item item;
        // Starts far above the category ids because both kinds of row share t_Item.
        item.itemId = 10001 + i;
        item.unitId = product.unitId;
        // Each brand step adds 5% to the base price: a product at 2.0 costs 2.90 with the last
        // brand, and its cost price is 72% of that, 2.09.
        item.price = round2(product.price * (1.0 + 0.05 * variant));
        item.costPrice = round2(item.price * 0.72);
        item.weighed = product.weighed;
        item.barcode = barcodeFor(item.itemId);
        std::string number = std::string(kCategories[product.category].number) + "." + padded(i + 1, 5);
        tree.insert({item.itemId, 4, number, name, product.category + 1, 2, 1});
        // The item number doubles as help code. The supplier follows from the category: categories
        // 0 and 3 get 201, 1 and 4 get 202, and 2 gets 203.
        icItems.insert({item.itemId, number, name, product.spec, number, product.category + 1, product.unitGroup,
                        product.unitId, product.weighed ? 3 : 0, product.shelfLife ? 1 : 0, product.shelfLife ? 30 : 0,
                        item.price, item.costPrice, kBrands[variant], 201 + product.category % 3});
        // The member price is 95% and the trade price 90% of the sale price.
        prices.insert(
            {item.itemId, item.unitId, item.barcode, item.price, round2(item.price * 0.95), round2(item.price * 0.9)});
        // One item in ten, beginning with the fourth, has a promotion at 85% of its price; the
        // rest keep the promotion columns null.
        if (i % 10 == 3) {
            retailPrices.insert({0, item.itemId, item.unitId, item.price, round2(item.price * 0.85),
                                 sqldb::formatDateTime(promotionStart), sqldb::formatDateTime(last), "08:00", "22:00"});
        } else {
            retailPrices.insert({0, item.itemId, item.unitId, item.price, Value(), Value(), Value(), Value(), Value()});
        }
        items_.push_back(item);
    }
}

void DemoCatalog::writeRetailBaseData() {
    RowWriter clerks(db_, "T_Pos_ShopMan", {"FSaleId", "FSaleName", "Status", "Memo"});
    for (int i = 1; i <= 6; ++i) {
        // The ids are text with leading zeros, 0001 to 0006, and are kept in that form in
        // salesclerks_.
        std::string id = padded(i, 4);
        salesclerks_.push_back(id);
        clerks.insert({id, kPeopleNames[(i + 7) % 16], "0", ""});
    }
    RowWriter shifts(db_, "t_LS_Shift", {"FItemID", "FNumber", "FName", "FBeginTime", "FEndTime"});
    shifts.insert({1, "01", "早班", "08:00", "14:00"});
    shifts.insert({2, "02", "中班", "14:00", "20:00"});
    // This shift ends after midnight, so its end time is earlier than its begin time.
    shifts.insert({3, "03", "晚班", "20:00", "02:00"});
}

void DemoCatalog::writeOpeningStock() {
    RowWriter stock(db_, "ICInventory",
                    {"FBrNo", "FItemID", "FStockID", "FAuxPropID", "FStockPlaceID", "FBatchNo", "FKFDate", "FKFPeriod",
                     "FQty", "FBal", "FQtyLock", "FSecQty"});
    // Enough stock for the whole period of sales, so that converting them
    // into stock bills finds no shortage.
    double perItem = 40.0 + 3.0 * options_.saleRows / std::max(1, options_.items * options_.branches);
    sqldb::DateTime last = options_.lastDay.value_or(sqldb::now());
    // Dated five days before the sales period reaches back: with 30 days of sales it is 35 days
    // before the last day. Only the first ten characters are kept, the date without the time.
    std::string produced =
        sqldb::formatDateTime(
            sqldb::fromDayNumber(sqldb::dayNumber(last.year, last.month, last.day) - options_.days - 5))
            .substr(0, 10);
    // Stock is booked to the shops themselves; their warehouses start without any.
    for (const auto& branch : branches_) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const auto& item = items_[i];
            // Finds the product by the same remainder as writeItems, which holds only while items_
            // keeps the order in which it was filled.
            const Product& product = kProducts[i % std::size(kProducts)];
            // Rounded up to whole units, for weighed goods too. With 3000 sale rows, 100 items and
            // 3 branches, perItem is 40 plus 9000 / 300, so 70 of each item in each shop.
            double qty = std::ceil(perItem);
            stock.insert({"0", item.itemId, branch.stockId, 0, 0, "", product.shelfLife ? Value(produced) : Value(""),
                          product.shelfLife ? 30 : 0, qty, round2(qty * item.costPrice), 0.0, 0.0});
        }
    }
}

}  // namespace schema
