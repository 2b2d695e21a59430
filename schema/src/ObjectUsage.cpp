/*
 * Answers whether business tables still refer to a given record, identified by an object type
 * number and a key. isObjectInUse looks up the type's rules in a fixed table, converts the key to
 * the kind those rules expect, and runs one existence query per rule until one matches. A type
 * with an empty rule list is reported as unused without a query, while an unlisted type is an
 * error.
 */
#include "schema/ObjectUsage.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

// How the key is bound: Text passes the trimmed id on as it is, Number requires a whole number and
// binds an integer.
enum class KeyKind { Text, Number };

// One place where business data refer to records of an object type: the
// table and a condition in which every "?" stands for the record's key.
struct UsageRule {
    const char* table;
    const char* condition;
};

// One entry may serve several object types that share the same key kind and rules, such as 5 and
// 46.
struct ObjectTypeUsage {
    std::vector<int> objectTypes;
    KeyKind key;
    std::vector<UsageRule> rules;
};

// Built on the first call and kept for the life of the program, so references into it stay valid.
// Types 1 and 8 both test FSupplyID in ICStockBill and are told apart only by FTranType. Inventory
// rows with a zero quantity do not count as use. An empty rule list is deliberate: it makes the
// type known but never in use.
const std::vector<ObjectTypeUsage>& usageTable() {
    static const std::vector<ObjectTypeUsage> table = {
        {{1},
         KeyKind::Number,
         {{"ICStockBill", "FSupplyID = ? and FTranType in (21, 29)"},
          {"ICSale", "FCustID = ?"},
          {"T_Pos_VipRecord", "FCustID = ?"}}},
        {{2},
         KeyKind::Number,
         {{"ICStockBill", "FDeptID = ?"}, {"ICSale", "FDeptID = ?"}, {"ICPurchase", "FDeptID = ?"}}},
        {{3},
         KeyKind::Number,
         {{"ICStockBill", "FEmpID = ?"},
          {"ICSale", "FEmpID = ?"},
          {"ICPurchase", "FEmpID = ?"},
          {"T_Pos_VipRecord", "forderid = ?"},
          {"T_Pos_VipRecordEdit", "forderid = ?"}}},
        {{4},
         KeyKind::Number,
         {{"ICStockBillEntry", "FItemID = ?"},
          {"ICSaleEntry", "FItemID = ?"},
          {"ICPurchaseEntry", "FItemID = ?"},
          {"ICInventory", "FItemID = ? and FQty <> 0"},
          {"T_Pos_SaleList", "FItemID = ?"},
          {"T_Pos_VipGift", "FItemID = ?"},
          {"T_Pos_VipGiftList", "Fitemid = ?"}}},
        {{5, 46},
         KeyKind::Number,
         {{"ICStockBillEntry", "FDCStockID = ? or FSCStockID = ?"},
          {"ICInventory", "FStockID = ? and FQty <> 0"},
          {"T_Pos_SaleList", "FBranchId = ?"},
          {"T_Pos_RegPos", "Fbranchid = ?"},
          {"T_Pos_cashier", "FBranchID = ?"},
          {"T_Pos_VipGift", "FBranchID = ?"},
          {"T_Branch_Group_Info", "FBranchID = ?"}}},
        {{8},
         KeyKind::Number,
         {{"ICStockBill", "FSupplyID = ? and FTranType in (1, 5)"},
          {"ICPurchase", "FSupplyID = ?"},
          {"ICExpenses", "FSupplyID = ?"},
          {"T_Pos_Counter", "FSupID = ?"}}},
        {{47},
         KeyKind::Text,
         {{"T_Pos_SaleList", "substring(FFlowNo, 1, 2) = ? or FPosNo = ?"},
          {"T_Pos_PayList", "substring(FFlowNo, 1, 2) = ? or FPosNo = ?"},
          {"T_Pos_CasherDaysum", "FPosNo = ?"}}},
        {{49},
         KeyKind::Text,
         {{"T_Pos_SaleList", "FCashierNo = ?"},
          {"T_Pos_PayList", "FCashierNo = ?"},
          {"T_Pos_CasherDaysum", "FCashierNo = ?"}}},
        {{50},
         KeyKind::Text,
         {{"T_Pos_AddMoneyList", "FCardId = ?"},
          {"T_Pos_VipGiftList", "FCardId = ?"},
          {"T_Pos_VipConsume", "FCardId = ?"},
          {"T_Pos_CardPaylist", "FCardId = ?"},
          {"T_Pos_SaleList", "FCardId = ?"},
          {"T_Pos_PayList", "FCardId = ?"}}},
        {{51},
         KeyKind::Text,
         {{"T_Pos_VipRecord", "FCardType = ?"},
          {"T_Pos_VipRecordEdit", "FCardType = ?"},
          {"T_Pos_VipGift", "FCardType = ?"}}},
        {{621},
         KeyKind::Number,
         {{"T_Pos_SaleList", "FCounterNo = (select FNumber from T_Pos_Counter where FItemID = ?)"}}},
        {{622}, KeyKind::Text, {{"T_Pos_SaleList", "FSaleMan = ?"}}},
        {{624, 625},
         KeyKind::Text,
         {{"T_Pos_PayList", "FPayWay = ?"},
          {"T_Pos_CasherDaysum", "FPayWay = ?"},
          {"T_Pos_CardPaylist", "FPayWay = ?"}}},
        {{48, 620, 623, 626}, KeyKind::Text, {}},
    };
    return table;
}

// The first entry listing the type wins, so a type should appear in one entry only. An unknown
// type throws rather than returning "unused".
const ObjectTypeUsage& usageOf(int objectType) {
    for (const auto& usage : usageTable()) {
        if (std::find(usage.objectTypes.begin(), usage.objectTypes.end(), objectType) != usage.objectTypes.end())
            return usage;
    }
    throw sqldb::DbError(sqldb::ErrorCode::Raised,
                         "无法判断对象是否已被使用: 未知的对象类型 " + std::to_string(objectType));
}

sqldb::Value keyValue(KeyKind kind, int objectType, std::string_view objectId) {
    std::string_view id = sqldb::trimBlanks(objectId);
    if (kind == KeyKind::Text) return sqldb::Value(id);
    long long number = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // from_chars stops at the first character that does not fit, so "12a" would otherwise pass as
    // 12; comparing end with the end of the text refuses it. A leading "+" and a number too large
    // for long long are refused too.
    if (id.empty() || error != std::errc() || end != id.data() + id.size()) {
        throw sqldb::DbError(sqldb::ErrorCode::Conversion,
                             "无法判断对象是否已被使用: 对象类型 " + std::to_string(objectType) + " 的标识必须是数字");
    }
    return sqldb::Value(number);
}

bool ruleMatches(sqldb::DbConnection& db, const UsageRule& rule, const sqldb::Value& key) {
    std::string condition = rule.condition;
    // One copy of the key per "?": "FDCStockID = ? or FSCStockID = ?" gets two. Every question
    // mark is counted, so a condition must not contain one inside a literal.
    std::vector<sqldb::Value> params(static_cast<std::size_t>(std::count(condition.begin(), condition.end(), '?')),
                                     key);
    // Nothing is appended after the condition within the where clause, so a rule may use a bare
    // "or" without parentheses.
    auto result = db.execute("select case when exists (select 1 from " + std::string(rule.table) + " where " +
                                 condition + ") then 1 else 0 end",
                             params);
    auto* rows = result.firstResultSet();
    // The query should always give one row holding 1 or 0. A missing row is raised as an error,
    // because returning false would report the record as unused.
    if (!rows || rows->rowCount() == 0) {
        throw sqldb::DbError(sqldb::ErrorCode::Other, "无法判断对象是否已被使用: 查询没有结果");
    }
    return rows->at(0, 0).toInteger() != 0;
}

}  // namespace

bool isObjectInUse(sqldb::DbConnection& db, int objectType, std::string_view objectId) {
    const auto& usage = usageOf(objectType);
    // Comes before the key conversion, so the key of a type without rules is not examined.
    if (usage.rules.empty()) return false;
    sqldb::Value key = keyValue(usage.key, objectType, objectId);
    for (const auto& rule : usage.rules) {
        if (ruleMatches(db, rule, key)) return true;
    }
    return false;
}

}  // namespace schema
