/*
 * Looks up accounting periods in t_PeriodDate, either by a date or by year and number. Both
 * queries select the same four columns, which firstPeriod reads by position, and no matching row
 * gives an empty optional.
 */
#include "schema/Periods.h"

#include <vector>

#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

// An unreadable date in the table raises an error instead of passing for a missing period.
sqldb::DateTime readDate(const sqldb::Value& value) {
    auto parsed = sqldb::parseDateTime(value.toText());
    if (!parsed) throw sqldb::DbError(sqldb::ErrorCode::Conversion, "t_PeriodDate holds a date that cannot be read");
    return *parsed;
}

std::optional<AccountingPeriod> firstPeriod(sqldb::BatchResult result) {
    auto* rows = result.firstResultSet();
    if (!rows || rows->rowCount() == 0) return std::nullopt;
    AccountingPeriod found;
    found.year = static_cast<int>(rows->at(0, 0).toInteger());
    found.period = static_cast<int>(rows->at(0, 1).toInteger());
    found.start = readDate(rows->at(0, 2));
    found.end = readDate(rows->at(0, 3));
    return found;
}

}  // namespace

std::optional<AccountingPeriod> periodOfDate(sqldb::DbConnection& db, const sqldb::DateTime& date) {
    // Drops the time of day: an afternoon on a period's last day would otherwise lie after an
    // FEndDate stored as midnight. Should periods overlap, the earliest start wins.
    sqldb::DateTime day{date.year, date.month, date.day};
    std::string dayText = sqldb::formatDateTime(day);
    return firstPeriod(
        db.execute("select FYear, FPeriod, FStartDate, FEndDate from t_PeriodDate "
                   "where FStartDate <= ? and FEndDate >= ? order by FStartDate",
                   std::vector<sqldb::Value>{dayText, dayText}));
}

std::optional<AccountingPeriod> findPeriod(sqldb::DbConnection& db, int year, int period) {
    return firstPeriod(
        db.execute("select FYear, FPeriod, FStartDate, FEndDate from t_PeriodDate where FYear = ? and FPeriod = ?",
                   std::vector<sqldb::Value>{year, period}));
}

}  // namespace schema
