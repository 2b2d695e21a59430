/*
 * Checks the text made for literals, numbers and patterns, first by comparing strings and then by
 * running statements. The string tests pin exact output, including the edge cases of rounding,
 * sign and size. The last test fills a table in an in-memory database through SqlString and
 * searches it with bracketed patterns, so quoting and bracketing are tried together as a caller
 * would join them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "automation/Error.h"
#include "sqldb/Database.h"
#include "sqltext/SqlText.h"
#include "tsql/Engine.h"

using namespace sqltext;

TEST(SqlText, LiteralsCannotBeEndedByTheirValue) {
    EXPECT_EQ(SqlString("8800000001"), "'8800000001'");
    // Each quote inside is doubled, so the whole input stays one literal and its "or" is never
    // read as SQL.
    EXPECT_EQ(SqlString("x' or '1'='1"), "'x'' or ''1''=''1'");
    EXPECT_EQ(SqlString(""), "''");
    EXPECT_EQ(filterString("O'Neil"), "'O''Neil'");
    EXPECT_EQ(SqlLiteral(automation::Variant()), "NULL");
    EXPECT_EQ(SqlLiteral(automation::Variant(true)), "1");
    EXPECT_EQ(SqlLiteral(automation::Variant(12.5)), "12.5");
    EXPECT_EQ(SqlLiteral(automation::Variant("a'b")), "'a''b'");
}

TEST(SqlText, NumbersArePlainDecimalText) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 10, "12.5"},
        {0.1 + 0.2, 10, "0.3"},
        {1e-5, 10, "0.00001"},
        {1e20, 10, "100000000000000000000"},
        {-0.0, 10, "0"},
        {-1.25, 10, "-1.25"},
        {1.0 / 3, 4, "0.3333"},
        {-1e-11, 10, "0"},
        {123456789.126, 2, "123456789.13"},
        {7, 0, "7"},
    };
    // -1e-11 at 10 decimals first prints as -0.0000000000, is stripped to "-0" and ends as "0"; 7
    // at 0 decimals has no point, so nothing is stripped.
    for (const auto& c : cases) EXPECT_EQ(SqlNumber(c.value, c.decimals), c.text) << c.value;
    EXPECT_THROW(SqlNumber(std::numeric_limits<double>::infinity()), automation::AutomationError);
    EXPECT_THROW(SqlNumber(std::nan("")), automation::AutomationError);
}

TEST(SqlText, HundredthsAreWrittenFromTheIntegerWithoutLosingADigit) {
    const struct {
        std::int64_t hundredths;
        const char* text;
    } cases[] = {
        {12345, "123.45"},
        {-5, "-0.05"},
        {1200, "12"},
        {1250, "12.5"},
        {0, "0"},
        {-100, "-1"},
        // Beyond the 15 digits a double keeps: every cent stays.
        {999999999999999, "9999999999999.99"},
        {10000000000000071, "100000000000000.71"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    // The smallest int64 leaves a remainder of 8, which needs its leading zero: ".08".
    for (const auto& c : cases) EXPECT_EQ(SqlHundredths(c.hundredths), c.text) << c.hundredths;
}

TEST(SqlText, PatternCharactersAreBracketed) {
    EXPECT_EQ(likeLiteral("50%_[x]*"), "50[%][_][[]x]*");
    // The two dialects differ: "_" is bracketed only for T-SQL, "*" only for the filter.
    EXPECT_EQ(filterLikeLiteral("50%_[x]*"), "50[%]_[[]x][*]");
    EXPECT_EQ(likeLiteral("会员"), "会员");
}

// The engine's LIKE, given the bracketed text, finds exactly the names that
// contain the typed text.
TEST(SqlText, TypedTextInALikePatternMatchesOnlyItself) {
    // "5000ff" and "axb" are decoys: they would match "0%" and "a_b" if the wildcards kept their
    // meaning.
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    engine.execute(db, "create table T (FName varchar(40))", {});
    for (const char* name : {"50%off", "5000ff", "a_b", "axb", "[x]", "x", "O'Neil", "it]s", "会员卡"})
        engine.execute(db, "insert into T values (" + SqlString(name) + ")", {});
    // Searches for names containing the typed text and joins them with commas; the sort makes the
    // expected text independent of insertion order.
    auto names = [&](const std::string& typed) {
        auto result = engine.execute(
            db, "select FName from T where FName like " + SqlString("%" + likeLiteral(typed) + "%") + " order by 1",
            {});
        std::string out;
        auto* rows = result.lastResultSet();
        for (std::size_t r = 0; rows && r < rows->rowCount(); ++r)
            out += (out.empty() ? "" : ",") + rows->rowValues(r)[0].toText();
        return out;
    };
    // "'N" needs the quote doubled to run at all, and "]" is the one case that finds two names.
    const std::pair<const char*, const char*> cases[] = {
        {"0%", "50%off"}, {"_", "a_b"}, {"[x", "[x]"}, {"]", "[x],it]s"}, {"'N", "O'Neil"}, {"员", "会员卡"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(names(typed), expected) << typed;
}
