/*
 * Checks how one row of the data type table turns a requested precision and scale into a column
 * type text, size and type numbers. The row carries the limits; the request arrives in reference
 * parameters that are adjusted in place. A precision above the limit is refused and leaves them
 * alone.
 */
#include <gtest/gtest.h>

#include "DataTypeRow.h"

using automation::Variant;
using ZarGlobal::DataTypeRow;

namespace {

DataTypeRow row(const char* name, Variant maxPrecision, Variant minScale, Variant maxScale, Variant actualSize) {
    DataTypeRow r;
    r.typeName = name;
    r.maxPrecision = maxPrecision;
    r.minScale = minScale;
    r.maxScale = maxScale;
    r.actualType = 131;
    r.bindType = 14;
    r.actualSize = actualSize;
    return r;
}

struct TypeNameCase {
    DataTypeRow row;
    int32_t precision;
    int16_t scale;
    std::string name;
    // The After fields hold what the reference parameters must contain once the call returns.
    int32_t precisionAfter;
    int16_t scaleAfter;
    int32_t sizeAfter;
};

}  // namespace

// Scale is held between the row's limits: with a minimum of 2 a request of 0 gives decimal(18,2).
// Without scale limits the caller's 3 stays untouched and is not printed, as in varchar(50).
// Without a maximum precision both values become 0 and the size is the row's own, or 0 when that
// is null.
TEST(DataTypeRow, ColumnTypeTexts) {
    const Variant null = Variant::null();
    const TypeNameCase cases[] = {
        {row("decimal", 38, 0, 38, null), 18, 40, "decimal(18,38)", 18, 38, 18},
        {row("decimal", 38, 0, 38, null), 18, 4, "decimal(18,4)", 18, 4, 18},
        {row("decimal", 38, 2, 38, null), 18, 0, "decimal(18,2)", 18, 2, 18},
        {row("numeric() identity", 38, 0, 38, null), 18, 0, "numeric(18,0) identity", 18, 0, 18},
        {row("numeric( identity", 38, 0, 38, null), 18, 0, "numeric(18,0) identity", 18, 0, 18},
        {row("varchar", 8000, null, null, null), 50, 3, "varchar(50)", 50, 3, 50},
        {row("int", null, null, null, 4), 10, 2, "int", 0, 0, 4},
        {row("text", null, null, null, null), 10, 2, "text", 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t precision = c.precision;
        int16_t scale = c.scale, type = 0, bind = 0;
        int32_t size = -1;
        EXPECT_EQ(c.row.columnType(precision, scale, type, size, bind), c.name);
        EXPECT_EQ(precision, c.precisionAfter) << c.name;
        EXPECT_EQ(scale, c.scaleAfter) << c.name;
        EXPECT_EQ(size, c.sizeAfter) << c.name;
        EXPECT_EQ(type, 131);
        EXPECT_EQ(bind, 14);
    }
}

// The -1 values show that a refused request writes nothing: the two calls answer with empty text
// and 0.
TEST(DataTypeRow, PrecisionBeyondTheMaximumChangesNothing) {
    DataTypeRow r = row("decimal", 38, 0, 38, Variant::null());
    int32_t precision = 50, size = -1;
    int16_t scale = 40, type = -1, bind = -1;
    EXPECT_EQ(r.columnType(precision, scale, type, size, bind), "");
    EXPECT_EQ(r.actualTypeFor(precision, scale, size, bind), 0);
    EXPECT_EQ(scale, 40);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(bind, -1);

    // The scale is still 40 from the refused calls; an allowed precision of 18 now cuts it to 38.
    EXPECT_EQ(r.actualTypeFor(18, scale, size, bind), 131);
    EXPECT_EQ(scale, 38);
    EXPECT_EQ(size, 18);
    EXPECT_EQ(bind, 14);
}
