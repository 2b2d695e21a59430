/*
 * Draws the next number from a counter row in the database: an integer id per table name, or a
 * prefixed, zero-padded bill number per source and bill type. Both functions raise the stored
 * count first and read it back afterwards, inside one immediate unit that is committed last. They
 * differ on a missing row: the id counter starts one, the bill counter throws.
 */
#include "schema/Counters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

// Gives nullopt only when there is no result set or no row; a row whose column is null still comes
// back as a Value.
std::optional<sqldb::Value> firstValue(sqldb::DbConnection& db, std::string_view sql,
                                       std::vector<sqldb::Value> params) {
    auto result = db.execute(sql, params);
    auto* rows = result.firstResultSet();
    if (!rows || rows->rowCount() == 0) return std::nullopt;
    return rows->at(0, 0);
}

}  // namespace

int nextInternalId(sqldb::DbConnection& db, std::string_view tableName) {
    std::string table(sqldb::trimBlanks(tableName));
    if (table.empty()) throw sqldb::DbError(sqldb::ErrorCode::Raised, "GetICMaxNum: 表名不能为空");
    // One unit, so that the count read back is the one this call stored.
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    // A null or zero count restarts at 1000, so 1000 is the first id given and the next call gets
    // 1001.
    auto changed = db.execute(
        "update ICMaxNum set FMaxNum = case when coalesce(FMaxNum, 0) = 0 then 1000 else FMaxNum + 1 end "
        "where FTableName = ?",
        std::vector<sqldb::Value>{table});
    if (changed.recordsAffected() <= 0) {
        db.execute("insert into ICMaxNum (FTableName, FMaxNum) values (?, 1000)", std::vector<sqldb::Value>{table});
    }
    auto id = firstValue(db, "select FMaxNum from ICMaxNum where FTableName = ?", {table});
    unit.commit();
    return static_cast<int>(id ? id->toInteger() : 1000);
}

std::string nextBillNumber(sqldb::DbConnection& db, BillNumberSource source, int billType) {
    const int sourceCode = static_cast<int>(source);
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    auto changed = db.execute("update t_BillNoRule set FCurNo = FCurNo + 1 where FSource = ? and FBillType = ?",
                              std::vector<sqldb::Value>{sourceCode, billType});
    // No row was raised, so no rule exists; throwing here also means that the select below can
    // count on finding its row.
    if (changed.recordsAffected() <= 0) {
        throw sqldb::DbError(sqldb::ErrorCode::Raised, "没有单据类型 " + std::to_string(billType) + " 的编号规则");
    }
    auto result = db.execute("select FPrefix, FLength, FCurNo from t_BillNoRule where FSource = ? and FBillType = ?",
                             std::vector<sqldb::Value>{sourceCode, billType});
    auto* rule = result.firstResultSet();
    std::string prefix = rule->at(0, 0).toText();
    // A negative FLength is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned width.
    auto width = static_cast<std::size_t>(std::max<std::int64_t>(rule->at(0, 1).toInteger(), 0));
    std::string number = std::to_string(rule->at(0, 2).toInteger());
    // With FLength 6 a count of 42 becomes 000042; a count longer than the width is kept whole, so
    // 123 with FLength 2 stays 123.
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    unit.commit();
    return prefix + number;
}

}  // namespace schema
