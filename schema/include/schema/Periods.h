#pragma once

#include <optional>

#include "sqldb/DateTime.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// One accounting period of t_PeriodDate: its first and last day.
struct AccountingPeriod {
    int year = 0;
    int period = 0;
    sqldb::DateTime start;
    sqldb::DateTime end;
};

// The period that holds the day of a date; nullopt when no period does.
std::optional<AccountingPeriod> periodOfDate(sqldb::DbConnection& db, const sqldb::DateTime& date);

// The period of a year and number; nullopt when the account set has none.
std::optional<AccountingPeriod> findPeriod(sqldb::DbConnection& db, int year, int period);

}  // namespace schema
