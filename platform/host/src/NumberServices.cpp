/*
 * Hands out the next free key number of a table and the next bill number of a document type.
 * takeNextNumber combines the highest key in the table with the counter kept in ICMaxNum, and
 * stores the new value before returning it. nextBillNumber works from the rule row in t_BillNoRule
 * and formats a prefix with a zero-filled number. The two automation classes open the account set
 * named by their properties string, fill in defaults for omitted arguments and delegate to these
 * functions.
 */
#include "host/NumberServices.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "ado/Connection.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "sqldb/DbConnection.h"

namespace host {
namespace {

// Strips blanks only, not tabs. For "  t_Item " the first kept position is 2 and the last is 7, so
// 6 characters remain. A name of blanks alone becomes empty.
std::string trimmedName(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A name as a T-SQL identifier in brackets.
std::string bracketed(const std::string& name) {
    // A closing bracket inside the name is doubled, so "a]b" becomes "[a]]b]" and cannot end the
    // identifier early.
    std::string q = "[";
    for (char c : name) q += c == ']' ? std::string("]]") : std::string(1, c);
    return q + "]";
}

// Each backend's catalogue: the table's columns (name, 1 when part of the
// primary key), the table named without regard to case as T-SQL names it.
struct KeyColumnsQuery {
    // Must equal what backendName() returns, since keyColumn picks its entry by this text.
    std::string_view backend;
    const char* sql;
};
// Both queries take the table name as their one parameter and give no row for an unknown table,
// which keyColumn relies on. SQLite's pk is the column's position in the key, so the comparison
// with 0 turns it into a flag.
constexpr KeyColumnsQuery kKeyColumnsQueries[] = {
    {"sqlite", "select name, pk > 0 from pragma_table_info(?)"},
    {"postgresql",
     "SELECT a.attname::text, EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = c.oid AND "
     "i.indisprimary AND a.attnum = ANY (i.indkey))::int FROM pg_catalog.pg_class c "
     "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
     "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
     "WHERE c.relkind IN ('r', 'p') AND n.nspname = pg_catalog.current_schema() "
     "AND pg_catalog.lower(c.relname) = pg_catalog.lower($1::text)"},
};

// The table's single key column; empty for a table without one; nothing
// when the table does not exist.
std::optional<std::string> keyColumn(sqldb::DbConnection& db, const std::string& table) {
    const auto* query = std::find_if(std::begin(kKeyColumnsQueries), std::end(kKeyColumnsQueries),
                                     [&](const KeyColumnsQuery& q) { return q.backend == db.backendName(); });
    if (query == std::end(kKeyColumnsQueries))
        automation::raise(automation::err::InvalidCall, "QelBasqBase.TakeNumber.GetNextNumber",
                          std::string("Key numbers are not kept on a ") + db.backendName() + " database.");
    // Three outcomes must stay apart: no rows means no such table, exactly one key column gives
    // its name, and no key or a composite key gives empty text.
    auto columns = db.query(query->sql, std::vector<sqldb::Value>{sqldb::Value(table)});
    if (columns.rowCount() == 0) return std::nullopt;
    std::vector<std::string> keys;
    for (size_t r = 0; r < columns.rowCount(); ++r)
        if (columns.at(r, 1).toInteger() != 0) keys.push_back(columns.at(r, 0).toText());
    return keys.size() == 1 ? keys.front() : std::string();
}

int64_t highestKey(ado::Connection& accountSet, const std::string& table, const std::string& column) {
    // Without a single key column there is nothing to take a maximum of, so the number then rests
    // on the counter and the seed.
    if (column.empty()) return 0;
    auto top = firstValue(accountSet, "select max(" + bracketed(column) + ") from " + bracketed(table));
    // A maximum that is not a number, as with a text key, counts as 0.
    return top && top->isNumber() ? top->toInteger() : 0;
}

// Fills with zeros on the left and never cuts: 42 at width 6 gives "000042", while 1234567 at
// width 6 stays whole. The width is cast to unsigned after the comparison, so a negative width
// adds nothing.
std::string padded(int64_t number, int64_t width) {
    std::string text = std::to_string(number);
    if (static_cast<int64_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

int32_t takeNextNumber(ado::Connection& accountSet, const std::string& tableName, int32_t seed, int32_t increment) {
    std::string table = trimmedName(tableName);
    if (increment <= 0) increment = 1;
    auto& db = accountSet.connection();
    // Opened before the first read, so that finding the highest number and storing the new one
    // belong to one unit of work.
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    // An empty name skips the catalogue and ends in the same error as an unknown table.
    auto column = table.empty() ? std::nullopt : keyColumn(db, table);
    if (!column)
        automation::raise(automation::err::InvalidCall, "QelBasqBase.TakeNumber.GetNextNumber",
                          "The account set has no table \"" + tableName + "\".");
    int64_t top = highestKey(accountSet, table, *column);
    // The table's name compares without case, as everywhere in T-SQL.
    auto counter = firstValue(accountSet, "select FMaxNum from ICMaxNum where FTableName = ?", {table});
    // The larger of key and counter wins. Rows added without the counter are thereby respected,
    // and so are numbers handed out but not yet used by a row.
    if (counter) top = std::max<int64_t>(top, counter->isNull() ? 0 : counter->toInteger());
    // The seed is a lower bound. With seed 100 and increment 5, a top of 40 gives 100 and a top of
    // 100 gives 105. The sum is 64-bit, so a top of INT32_MAX reaches the overflow check below
    // instead of wrapping.
    int64_t next = top < seed ? seed : top + increment;
    if (next > INT32_MAX)
        automation::raise(automation::err::Overflow, "QelBasqBase.TakeNumber.GetNextNumber",
                          "The numbers of " + table + " are used up.");
    // The number comes first and the table second, an order that both the update and the insert
    // depend on.
    const std::vector<sqldb::Value> row{sqldb::Value(static_cast<long long>(next)), sqldb::Value(table)};
    if (counter) runSql(accountSet, "update ICMaxNum set FMaxNum = ? where FTableName = ?", row);
    else runSql(accountSet, "insert into ICMaxNum (FMaxNum, FTableName) values (?, ?)", row);
    unit.commit();
    return static_cast<int32_t>(next);
}

std::string nextBillNumber(ado::Connection& accountSet, int32_t transType, bool advance) {
    // Advancing stores the increment and then reads it back, while a preview adds 1 in the select
    // and stores nothing. With FCurNo at 41 both give 42, but only the first leaves 42 in the
    // table.
    std::string sql = advance ? "update t_BillNoRule set FCurNo = FCurNo + 1 where FSource = 0 and FBillType = ?\n"
                                "select FPrefix, FLength, FCurNo from t_BillNoRule "
                                "where FSource = 0 and FBillType = ?"
                              : "select FPrefix, FLength, FCurNo + 1 from t_BillNoRule "
                                "where FSource = 0 and FBillType = ?";
    std::vector<sqldb::Value> params{transType};
    // The advancing batch has two markers for the bill type, one in each statement.
    if (advance) params.push_back(transType);
    auto result = runSql(accountSet, sql, params);
    // The last result set is the select's, after the update's own result. A type without a rule
    // updates nothing and yields no row, which raises the error.
    auto* rule = result.lastResultSet();
    if (!rule || rule->rowCount() == 0)
        automation::raise(automation::err::InvalidCall, "QelBillDataAccess.SaveData.GetBillNo",
                          "没有单据类型 " + std::to_string(transType) + " 的编号规则");
    return rule->at(0, 0).toText() + padded(rule->at(0, 2).toInteger(), rule->at(0, 1).toInteger());
}

int32_t TakeNumber::getNextNumber(const std::string& propsString, const std::string& tableName,
                                  std::optional<int32_t> seed, std::optional<int32_t> increment) {
    auto db = AccountSet::open(propsString);
    // Omitted arguments mean a seed of 1 and steps of 1.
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
    // Leaving out advance uses up a number; a caller who wants a preview must pass false.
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
