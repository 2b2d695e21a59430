// datetime keeps time in steps of 1/300 second and smalldatetime in whole
// minutes, wherever a value becomes one: literals, columns, CAST/CONVERT,
// variables, parameters, DATEADD and getdate().

#include <gtest/gtest.h>

#include "AccountSetTest.h"
#include "sqldb/DateTime.h"

using fixture::query;
using fixture::render;
using fixture::scalar;
using fixture::text;
using sqldb::Value;

namespace {

using DateTimeRounding = fixture::AccountSetTest;

// Reads only the first column of the first row. An empty result comes back as "no row", so a lost
// row shows up as a failed comparison instead of an access to row 0 that is not there.
std::string one(sqldb::DbConnection& db, const std::string& batch, const std::vector<Value>& params = {}) {
    auto rs = query(db, batch, params);
    return rs.rowCount() ? text(rs.at(0, 0)) : "no row";
}

// Each text goes in by cast, convert, variable, parameter, stored column and dateadd, and all of
// them must give the same kept value. #d holds at most one row at a time, since each insert is
// preceded by a delete.
TEST_P(DateTimeRounding, EveryWayIntoADatetimeRoundsToItsTicks) {
    fixture::change(*db, "create table #d (d datetime)");
    const struct {
        // The kept value is the nearest tick shown to the millisecond. For .998, 0.998 * 300 =
        // 299.4, so tick 299, which is .99667 and prints as .997. For .999 it is 299.7, so tick
        // 300, a full second that can carry into the minute, day and year. For .005 it is exactly
        // 1.5, which goes up to tick 2, .007.
        const char* written;
        const char* kept;
    } cases[] = {
        {"2024-05-03 10:00:00.998", "2024-05-03 10:00:00.997"}, {"2024-05-03 23:59:59.999", "2024-05-04 00:00:00.000"},
        {"2024-05-03 10:00:00.001", "2024-05-03 10:00:00.000"}, {"2024-05-03 10:00:00.002", "2024-05-03 10:00:00.003"},
        {"2024-05-03 10:00:00.005", "2024-05-03 10:00:00.007"}, {"2024-05-03 10:00:00.994", "2024-05-03 10:00:00.993"},
        {"2024-12-31 23:59:59.999", "2025-01-01 00:00:00.000"},
    };
    for (const auto& c : cases) {
        std::string w = std::string("'") + c.written + "'";
        EXPECT_EQ(one(*db, "select cast(" + w + " as datetime)"), c.kept) << c.written;
        EXPECT_EQ(one(*db, "select convert(datetime, " + w + ")"), c.kept) << c.written;
        EXPECT_EQ(one(*db, "declare @d datetime set @d = " + w + " select @d"), c.kept) << c.written;
        // The parameter is bound as a text, so the rounding has to happen when it is assigned to
        // @d.
        EXPECT_EQ(one(*db, "declare @d datetime select @d = ? select @d", {Value(c.written)}), c.kept) << c.written;
        fixture::change(*db, "delete from #d insert into #d values (" + w + ")");
        EXPECT_EQ(one(*db, "select d from #d"), c.kept) << "literal stored: " << c.written;
        fixture::change(*db, "delete from #d insert into #d values (?)", {Value(c.written)});
        EXPECT_EQ(one(*db, "select d from #d"), c.kept) << "parameter stored: " << c.written;
        // Works on the row the parameter insert has just left in #d; without that row the select
        // below would give "no row". The text has to become a datetime inside dateadd.
        fixture::change(*db, "update #d set d = dateadd(day, 1, ?)", {Value(c.written)});
        // A day is a whole number of ticks, so going one day forward and one back gives the kept
        // value again, even where rounding crossed midnight.
        EXPECT_EQ(one(*db, "select dateadd(day, -1, d) from #d"), c.kept) << "dateadd: " << c.written;
        std::string kept(c.kept);
        EXPECT_EQ(one(*db, "select convert(varchar(23), cast(" + w + " as datetime), 121)"), kept) << c.written;
        // Style 120 prints no milliseconds, but its seconds come from the rounded value:
        // 23:59:59.999 prints as 00:00:00 of the next day, not as a cut-off 23:59:59.
        EXPECT_EQ(one(*db, "select convert(varchar(19), cast(" + w + " as datetime), 120)"), kept.substr(0, 19))
            << c.written;
    }
    // Adding milliseconds lands on a tick too: one millisecond is no step at all.
    EXPECT_EQ(one(*db, "select dateadd(ms, 1, '2024-05-03 10:00:00.000')"), "2024-05-03 10:00:00.000");
    // 2 ms is 0.6 of a tick and goes up to one whole tick, shown as .003.
    EXPECT_EQ(one(*db, "select dateadd(ms, 2, '2024-05-03 10:00:00.000')"), "2024-05-03 10:00:00.003");
    // One millisecond before midnight is 23:59:59.999, which rounds back to the same midnight.
    // Three milliseconds before is .997, or 299.1 ticks, and stays in the old day.
    EXPECT_EQ(one(*db, "select dateadd(ms, -1, '2024-05-04')"), "2024-05-04 00:00:00.000");
    EXPECT_EQ(one(*db, "select dateadd(ms, -3, '2024-05-04')"), "2024-05-03 23:59:59.997");
    // The clock is fixed one millisecond before a full minute, so getdate() has to carry the
    // rounding into the minute.
    sqldb::setClock([] { return sqldb::DateTime{2024, 5, 15, 10, 30, 59, 999}; });
    EXPECT_EQ(one(*db, "select getdate()"), "2024-05-15 10:31:00.000");
}

TEST_P(DateTimeRounding, ADayEndingAt999TakesTheNextMidnight) {
    fixture::change(*db,
                    "create table #bills (FNo int, FDate datetime) insert into #bills values (1, '2024-05-03 12:00'), "
                    "(2, '2024-05-03 23:59:59.997'), (3, '2024-05-04 00:00:00.000'), (4, '2024-05-04 00:00:00.003')");
    // Gives the numbers of the matching bills, joined by semicolons in FNo order. Bills 2 and 3
    // lie one tick apart on either side of midnight, and so do bills 3 and 4 just after it.
    auto numbers = [&](const std::string& where, const std::vector<Value>& params = {}) {
        return render(query(*db, "select FNo from #bills where " + where + " order by FNo", params));
    };
    // The upper bound becomes 2024-05-04 00:00:00.000, so bill 3 of the next day is included,
    // while bill 4, one tick later, is not.
    EXPECT_EQ(numbers("FDate between '2024-05-03' and '2024-05-03 23:59:59.999'"), "1;2;3");
    // .998 goes down to .997, the very value of bill 2, so the comparison still includes it and
    // stops before midnight.
    EXPECT_EQ(numbers("FDate <= '2024-05-03 23:59:59.998'"), "1;2");
    EXPECT_EQ(numbers("FDate = '2024-05-03 23:59:59.999'"), "3");
    EXPECT_EQ(numbers("FDate <= ?", {Value("2024-05-03 23:59:59.999")}), "1;2;3");
    // .001 rounds to midnight and .002 to .003, so each element of the list has to be rounded by
    // itself to find bills 3 and 4.
    EXPECT_EQ(numbers("FDate in ('2024-05-04 00:00:00.001', '2024-05-04 00:00:00.002')"), "3;4");
    EXPECT_EQ(render(query(*db,
                           "declare @end datetime set @end = '2024-05-03 23:59:59.999' "
                           "select count(*) from #bills where FDate <= @end")),
              "3");
}

TEST_P(DateTimeRounding, SmalldatetimeRoundsDatetimeValuesToTheMinute) {
    fixture::change(*db,
                    "create table #t (FDate datetime, FSmall smalldatetime) insert into #t (FDate) values "
                    "('2024-12-31 23:59:29.998'), ('2024-12-31 23:59:30'), ('2024-06-01 08:15:29.997')");
    // Two roundings follow each other: first to the tick, then to the minute. 29.998 seconds
    // becomes 29.997 and goes down, 30 seconds goes up, and 59.999 is already the next midnight
    // before the minute is looked at.
    const struct {
        const char* date;   // a datetime value: a text first made a datetime
        const char* small;  // the smalldatetime it becomes
    } cases[] = {
        {"2024-12-31 23:59:29.998", "2024-12-31 23:59:00.000"},
        {"2024-12-31 23:59:30", "2025-01-01 00:00:00.000"},
        {"2024-12-31 23:59:59.999", "2025-01-01 00:00:00.000"},
        {"2024-06-01 08:15:29.997", "2024-06-01 08:15:00.000"},
    };
    for (const auto& c : cases) {
        std::string d = std::string("cast('") + c.date + "' as datetime)";
        EXPECT_EQ(one(*db, "select cast(" + d + " as smalldatetime)"), c.small) << c.date;
        EXPECT_EQ(one(*db, "select convert(smalldatetime, " + d + ")"), c.small) << c.date;
        EXPECT_EQ(one(*db, "declare @s smalldatetime, @d datetime set @d = " + d + " set @s = @d select @s"), c.small)
            << c.date;
    }
    // A datetime column assigned to a smalldatetime variable.
    auto assigned = [&](const char* where) {
        // The filter should match exactly one row, because the variable can hold only one value.
        return one(*db, std::string("declare @FDate smalldatetime Select @FDate = FDate from #t where ") + where +
                            " select @FDate");
    };
    EXPECT_EQ(assigned("FDate = '2024-12-31 23:59:30'"), "2025-01-01 00:00:00.000");
    // The upper bound rounds to 29.997, the value the column holds for that row, so the row is
    // found and the one at second 30 stays out.
    EXPECT_EQ(assigned("FDate between '2024-12-31' and '2024-12-31 23:59:29.998'"), "2024-12-31 23:59:00.000");
    // Texts straight to smalldatetime: 29.998 seconds down, 29.999 up.
    EXPECT_EQ(one(*db, "select cast('2024-12-31 23:59:29.998' as smalldatetime)"), "2024-12-31 23:59:00.000");
    EXPECT_EQ(one(*db, "select cast('2024-12-31 23:59:29.999' as smalldatetime)"), "2025-01-01 00:00:00.000");
    // A column of datetime values stored into a smalldatetime column, and compared in whole minutes.
    fixture::change(*db, "update #t set FSmall = FDate");
    // Sorted by the unrounded FDate; the last row shows the carry from 23:59:30 into the new year.
    EXPECT_EQ(render(query(*db, "select FSmall from #t order by FDate")),
              "2024-06-01 08:15:00.000;2024-12-31 23:59:00.000;2025-01-01 00:00:00.000");
    // The literal 08:14:45 is rounded up to 08:15 before the comparison, which is what the June
    // row holds after 08:15:29.997 went down.
    EXPECT_EQ(one(*db, "select count(*) from #t where FSmall = '2024-06-01 08:14:45'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, DateTimeRounding, fixture::bothBackends(), fixture::backendName);

}  // namespace
