// The years a date column holds, checked where a value is written: a
// datetime from 1753 to 9999, a smalldatetime from 1900 to 2079. A date on
// a bound is written; one beyond it is refused before anything is written.
#include <gtest/gtest.h>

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
        const char* value;
        bool small;
        bool held;
    };
    const Case cases[] = {
        {"1753-01-01 00:00:00.000", false, true},
        {"9999-12-31 23:59:59.997", false, true},
        {"1752-12-31 23:59:59.997", false, false},
        {"10000-01-01", false, false},
        {"1900-01-01 00:00:00.000", true, true},
        {"2079-06-06 23:59:00.000", true, true},
        {"2079-12-31", true, true},
        {"1899-12-31 23:59:00.000", true, false},
        {"2080-01-01 00:00:00.000", true, false},
        {"2080-01-01", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.small ? " smalldatetime" : " datetime"));
        const StoredColumn& column = columns[c.small ? 1 : 0];
        try {
            checkStoredValue(Value(std::string(c.value)), column);
            EXPECT_TRUE(c.held) << "written";
        } catch (const DbError& e) {
            EXPECT_FALSE(c.held) << e.message();
            EXPECT_EQ(e.code(), ErrorCode::Refused) << e.message();
            EXPECT_NE(e.message().find(c.value), std::string::npos) << e.message();
        }
    }
}
