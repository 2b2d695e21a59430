#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqltext/SqlText.h"
#include "tsql/Engine.h"

using namespace sqltext;

TEST(SqlText, LiteralsCannotBeEndedByTheirValue) {
    EXPECT_EQ(SqlString("8800000001"), "'8800000001'");
    EXPECT_EQ(SqlString("x' or '1'='1"), "'x'' or ''1''=''1'");
    EXPECT_EQ(SqlString(""), "''");
    EXPECT_EQ(filterString("O'Neil"), "'O''Neil'");
    EXPECT_EQ(SqlLiteral(automation::Variant()), "NULL");
    EXPECT_EQ(SqlLiteral(automation::Variant(true)), "1");
    EXPECT_EQ(SqlLiteral(automation::Variant(12.5)), "12.5");
    EXPECT_EQ(SqlLiteral(automation::Variant("a'b")), "'a''b'");
}

TEST(SqlText, PatternCharactersAreBracketed) {
    EXPECT_EQ(likeLiteral("50%_[x]*"), "50[%][_][[]x]*");
    EXPECT_EQ(filterLikeLiteral("50%_[x]*"), "50[%]_[[]x][*]");
    EXPECT_EQ(likeLiteral("会员"), "会员");
}

// The engine's LIKE, given the bracketed text, finds exactly the names that
// contain the typed text.
TEST(SqlText, TypedTextInALikePatternMatchesOnlyItself) {
    sqldb::Database db(":memory:");
    tsql::Engine engine;
    engine.execute(db, "create table T (FName varchar(40))", {});
    for (const char* name : {"50%off", "5000ff", "a_b", "axb", "[x]", "x", "O'Neil", "it]s", "会员卡"})
        engine.execute(db, "insert into T values (" + SqlString(name) + ")", {});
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
    const std::pair<const char*, const char*> cases[] = {
        {"0%", "50%off"}, {"_", "a_b"}, {"[x", "[x]"}, {"]", "[x],it]s"}, {"'N", "O'Neil"}, {"员", "会员卡"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(names(typed), expected) << typed;
}
