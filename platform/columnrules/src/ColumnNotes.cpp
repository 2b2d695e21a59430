#include "columnrules/ColumnNotes.h"

#include <string>
#include <unordered_map>

#include "columnrules/ValueRule.h"

namespace columnrules {

namespace {

constexpr int kHundredths = 2;
constexpr double kMostItemPrice = 99999999.9999;

// Money and points: whole hundredths within the bound the arithmetic holds.
constexpr ColumnNote money(const char* table, const char* column, const char* caption) {
    return {table, column, caption, kHundredths, kMostAmount};
}
constexpr ColumnNote price(const char* table, const char* column, const char* caption) {
    return {table, column, caption, 4, kMostItemPrice};
}
constexpr ColumnNote field(const char* table, const char* column, const char* caption) {
    return {table, column, caption};
}
constexpr ColumnNote secret(const char* table, const char* column, const char* caption) {
    return {table, column, caption, -1, 0, true};
}
// A code column takes only the codes its table holds.
constexpr ColumnNote code(const char* table, const char* column, const char* caption, const char* codeTable,
                          const char* codeColumn) {
    return {table, column, caption, -1, 0, false, false, codeTable, codeColumn};
}

// What makes a record one a clerk may choose: not disabled (FDeleted 0 in
// the host's base data, Status '0' among the retail ones), of its kind.
constexpr RecordCondition kInUse{"FDeleted", "0"};
constexpr RecordCondition kNotForbidden{"FForbidden", "0"};
constexpr RecordCondition auxiliaryType(const char* type) { return {"FTypeID", type}; }

// A column naming a record chosen by the clerk: the record must be there and
// in use (`usable`) when the value is written. `none` is the value that names
// no record besides null, 0 and a blank text.
constexpr ColumnNote chosen(const char* table, const char* column, const char* caption, const char* refTable,
                            const char* key, RecordCondition usable = kInUse, RecordCondition also = {},
                            const char* none = nullptr) {
    return {table, column, caption, -1, 0, false, false, refTable, key, true, nullptr, {usable, also}, none};
}
// A column naming a record of either of two kinds (a bill's partner, a
// customer or a supplier), chosen.
constexpr ColumnNote chosenOfEither(const char* table, const char* column, const char* caption, const char* refTable,
                                    const char* alsoTable, const char* key) {
    return {table, column, caption, -1, 0, false, false, refTable, key, true, alsoTable, {kInUse}};
}
// A column whose value no two rows share (a blank text aside); `rowName`
// tells the rows apart where several hold one value.
constexpr ColumnNote distinct(const char* table, const char* column, const char* caption, const char* rowName) {
    ColumnNote note{table, column, caption};
    note.unique = true;
    note.rowName = rowName;
    return note;
}
// A column naming a record that is not chosen but carried (an item of a POS
// sale, a gift's item): the record must still be there, disabled or not.
constexpr ColumnNote carried(const char* table, const char* column, const char* caption, const char* refTable,
                             const char* key) {
    return {table, column, caption, -1, 0, false, false, refTable, key, true};
}

// The columns the windows, the imports and the settings write, by the
// caption of the box or the heading of the grid column that feeds each.
constexpr ColumnNote kNotes[] = {
    // Member cards.
    field("T_Pos_VipRecord", "FCardId", "会员卡号"),
    // A face number names one card: the desk finds a card by it.
    distinct("T_Pos_VipRecord", "FCardFlowno", "卡面卡号", "FCardId"),
    chosen("T_Pos_VipRecord", "FCardType", "卡类别", "T_Pos_VipType", "FTypeId", {}),
    chosen("T_Pos_VipRecord", "forderid", "业务员", "t_Emp", "FItemID"),
    chosen("T_Pos_VipRecord", "degree", "文化程度", "t_SubMessage", "FInterID", kInUse, auxiliaryType("23")),
    chosen("T_Pos_VipRecord", "nation", "民族", "t_SubMessage", "FInterID", kInUse, auxiliaryType("611")),
    chosen("T_Pos_VipRecord", "FSalaryLevel", "收入范围", "t_SubMessage", "FInterID", kInUse, auxiliaryType("616"),
           "0"),
    chosen("T_Pos_VipRecord", "FCustID", "匹配客户", "t_Organization", "FItemID"),
    field("T_Pos_VipRecord", "FVipName", "姓名"),
    field("T_Pos_VipRecord", "FVipStartDate", "有效期从"),
    field("T_Pos_VipRecord", "FVipEndDate", "有效期到"),
    field("T_Pos_VipRecord", "FCardStatus", "卡状态"),
    field("T_Pos_VipRecord", "FUseNum", "限用次数"),
    money("T_Pos_VipRecord", "FVipTax", "会费"),
    money("T_Pos_VipRecord", "FAccNum", "积分"),
    money("T_Pos_VipRecord", "FDecNum", "已用积分"),
    field("T_Pos_VipRecord", "FOperDate", "入会日期"),
    secret("T_Pos_VipRecord", "password", "密码"),
    field("T_Pos_VipRecord", "FVipSex", "性别"),
    field("T_Pos_VipRecord", "birthday", "出生日期"),
    field("T_Pos_VipRecord", "marriage", "婚姻状况"),
    field("T_Pos_VipRecord", "mobile", "手机"),
    field("T_Pos_VipRecord", "FVipTel", "固定电话"),
    field("T_Pos_VipRecord", "company", "工作单位"),
    field("T_Pos_VipRecord", "FVipEmail", "电子邮件"),
    field("T_Pos_VipRecord", "FSocialId", "证件号"),
    field("T_Pos_VipRecord", "FVipAdd", "联系地址"),
    field("T_Pos_VipRecord", "FVipZip", "邮政编码"),
    field("T_Pos_VipRecord", "favor", "爱好"),
    field("T_Pos_VipRecord", "memo", "备注"),
    // Card types and their rules.
    field("T_Pos_VipType", "FTypeId", "编码"),
    field("T_Pos_VipType", "type_name", "名称"),
    field("T_Pos_VipType", "FLimiteCount", "限用次数"),
    field("T_Pos_VipType", "discount", "折扣率(%)"),
    field("T_Pos_VipTypeDisc", "discount", "折扣率(%)"),
    chosen("T_Pos_VipTypeDisc", "item_cls", "商品类别", "t_Item", "FItemID", kInUse, {}, "-1"),
    chosen("T_Pos_VipSet", "item_cls", "商品类别", "t_Item", "FItemID", kInUse, {}, "-1"),
    field("T_Pos_VipDiscount", "FAccDisc", "折扣率(%)"),
    field("T_Pos_VipDiscount", "FAccNumMin", "消费下限"),
    field("T_Pos_VipDiscount", "FAccNum", "消费上限"),
    field("T_Pos_VipSet", "FVipAmt", "金额"),
    field("T_Pos_VipSet", "FVipNum", "对应积分"),
    field("T_Pos_VipPointToAmt", "FAccNum", "分值"),
    field("T_Pos_VipPointToAmt", "saving_amt", "返利金额"),
    field("T_Pos_VipPointToAmt", "FZhRate", "返利比例"),
    field("T_Pos_VipPointToAmt", "memo", "备注"),
    // Points, gifts and stored value.
    chosen("T_Pos_VipGift", "FItemID", "礼品编码", "t_ICItem", "FItemID"),
    chosen("T_Pos_VipGift", "FCardType", "会员类别", "T_Pos_VipType", "FTypeId", {}, {}, "All"),
    chosen("T_Pos_VipGift", "FBranchID", "对应仓库", "t_Stock", "FItemID"),
    field("T_Pos_VipGift", "FItemNum", "数量"),
    money("T_Pos_VipGift", "FVipNum", "对应积分"),
    field("T_Pos_VipGift", "FBeginDate", "有效期始"),
    field("T_Pos_VipGift", "FEndDate", "有效期至"),
    money("T_Pos_VipGiftList", "FVipNum", "积分"),
    carried("T_Pos_VipGiftList", "Fitemid", "礼品编码", "t_ICItem", "FItemID"),
    money("T_Pos_VipGiftList", "FVipPlusAmt", "金额"),
    field("T_Pos_VipGiftList", "memo", "备注"),
    money("T_Pos_AddMoneyList", "FPlusAmt", "充值金额"),
    money("T_Pos_AddMoneyList", "FPlusRealAmt", "实付金额"),
    money("T_Pos_AddMoneyList", "FOldAmt", "原金额"),
    money("T_Pos_AddMoneyList", "FResidualAmt", "余额"),
    field("T_Pos_AddMoneyList", "other1", "备注"),
    field("T_Pos_VipPointClear", "FClearDesc", "清零说明"),
    field("T_Pos_VipPointClear", "memo", "备注"),
    // Settings.
    field("t_SystemProfile", "FValue", "设置值"),
    field("t_ad_SystemProfile", "FValue", "参数值"),
    field("t_ad_SystemProfile", "FKey", "参数键"),
    field("t_ad_SystemProfile", "FCategory", "参数类别"),
    // A user's settings and the table of internal numbers, as the tools window's boxes name them.
    field("t_HostUserProfile", "FSection", "节"),
    field("t_HostUserProfile", "FKey", "键"),
    field("t_HostUserProfile", "FValue", "值"),
    field("ICMaxNum", "FTableName", "表名"),
    field("t_ad_Company", "FNumber", "公司代码"),
    field("t_ad_Company", "FName", "公司名称"),
    secret("t_ad_Company", "FPassWord", "公司密码"),
    field("t_ad_xwaccount_gl", "FAcctNumber", "账套代码"),
    field("t_ad_xwaccount_gl", "FAcctName", "账套名称"),
    field("t_ad_xwaccount_gl", "FDBName", "账套数据库"),
    field("t_ad_xwaccount_gl", "FVersion", "账套版本"),
    code("t_ad_xwaccount_gl", "FDBType", "数据库类型", "t_ad_dbtype", "FTypeID"),
    // Retail base data.
    field("T_Pos_RegPos", "PosID", "机号"),
    // No two terminals share a name or an address.
    distinct("T_Pos_RegPos", "HostName", "名称", "PosID"),
    distinct("T_Pos_RegPos", "HostIP", "IP地址", "PosID"),
    field("T_Pos_RegPos", "POSDesc", "网卡MAC地址"),
    chosen("T_Pos_RegPos", "Fbranchid", "分店", "t_Stock", "FItemID"),
    field("T_Pos_Function", "FFuncUdname", "显示名称"),
    field("T_Pos_Function", "FPosKey", "默认键"),
    field("T_Pos_Function", "Memo", "备注"),
    field("T_Pos_cashier", "FCashierNo", "编码"),
    distinct("T_Pos_cashier", "FCashierName", "姓名", "FCashierNo"),
    secret("T_Pos_cashier", "FCashierPw", "密码"),
    field("T_Pos_cashier", "FDiscountRate", "折扣"),
    chosen("T_Pos_cashier", "FBranchID", "分店", "t_Stock", "FItemID", kInUse, {}, "-1"),
    field("T_Pos_ShopMan", "FSaleId", "编码"),
    distinct("T_Pos_ShopMan", "FSaleName", "名称", "FSaleId"),
    field("T_Pos_ShopMan", "Memo", "备注"),
    // A counter is found by its code (the POS sales name it so).
    distinct("T_Pos_Counter", "FNumber", "编码", "FName"),
    field("T_Pos_Counter", "FName", "名称"),
    field("T_Pos_Counter", "FArea", "面积"),
    field("T_Pos_Counter", "FStation", "位置"),
    field("T_Pos_Counter", "FNote", "备注"),
    chosen("T_Pos_Counter", "FSupID", "承租人", "t_Supplier", "FItemID"),
    distinct("T_Pos_CounterFeeInfo", "FNumber", "编码", "FName"),
    distinct("T_Pos_CounterFeeInfo", "FName", "名称", "FNumber"),
    field("T_Pos_CounterFeeInfo", "FDefaultAmt", "默认金额"),
    field("T_Pos_CounterFeeInfo", "FNote", "备注"),
    chosen("T_Pos_CounterFeeInfo", "FCostAcctID", "会计科目", "t_Account", "FAccountID"),
    chosen("T_Pos_CounterFeeInfo", "FIncomAcctID", "会计科目", "t_Account", "FAccountID"),
    chosen("T_Pos_CounterFeeInfo", "FCurrencyID", "币别", "t_Currency", "FCurrencyID"),
    field("T_Pos_PaymentType", "FPayWay", "编码"),
    field("T_Pos_PaymentType", "FPayName", "名称"),
    field("T_Pos_PaymentType", "Rate", "汇率"),
    field("T_Pos_PaymentType", "FDefaultAmt", "默认金额"),
    field("T_Pos_PaymentType", "FPayMemo", "备注"),
    chosen("T_Pos_PaymentType", "FCostAcctID", "结算方式", "t_Settle", "FItemID"),
    chosen("T_Pos_PaymentType", "FCurrencyID", "币别", "t_Currency", "FCurrencyID"),
    chosen("T_Pos_PaymentType", "FIncomAcctID", "对应会计科目", "t_Account", "FAccountID"),
    field("T_Branch_Group_Info", "FGroupID", "店组号"),
    field("T_Branch_Group_Info", "FGroupName", "店组名"),
    field("T_Branch_Group_Info", "FNote", "备注"),
    chosen("T_Branch_Group_Info", "FBranchID", "下辖分店", "t_Stock", "FItemID"),
    field("t_LS_Shift", "FNumber", "编码"),
    field("t_LS_Shift", "FName", "名称"),
    field("t_LS_Shift", "FBeginTime", "开始时间"),
    field("t_LS_Shift", "FEndTime", "结束时间"),
    // Item prices.
    carried("t_ItemPrice", "FItemID", "物料", "t_ICItem", "FItemID"),
    carried("t_ItemPrice", "FUnitID", "计量单位", "t_MeasureUnit", "FMeasureUnitID"),
    field("t_ItemPrice", "FBarCode", "条形码"),
    price("t_ItemPrice", "FSalePrice", "零售价"),
    price("t_ItemPrice", "FVipPrice", "会员价"),
    chosen("t_Ls_ItemPrice", "FBranchShop", "分店", "t_Stock", "FItemID"),
    carried("t_Ls_ItemPrice", "FItemID", "物料", "t_ICItem", "FItemID"),
    carried("t_Ls_ItemPrice", "FUnitID", "计量单位", "t_MeasureUnit", "FMeasureUnitID"),
    price("t_Ls_ItemPrice", "FRetailPrice", "零售价"),
    price("t_Ls_ItemPrice", "FRPPrice", "会员价"),
    field("t_Ls_ItemPrice", "FRPBeginDate", "开始日期"),
    field("t_Ls_ItemPrice", "FRPEndDate", "结束日期"),
    field("t_Ls_ItemPrice", "FRPBeginTime", "开始时间"),
    field("t_Ls_ItemPrice", "FRPEndTime", "结束时间"),
    // The bills the runs make from POS sales and gift redemptions: the
    // partner, department, clerk, sale type and biller chosen for the run;
    // the items, units and warehouses the sales carry. A stock bill's clerk
    // is no reference: a gift bill names the account set's super user there.
    chosenOfEither("ICStockBill", "FSupplyID", "客户", "t_Organization", "t_Supplier", "FItemID"),
    chosen("ICStockBill", "FDeptID", "销售部门", "t_Department", "FItemID"),
    chosen("ICStockBill", "FSaleStyle", "销售方式", "t_SubMessage", "FInterID", kInUse, auxiliaryType("101")),
    chosen("ICStockBill", "FBillerID", "制单人", "t_User", "FUserID", kNotForbidden),
    carried("ICStockBillEntry", "FItemID", "物料", "t_ICItem", "FItemID"),
    carried("ICStockBillEntry", "FUnitID", "计量单位", "t_MeasureUnit", "FMeasureUnitID"),
    carried("ICStockBillEntry", "FDCStockID", "仓库", "t_Stock", "FItemID"),
    carried("ICStockBillEntry", "FAuxPropID", "辅助属性", "t_AuxItem", "FItemID"),
    chosen("ICSale", "FCustID", "客户", "t_Organization", "FItemID"),
    chosen("ICSale", "FDeptID", "销售部门", "t_Department", "FItemID"),
    chosen("ICSale", "FEmpID", "业务员", "t_Emp", "FItemID"),
    chosen("ICSale", "FBillerID", "制单人", "t_User", "FUserID", kNotForbidden),
    carried("ICSaleEntry", "FItemID", "物料", "t_ICItem", "FItemID"),
    carried("ICSaleEntry", "FUnitID", "计量单位", "t_MeasureUnit", "FMeasureUnitID"),
    carried("ICSaleEntry", "FAuxPropID", "辅助属性", "t_AuxItem", "FItemID"),
};

std::string keyOf(std::string_view table, std::string_view column) {
    std::string key;
    key.reserve(table.size() + column.size() + 1);
    for (char c : table) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    key += '.';
    for (char c : column) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return key;
}

}  // namespace

std::span<const ColumnNote> columnNotes() { return kNotes; }

std::string uniqueIndexName(const ColumnNote& note) { return std::string("UX_") + note.table + "_" + note.column; }

const ColumnNote* columnNote(std::string_view table, std::string_view column) {
    static const auto notes = [] {
        std::unordered_map<std::string, const ColumnNote*> byKey;
        for (const ColumnNote& note : kNotes) byKey.emplace(keyOf(note.table, note.column), &note);
        return byKey;
    }();
    const auto it = notes.find(keyOf(table, column));
    return it == notes.end() ? nullptr : it->second;
}

}  // namespace columnrules
