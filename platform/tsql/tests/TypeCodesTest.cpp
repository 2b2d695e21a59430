// The types the engine's SQL functions read as whole numbers on SQLite: the
// same types as the names they stand for, and names where the database
// keeps the text.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Fixture.h"
#include "TypeCodes.h"

namespace {

TEST(TypeCodes, AreTheTypesTheirNamesGive) {
    for (const char* name : {"", "int", "bigint", "bit", "real", "float", "decimal(18,2)", "decimal(38,10)", "numeric(5)",
                             "money", "smallmoney", "char(10)", "varchar(8000)", "nvarchar(4000)", "nchar(1)",
                             "varchar(max)", "text", "ntext", "datetime", "smalldatetime", "varbinary(16)", "image"}) {
        const sqldb::TypeInfo type = sqldb::parseTypeName(name);
        const auto code = tsql::typeCode(type);
        ASSERT_TRUE(code) << name;
        EXPECT_EQ(tsql::typeOfCode(*code), type) << name;
    }
}

TEST(TypeCodes, AViewKeepsItsCastsTypesByName) {
    auto set = fixture::accountSet();
    fixture::run(set.db(), "create table t_Casts (a float)\ninsert into t_Casts values (2.345)\n"
                           "create view v_Casts as select convert(decimal(10,2), a) as d from t_Casts");
    EXPECT_EQ(fixture::render(fixture::query(set.db(), "select d from v_Casts")), "2.35");
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(set.db().handle(), "select sql from sqlite_master where name = 'v_Casts'", -1, &read,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    sqlite3_finalize(read);
    EXPECT_NE(kept.find("'decimal(10,2)'"), std::string::npos) << kept;
}

// A column's default is kept in the table's definition as a view's query
// is: a default converted for its column names the column's type too.
TEST(TypeCodes, ATablesDefaultKeepsItsCastsTypesByName) {
    auto set = fixture::accountSet();
    fixture::run(set.db(), "create table t_Defaults (k int, d decimal(10,2) default (1.0/3))\n"
                           "alter table t_Defaults add n int default (2.7 * 1.5)\n"
                           "insert into t_Defaults (k) values (1)");
    EXPECT_EQ(fixture::render(fixture::query(set.db(), "select k, d, n from t_Defaults")), "1|0.33|4");
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(set.db().handle(), "select sql from sqlite_master where name = 't_Defaults'", -1,
                                 &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    sqlite3_finalize(read);
    EXPECT_NE(kept.find("'decimal(10,2)'"), std::string::npos) << kept;
    EXPECT_NE(kept.find("'int'"), std::string::npos) << kept;
}

}  // namespace
