// The years a date column holds, checked where a value is written: a
// datetime from 1753 to 9999, a smalldatetime from 1900 to 2079. A date on
// a bound is written; one beyond it, or no real day, is refused before
// anything is written. A number written to a date column is that many days
// after 1900-01-01 (a fraction the time of day, rounded as the column keeps
// time), as the engines store it, and held to the same years.
#include <gtest/gtest.h>

#include <limits>

#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "sqldb/StoredValue.h"

using namespace sqldb;

TEST(StoredValue, ADateIsWrittenWithinTheYearsOfItsColumnAndRefusedBeyondThem) {
    TypeInfo datetime = TypeInfo::of(ColumnType::DateTime);
    TypeInfo small = datetime;
    small.small = true;
    const StoredColumn columns[] = {storedColumn("T_Stamp", "FWhen", datetime),
                                    storedColumn("T_Stamp", "FShortWhen", small)};
    struct Case {
        Value value;
        const char* shown;
        bool small;
        bool held;
    };
    const Case cases[] = {
        {Value("1753-01-01 00:00:00.000"), "1753-01-01 00:00:00.000", false, true},
        {Value("9999-12-31 23:59:59.997"), "9999-12-31 23:59:59.997", false, true},
        {Value("1752-12-31 23:59:59.997"), "1752-12-31 23:59:59.997", false, false},
        {Value("10000-01-01"), "10000-01-01", false, false},
        {Value("1900-01-01 00:00:00.000"), "1900-01-01 00:00:00.000", true, true},
        {Value("2079-06-06 23:59:00.000"), "2079-06-06 23:59:00.000", true, true},
        {Value("2079-12-31"), "2079-12-31", true, true},
        {Value("1899-12-31 23:59:00.000"), "1899-12-31 23:59:00.000", true, false},
        {Value("2080-01-01 00:00:00.000"), "2080-01-01 00:00:00.000", true, false},
        {Value("2080-01-01"), "2080-01-01", true, false},
        // A day its month does not have, in the engine's own form as well.
        {Value("2024-02-29 00:00:00.000"), "2024-02-29 00:00:00.000", false, true},
        {Value("2024-02-30 00:00:00.000"), "2024-02-30 00:00:00.000", false, false},
        {Value("2023-02-29 00:00:00.000"), "2023-02-29 00:00:00.000", true, false},
        {Value("2024-04-31 10:00:00.000"), "2024-04-31 10:00:00.000", false, false},
        {Value("2024-01-01 24:00:00.000"), "2024-01-01 24:00:00.000", false, false},
        // Numbers: days after 1900-01-01.
        {Value(std::int64_t{2958463}), "2958463", false, true},  // 9999-12-31
        {Value(std::int64_t{2958464}), "2958464", false, false},
        {Value(std::int64_t{-53690}), "-53690", false, true},  // 1753-01-01
        {Value(std::int64_t{-53691}), "-53691", false, false},
        {Value(2958463.99999), "2958463.99999", false, true},        // 23:59:59.137
        {Value(2958463.99999999), "2958463.99999999", false, false},  // a tick past 23:59:59.997
        {Value(std::int64_t{1000000000000}), "1000000000000", false, false},
        {Value(std::numeric_limits<double>::quiet_NaN()), "NaN", false, false},
        {Value(std::int64_t{0}), "0", true, true},
        {Value(std::int64_t{65743}), "65743", true, true},  // 2079-12-31
        {Value(std::int64_t{65744}), "65744", true, false},
        {Value(std::int64_t{-1}), "-1", true, false},
        {Value(65743.9997), "65743.9997", true, false},  // 23:59:34, a minute that is 2080's
        {Value(65743.999), "65743.999", true, true},
        {Value(-0.0003), "-0.0003", true, true},  // 23:59:34 the day before: 1900-01-01 00:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.small ? " smalldatetime" : " datetime"));
        const StoredColumn& column = columns[c.small ? 1 : 0];
        try {
            checkStoredValue(c.value, column);
            EXPECT_TRUE(c.held) << "written";
        } catch (const DbError& e) {
            EXPECT_FALSE(c.held) << e.message();
            EXPECT_EQ(e.code(), ErrorCode::Refused) << e.message();
            EXPECT_NE(e.message().find(c.shown), std::string::npos) << e.message();
        }
        // What the check of a statement's dates takes at once, without the full check.
        if (c.value.isText() && isCanonicalDateTime(c.value.text()))
            EXPECT_EQ(quicklyHoldsDate(c.value.text(), column), c.held);
    }
}
