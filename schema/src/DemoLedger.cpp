/*
 * Fills the ledger lookup tables from constant lists, one table after another, each through its
 * own RowWriter. Ids are fixed in the lists or follow from the position in them, and parent rows
 * are referred to by those same ids. None of the steps reads what another has written, so their
 * order is free. A second run would insert the same ids again.
 */
#include "DemoLedger.h"

#include "RowWriter.h"

namespace schema {

void DemoLedger::write() {
    writeAccounts();
    writeUnitGroups();
    writeSubMessages();
    writeExplanations();
    writeClassRecords();
}

void DemoLedger::writeAccounts() {
    RowWriter accounts(db_, "t_Account",
                       {"FAccountID", "FNumber", "FName", "FFullName", "FHelperCode", "FParentID", "FLevel", "FDetail",
                        "FIsBank", "FIsCash"});
    // A parent of 0 marks a top-level account, and detail is 1 only for accounts that have no
    // children in the chart.
    struct Account {
        int id;
        const char* number;
        const char* name;
        const char* fullName;
        const char* helperCode;
        int parent;
        int detail;
        int bank;
        int cash;
    };
    // Ids do not follow the account numbers, because 1 to 6 are taken by accounts referred to
    // elsewhere; 16 is the next free one. Parents stand before their children. Giving an account
    // its first child means setting its detail to 0, and the child's full name repeats the
    // parent's, joined by a hyphen.
    const Account chart[] = {
        {1, "1001", "库存现金", "库存现金", "KCXJ", 0, 1, 0, 1},
        {2, "1002", "银行存款", "银行存款", "YHCK", 0, 0, 1, 0},
        {7, "1002.01", "工商银行", "银行存款-工商银行", "GSYH", 2, 1, 1, 0},
        {8, "1002.02", "建设银行", "银行存款-建设银行", "JSYH", 2, 1, 1, 0},
        {9, "1122", "应收账款", "应收账款", "YSZK", 0, 0, 0, 0},
        {10, "1122.01", "会员卡应收", "应收账款-会员卡应收", "HYKYS", 9, 0, 0, 0},
        {11, "1122.01.01", "储值卡应收", "应收账款-会员卡应收-储值卡应收", "CZKYS", 10, 1, 0, 0},
        {12, "1122.01.02", "积分卡应收", "应收账款-会员卡应收-积分卡应收", "JFKYS", 10, 1, 0, 0},
        {13, "1122.02", "门店应收", "应收账款-门店应收", "MDYS", 9, 1, 0, 0},
        {14, "1405", "库存商品", "库存商品", "KCSP", 0, 1, 0, 0},
        {6, "2241", "其他应付款", "其他应付款", "QTYFK", 0, 1, 0, 0},
        {3, "6001", "主营业务收入", "主营业务收入", "ZYYWSR", 0, 1, 0, 0},
        {4, "6051", "其他业务收入", "其他业务收入", "QTYWSR", 0, 1, 0, 0},
        {15, "6401", "主营业务成本", "主营业务成本", "ZYYWCB", 0, 1, 0, 0},
        {5, "6601", "销售费用", "销售费用", "XSFY", 0, 1, 0, 0},
    };
    for (const auto& a : chart) {
        // The level comes from the number itself, one more than its dots: "1405" is level 1 and
        // "1122.01.02" is level 3.
        int level = 1;
        for (const char* c = a.number; *c; ++c) level += *c == '.';
        accounts.insert({a.id, a.number, a.name, a.fullName, a.helperCode, a.parent, level, a.detail, a.bank, a.cash});
    }
}

void DemoLedger::writeUnitGroups() {
    RowWriter groups(db_, "t_UnitGroup", {"FUnitGroupID", "FNumber", "FName"});
    const std::pair<int, const char*> list[] = {{1, "计件"}, {2, "瓶装"}, {3, "重量"}, {4, "盒装"}, {5, "包装"}};
    // The fixed "0" prefix gives two characters only for ids up to 9.
    for (const auto& [id, name] : list) groups.insert({id, "0" + std::to_string(id), name});
}

void DemoLedger::writeSubMessages() {
    // Expense items (type 36): two groups, and fixed entries that only the
    // system books to.
    RowWriter entries(db_, "t_SubMessage",
                      {"FInterID", "FTypeID", "FID", "FName", "FParentID", "FLevel", "FDetail", "FFixed"});
    struct Entry {
        int id;
        const char* number;
        const char* name;
        int parent;
        int detail;
        int fixed;
    };
    const Entry expenses[] = {
        {3601, "01", "经营费用", 0, 0, 0},       {3602, "01.01", "房租", 3601, 1, 0},
        {3603, "01.02", "水电费", 3601, 1, 0},   {3604, "01.03", "物业管理费", 3601, 1, 1},
        {3605, "02", "人工费用", 0, 0, 0},       {3606, "02.01", "工资", 3605, 1, 0},
        {3607, "02.02", "社会保险", 3605, 1, 1}, {3608, "03", "其他费用", 0, 1, 0},
    };
    for (const auto& e : expenses) {
        // Knows just two levels, so an entry below "01.01" would need another rule.
        int level = e.parent == 0 ? 1 : 2;
        entries.insert({e.id, 36, e.number, e.name, e.parent, level, e.detail, e.fixed});
    }
}

void DemoLedger::writeExplanations() {
    RowWriter explanations(db_, "t_VoucherExp", {"FID", "FNumber", "FExplanation"});
    const char* const texts[] = {"提取现金", "收到货款", "支付货款", "门店销售收入", "会员卡充值", "报销费用"};
    // Ids count up with the position, so a text put in the middle renumbers those after it.
    int id = 1;
    for (const char* text : texts) {
        explanations.insert({id, "0" + std::to_string(id), text});
        ++id;
    }
}

void DemoLedger::writeClassRecords() {
    RowWriter brands(db_, "t_Tpl_Brand", {"FItemID", "FNumber", "FName"});
    const char* const names[] = {"优选", "金牌", "家乐", "新鲜汇", "百味", "惠民", "乐享", "臻品", "好邻居"};
    int id = 1;
    for (const char* name : names) {
        // The ninth brand gets id 9 and number "B109".
        brands.insert({id, "B" + std::to_string(100 + id), name});
        ++id;
    }
    // A custom item class (501, "促销活动") keeps its records in t_Item.
    RowWriter records(db_, "t_Item", {"FItemID", "FItemClassID", "FNumber", "FName", "FParentID", "FLevel", "FDetail"});
    // The ids are the class number followed by the record number, 501 and 01 giving 50101, which
    // keeps them apart from the low t_Item ids of the item categories.
    records.insert({50101, 501, "01", "春节促销", 0, 1, 1});
    records.insert({50102, 501, "02", "店庆促销", 0, 1, 1});
    records.insert({50103, 501, "03", "会员日", 0, 1, 1});
}

}  // namespace schema
