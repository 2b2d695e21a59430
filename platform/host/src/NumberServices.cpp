#include "host/NumberServices.h"

#include <algorithm>

#include "ado/Connection.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "sqldb/Database.h"
#include "sqldb/Statement.h"

namespace host {
namespace {

std::string trimmedName(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string quotedIdentifier(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The table's single key column, as SQLite names it; empty for a table
// without one; nothing when the table does not exist.
std::optional<std::string> keyColumn(sqldb::Database& db, const std::string& table) {
    sqldb::Statement columns(db, "select name, pk from pragma_table_info(?)");
    columns.bind(1, sqldb::Value(table));
    bool any = false;
    std::vector<std::string> keys;
    while (columns.step()) {
        any = true;
        if (columns.column(1).toInteger() > 0) keys.push_back(columns.column(0).toText());
    }
    if (!any) return std::nullopt;
    return keys.size() == 1 ? keys.front() : std::string();
}

int64_t highestKey(sqldb::Database& db, const std::string& table, const std::string& column) {
    if (column.empty()) return 0;
    sqldb::Statement max(db, "select max(" + quotedIdentifier(column) + ") from " + quotedIdentifier(table));
    if (!max.step()) return 0;
    auto v = max.column(0);
    return v.isNumber() ? v.toInteger() : 0;
}

std::string padded(int64_t number, int64_t width) {
    std::string text = std::to_string(number);
    if (static_cast<int64_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

int32_t takeNextNumber(ado::Connection& accountSet, const std::string& tableName, int32_t seed, int32_t increment) {
    std::string table = trimmedName(tableName);
    if (increment <= 0) increment = 1;
    auto& db = accountSet.database();
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    auto column = table.empty() ? std::nullopt : keyColumn(db, table);
    if (!column)
        automation::raise(automation::err::InvalidCall, "QelBasqBase.TakeNumber.GetNextNumber",
                          "The account set has no table \"" + tableName + "\".");
    int64_t top = highestKey(db, table, *column);
    sqldb::Statement counter(db, "select FMaxNum from ICMaxNum where FTableName = ? collate nocase");
    counter.bind(1, sqldb::Value(table));
    bool hasCounter = counter.step();
    if (hasCounter) top = std::max<int64_t>(top, counter.column(0).toInteger());
    int64_t next = top < seed ? seed : top + increment;
    if (next > INT32_MAX)
        automation::raise(automation::err::Overflow, "QelBasqBase.TakeNumber.GetNextNumber",
                          "The numbers of " + table + " are used up.");
    if (hasCounter) {
        sqldb::Statement update(db, "update ICMaxNum set FMaxNum = ? where FTableName = ? collate nocase");
        update.bind(1, sqldb::Value(static_cast<long long>(next)));
        update.bind(2, sqldb::Value(table));
        update.run();
    } else {
        sqldb::Statement insert(db, "insert into ICMaxNum (FTableName, FMaxNum) values (?, ?)");
        insert.bind(1, sqldb::Value(table));
        insert.bind(2, sqldb::Value(static_cast<long long>(next)));
        insert.run();
    }
    unit.commit();
    return static_cast<int32_t>(next);
}

std::string nextBillNumber(ado::Connection& accountSet, int32_t transType, bool advance) {
    std::string sql = advance ? "update t_BillNoRule set FCurNo = FCurNo + 1 where FSource = 0 and FBillType = ?\n"
                                "select FPrefix, FLength, FCurNo from t_BillNoRule "
                                "where FSource = 0 and FBillType = ?"
                              : "select FPrefix, FLength, FCurNo + 1 from t_BillNoRule "
                                "where FSource = 0 and FBillType = ?";
    std::vector<sqldb::Value> params{transType};
    if (advance) params.push_back(transType);
    auto result = runSql(accountSet, sql, params);
    auto* rule = result.lastResultSet();
    if (!rule || rule->rowCount() == 0)
        automation::raise(automation::err::InvalidCall, "QelBillDataAccess.SaveData.GetBillNo",
                          "没有单据类型 " + std::to_string(transType) + " 的编号规则");
    return rule->at(0, 0).toText() + padded(rule->at(0, 2).toInteger(), rule->at(0, 1).toInteger());
}

int32_t TakeNumber::getNextNumber(const std::string& propsString, const std::string& tableName,
                                  std::optional<int32_t> seed, std::optional<int32_t> increment) {
    auto db = AccountSet::open(propsString);
    return takeNextNumber(*db, tableName, seed.value_or(1), increment.value_or(1));
}

const automation::ClassInfo& TakeNumber::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TakeNumber>(
        "TakeNumber", [](auto& c) { c.method("GetNextNumber", &TakeNumber::getNextNumber); });
    return info;
}

std::string BillNumberService::getBillNo(const std::string& propsString, int32_t transType, std::optional<bool> advance,
                                         const automation::Variant&) {
    auto db = AccountSet::open(propsString);
    return nextBillNumber(*db, transType, advance.value_or(true));
}

const automation::ClassInfo& BillNumberService::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<BillNumberService>(
        "SaveData", [](auto& c) { c.method("GetBillNo", &BillNumberService::getBillNo); });
    return info;
}

void registerNumberServices() {
    auto& registry = automation::Registry::instance();
    registry.addClass<TakeNumber>("QelBasqBase.TakeNumber");
    registry.addClass<BillNumberService>("QelBillDataAccess.SaveData");
}

}  // namespace host
