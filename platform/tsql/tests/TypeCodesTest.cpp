// The types the engine's SQL functions read as whole numbers on SQLite: the
// same types as the names they stand for, and names where the database
// keeps the text.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Fixture.h"
#include "TypeCodes.h"

namespace {

// Each name goes through parseTypeName, then typeCode, then typeOfCode, and the type that comes
// out must equal the one that went in. The ASSERT on the code guards the dereference in the line
// after it and ends the test at the first name without a code, while a wrong type is only recorded
// and the loop goes on.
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
    // The third decimal of 2.345 is rounded, not cut, so the view answers 2.35 and not 2.34.
    EXPECT_EQ(fixture::render(fixture::query(set.db(), "select d from v_Casts")), "2.35");
    sqlite3_stmt* read = nullptr;
    // The definition is read through the raw SQLite handle, so the text compared is what SQLite
    // itself keeps, not what the engine makes of it. The -1 lets SQLite read the query up to its
    // terminating zero.
    ASSERT_EQ(sqlite3_prepare_v2(set.db().handle(), "select sql from sqlite_master where name = 'v_Casts'", -1, &read,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    // The text belongs to the prepared statement and is gone once that is finalized, so it is
    // copied into a string first.
    const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    sqlite3_finalize(read);
    // The quotes are part of what is looked for: the type must stand in the view as a string
    // literal, which a numeric code would not match.
    EXPECT_NE(kept.find("'decimal(10,2)'"), std::string::npos) << kept;
}

// A column's default is kept in the table's definition as a view's query
// is: a default converted for its column names the column's type too.
TEST(TypeCodes, ATablesDefaultKeepsItsCastsTypesByName) {
    auto set = fixture::accountSet();
    // The insert names only k, so both other values come from the defaults: 1.0/3 becomes 0.33 in
    // decimal(10,2), and 2.7 * 1.5 = 4.05 becomes 4 in int. One default is declared with the table
    // and the other by alter table, which covers both ways in.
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
    // The quoted name is needed here, because a bare int also stands in the definition as the
    // declared type of k and n.
    EXPECT_NE(kept.find("'int'"), std::string::npos) << kept;
}

// Every type a value is cast to, from every kind of value: a statement
// (types as numbers) answers as a view (types as names) does, errors too.
TEST(TypeCodes, AStatementsCastsAnswerAsAViewsDo) {
    auto set = fixture::accountSet();
    // The second row holds the edge values: zero, negative fractions, a text that is no number,
    // the base date and a null.
    fixture::run(set.db(), "create table t_From (i int, f float, d decimal(38,10), s nvarchar(40), t datetime, "
                           "m money, b varbinary(8))\n"
                           "insert into t_From values (7, 2.71828, 12345.6789012345, N'42', '2026-12-18 13:45:07.123', "
                           "1234.5678, 0x4142), (0, -0.5, -0.0000000001, N' x ', '1900-01-01', 0, null)");
    const char* types[] = {"decimal(38,38)", "decimal(38,0)",  "decimal(1,0)", "numeric(18,4)", "decimal",
                           "nvarchar(max)",  "varchar(max)",   "char(10)",     "nchar(3)",      "varchar(8000)",
                           "nvarchar(4000)", "datetime",       "smalldatetime", "date",         "money",
                           "smallmoney",     "float",          "real",         "bit",           "tinyint",
                           "smallint",       "int",            "bigint",       "varbinary(max)", "binary(4)",
                           "text",           "ntext"};
    const char* columns[] = {"i", "f", "d", "s", "t", "m", "b"};
    int view = 0;
    for (const char* type : types)
        for (const char* column : columns) {
            // Column e compares the conversion with itself, so the cast is also tried as an
            // operand; a null gives 0, since null = null is not true.
            const std::string select = std::string("select convert(") + type + ", " + column + ") as c, case when "
                                       "convert(" + type + ", " + column + ") = convert(" + type + ", " + column +
                                       ") then 1 else 0 end as e from t_From";
            // An exception becomes a text of its own, so two failures compare equal only if their
            // messages agree.
            auto answer = [&](const std::string& sql) {
                try {
                    return fixture::render(fixture::query(set.db(), sql));
                } catch (const std::exception& e) {
                    return std::string("error: ") + e.what();
                }
            };
            // All 27 types times 7 columns share one database, so each of the 189 views needs its
            // own name.
            const std::string name = "v_Cast" + std::to_string(++view);
            std::string made;
            try {
                fixture::run(set.db(), "create view " + name + " as " + select);
            } catch (const std::exception& e) {
                made = e.what();
            }
            // A view that could not be created is reported with its reason and passed over, since
            // reading from it would only add a second, misleading error.
            if (!made.empty()) {
                ADD_FAILURE() << type << " from " << column << ": " << made;
                continue;
            }
            EXPECT_EQ(answer(select), answer("select c, e from " + name)) << type << " from " << column;
        }
}

}  // namespace
