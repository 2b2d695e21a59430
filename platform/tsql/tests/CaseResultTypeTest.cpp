// A CASE (and COALESCE, which is one) has the type of highest precedence among
// its results; a result that does not convert to it fails the row that takes it.

#include <gtest/gtest.h>

#include "AccountSetTest.h"

using fixture::query;
using fixture::render;
using fixture::text;
using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;

namespace {

using CaseResultType = fixture::AccountSetTest;

TEST_P(CaseResultType, TheResultOfHighestPrecedenceGivesTheType) {
    const struct {
        const char* expr;
        ColumnType type;
        const char* value;   // the value as text
        const char* asText;  // convert(varchar(40), expr)
    } cases[] = {
        {"case when 1 = 1 then '12' else 0 end", ColumnType::Integer, "12", "12"},
        {"case when 1 = 0 then 'x' else 0 end", ColumnType::Integer, "0", "0"},
        {"case when 1 = 1 then '' else 7 end", ColumnType::Integer, "0", "0"},
        {"case when 1 = 1 then 1 else 2.50 end", ColumnType::Decimal, "1", "1.00"},
        {"case when 1 = 1 then '3.5' else 2.50 end", ColumnType::Decimal, "3.5", "3.50"},
        {"case when 1 = 1 then NULL else 5 end", ColumnType::Integer, "NULL", "NULL"},
        {"case when 1 = 0 then NULL when 1 = 1 then 'a' end", ColumnType::Text, "a", "a"},
        {"case when 1 = 0 then 1 end", ColumnType::Integer, "NULL", "NULL"},
        {"case when 1 = 1 then '2024-05-03 23:59:59.999' else getdate() end", ColumnType::DateTime,
         "2024-05-04 00:00:00.000", "May  4 2024 12:00AM"},
        {"case when 1 = 1 then 2 else 1.5e0 end", ColumnType::Float, "2", "2"},
        {"coalesce(NULL, '12', 0)", ColumnType::Integer, "12", "12"},
        {"coalesce(NULL, 2, 1.25)", ColumnType::Decimal, "2", "2.00"},
    };
    for (const auto& c : cases) {
        try {
            auto rs = query(*db, std::string("select ") + c.expr + ", convert(varchar(40), " + c.expr + ")");
            EXPECT_EQ(rs.columns()[0].type.type, c.type) << c.expr;
            EXPECT_EQ(text(rs.at(0, 0)), c.value) << c.expr;
            EXPECT_EQ(text(rs.at(0, 1)), c.asText) << c.expr;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.expr << ": " << e.what();
        }
    }
    // Texts of several lengths: the longest, Unicode when any is.
    auto rs = query(*db, "select case when 1 = 1 then 'abc' else N'中文中文中文' end");
    EXPECT_EQ(rs.columns()[0].type.size, 6);
    EXPECT_TRUE(rs.columns()[0].type.unicode);
}

TEST_P(CaseResultType, ATextThatIsNoNumberFailsOnlyTheRowsThatTakeIt) {
    // Card types with unlimited uses keep FUseNum 0: the text branch is int.
    const std::string lenient =
        "select FCardId, case FUseNum when 0 then '无限次' else FUseNum end as limit_use "
        "from T_Pos_VipRecord where FCardId in ('A001', 'A002') ";
    auto rs = query(*db, lenient + "and FUseNum <> 0");
    EXPECT_EQ(render(rs), "A002|3");
    EXPECT_EQ(rs.columns()[1].type.type, ColumnType::Integer);
    try {
        query(*db, lenient + "order by FCardId");
        ADD_FAILURE() << "a text in an int CASE was answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Conversion);
        EXPECT_EQ(e.nativeError(), 245);
        EXPECT_EQ(e.message().find("无限次"), std::string::npos) << "the message names no value: " << e.message();
    }
    // Written as the server takes it: the number made text.
    EXPECT_EQ(render(query(*db,
                           "select FCardId, case FUseNum when 0 then '无限次' else convert(varchar(10), FUseNum) "
                           "end from T_Pos_VipRecord where FCardId in ('A001', 'A002') order by FCardId")),
              "A001|无限次;A002|3");
    // A text column meeting a number fails the same way, only where it is taken.
    EXPECT_EQ(render(query(*db,
                           "select case when FCardId = 'A002' then FCardType else 0 end from T_Pos_VipRecord "
                           "where FCardId = 'A002'")),
              "2");
    EXPECT_THROW(query(*db,
                       "select case when FCardId = 'A002' then FVipName else 0 end from T_Pos_VipRecord "
                       "where FCardId = 'A002'"),
                 DbError);
    try {
        query(*db, "select case when 1 = 1 then NULL else NULL end");
        ADD_FAILURE() << "a CASE of NULL constants only was answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeError(), 8133);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CaseResultType, fixture::bothBackends(), fixture::backendName);

}  // namespace
