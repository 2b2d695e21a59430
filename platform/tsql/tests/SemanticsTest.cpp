// The SQL Server behaviour the components rely on, checked on values.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "AccountSetTest.h"
#include "sqldb/DateTime.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

using fixture::query;
using fixture::render;
using fixture::scalar;
using fixture::text;
using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::Value;

namespace {

// Runs a batch without parameters and hands back the code of the DbError it raises. A batch that
// raises none comes back as ErrorCode::Other, and an exception of another type passes through to
// the calling test.
ErrorCode errorOf(sqldb::DbConnection& db, const std::string& sql) {
    try {
        tsql::Engine::shared()->execute(db, sql, {});
    } catch (const DbError& e) {
        return e.code();
    }
    return ErrorCode::Other;
}

using Semantics = fixture::AccountSetTest;

// Each row is run as "select " plus the expression, and the one value that comes back is compared
// in its text form. The rows on t_Stock need the fixture's stock places (highest FItemID 6,
// highest FNumber '03'), and day(getdate()) = 15 needs a clock that the fixture holds on the 15th.
TEST_P(Semantics, ExpressionsFollowTheServer) {
    // Whole-number division cuts toward zero, so -7/2 is -3, while one decimal operand keeps the
    // fraction: 7/2.0 is 3.5. Rounding goes away from zero on a half, so round(-2.5, 0) is -3. In
    // 3 & 5 | 8 the operators go left to right: 3 & 5 is 1, and 1 | 8 is 9.
    struct {
        // substring counts from position 1, so a start of 0 with length 3 covers positions 0, 1
        // and 2 and leaves "ab". len drops trailing blanks but counts leading ones. right(100+5,
        // 2) turns 105 into text and takes "05", the usual way to pad a month or day. datediff
        // counts the boundaries crossed and not the time passed: 10:59 to 11:00 is one hour.
        const char* expr;
        // The text that the value renders to, so its type shows only through its form: 7.5/2.5 is
        // "3", yet a decimal(18,2) cast on to varchar keeps its scale and gives "12.50". SQL NULL
        // is expected as the word NULL.
        const char* value;
    } cases[] = {
        {"7/2", "3"},
        {"-7/2", "-3"},
        {"7/2.0", "3.5"},
        {"-9/4.0", "-2.25"},
        {"7.5/2.5", "3"},
        {"NULL/2.0", "NULL"},
        {"'9'/2.0", "4.5"},
        {"7 % 3", "1"},
        {"'ab' + 'cd'", "abcd"},
        {"'5' + 1", "6"},
        {"1 + '5'", "6"},
        {"'a' + NULL", "NULL"},
        {"NULL + 1", "NULL"},
        {"isnull(NULL, 'x')", "x"},
        {"coalesce(NULL, NULL, 3)", "3"},
        {"case when NULL = NULL then 1 else 0 end", "0"},
        {"case when 'ABC  ' = 'abc' then 1 else 0 end", "1"},
        {"case when 'abc' < 'ABD' then 1 else 0 end", "1"},
        {"case when '10' > 9 then 1 else 0 end", "1"},
        {"len('ab  ')", "2"},
        {"'a' + char(9) + char(66) + nchar(67)", "a\tBC"},
        {"len('  中文')", "4"},
        {"datalength('ab中')", "4"},
        {"left('abcdef', 2)", "ab"},
        {"right('abcdef', 2)", "ef"},
        {"right(100+5, 2)", "05"},
        {"substring('abcdef', 2, 3)", "bcd"},
        {"substring('abcdef', 0, 3)", "ab"},
        {"charindex('CD', 'abcdef')", "3"},
        {"charindex('x', 'abc')", "0"},
        {"replace('aXbxc', 'x', '-')", "a-b-c"},
        {"ltrim('  a ') + '|'", "a |"},
        {"upper('abc')", "ABC"},
        {"abs(-3)", "3"},
        {"round(2.675, 2)", "2.68"},
        {"round(-2.5, 0)", "-3"},
        {"round(1234, -2)", "1200"},
        {"floor(2.7)", "2"},
        {"ceiling(2.1)", "3"},
        {"sign(-4)", "-1"},
        {"cast(2.675 as decimal(18,2))", "2.68"},
        {"cast('12' as int) + 1", "13"},
        {"convert(int, 12.9)", "12"},
        {"convert(float, '1.5') * 2", "3"},
        {"cast(5 as varchar(10)) + 'x'", "5x"},
        {"cast(12.5 as decimal(18,2))", "12.5"},
        {"cast(cast(12.5 as decimal(18,2)) as varchar(20))", "12.50"},
        {"convert(varchar(3), 'abcdef')", "abc"},
        {"Cast(Convert(Decimal(18,2),12.345) As nvarchar(20))", "12.35"},
        {"convert(datetime, '')", "1900-01-01 00:00:00.000"},
        {"cast('2024/5/1' as datetime)", "2024-05-01 00:00:00.000"},
        {"convert(datetime, '15/05/2024', 103)", "2024-05-15 00:00:00.000"},
        {"convert(varchar(20), cast('2024-05-01 13:05' as datetime))", "May  1 2024  1:05PM"},
        {"convert(varchar(10), cast('20240501' as datetime), 120)", "2024-05-01"},
        {"convert(varchar(30), cast('2024-05-01 09:08:07.123' as datetime), 21)", "2024-05-01 09:08:07.123"},
        {"convert(varchar(30), cast('2024-05-01 09:08:07.123' as datetime), 20)", "2024-05-01 09:08:07"},
        {"convert(varchar(30), cast('2024-05-01 09:08:07.123' as datetime), 23)", "2024-05-01"},
        {"convert(varchar(16), cast('2024-05-01 09:08:07.123' as datetime), 121)", "2024-05-01 09:08"},
        {"convert(nvarchar(23), cast('2024-05-01 09:08:07.123' as datetime), 25)", "2024-05-01 09:08:07.123"},
        {"convert(varchar(19), cast('2024-5-1 9:08' as datetime), 120)", "2024-05-01 09:08:00"},
        {"convert(varchar(10), cast(45000 as datetime), 120)", "2023-03-17"},
        {"dateadd(day, 1, '2024-02-28')", "2024-02-29 00:00:00.000"},
        {"dateadd(month, 1, '2024-01-31')", "2024-02-29 00:00:00.000"},
        {"dateadd(yy, -1, '2024-02-29')", "2023-02-28 00:00:00.000"},
        {"DateAdd(Day,10,'')", "1900-01-11 00:00:00.000"},
        {"datediff(day, '2024-05-01 23:59', '2024-05-02 00:01')", "1"},
        {"datediff(month, '2023-12-31', '2024-01-01')", "1"},
        {"datediff(year, '2023-12-31', '2024-01-01')", "1"},
        {"datediff(hour, '2024-05-01 10:59', '2024-05-01 11:00')", "1"},
        {"year('2024-05-15') * 100 + month('2024-05-15')", "202405"},
        {"day(getdate())", "15"},
        {"datepart(weekday, '2024-05-15')", "4"},
        {"Cast(Year('2013-07-04') As varchar(4)) + Right(Cast(100+Month('2013-07-04') As varchar(4)),2) + "
         "Right(Cast(100+Day('2013-07-04') As varchar(4)),2) +'0001'",
         "201307040001"},
        {"(select max(FItemID) from t_Stock)", "6"},
        {"(select top 1 FNumber from t_Stock order by FNumber desc)", "03"},
        {"case when exists(select 1 from t_Stock where FNumber='01') then 'y' else 'n' end", "y"},
        {"case when 'a' in ('A', 'b') then 1 else 0 end", "1"},
        {"case when '2' in (1, 2) then 1 else 0 end", "1"},
        {"case when 'abc' like 'A%' then 1 else 0 end", "1"},
        {"case when 'a1' like '[a-c][0-9]' then 1 else 0 end", "1"},
        {"case when 'd1' like '[a-c]%' then 1 else 0 end", "0"},
        {"case when 'x_y' like 'x!_y' escape '!' then 1 else 0 end", "1"},
        {"isnumeric('12.5') + isnumeric('abc')", "1"},
        {"object_id('T_Pos_VipRecord') - object_id('dbo.t_pos_viprecord')", "0"},
        {"object_id('NoSuchTable')", "NULL"},
        {"nullif(1, 1)", "NULL"},
        {"str(3.14159, 6, 2)", "  3.14"},
        {"replicate('ab', 3)", "ababab"},
        {"stuff('abcdef', 2, 3, 'X')", "aXef"},
        {"3 & 5 | 8", "9"},
        {"round(log(8, 2), 6)", "3"},
        {"round(log(exp(2)), 6)", "2"},
        {"power(2, 10)", "1024"},
        // CAST/CONVERT to a character type without a length gives 30 characters.
        {"convert(varchar, cast('2024-05-01' as datetime), 112)", "20240501"},
        {"cast(12345 as varchar) + 'x'", "12345x"},
        {"cast(12345 as nchar)", "12345"},
        // Decimals are exact: no binary rest after adding, subtracting or multiplying.
        {"case when 0.3 - 0.2 = 0.1 then 1 else 0 end", "1"},
        {"0.1 * 3", "0.3"},
        {"1.1 + 2.2", "3.3"},
        // UNION removes rows that are equal under the text rules.
        {"(select count(*) from (select 'a' x union select 'A ') u)", "1"},
        {"(select count(*) from (select 'a' x union all select 'A') u)", "2"},
    };
    for (const auto& c : cases) {
        // The try stands inside the loop so that an expression that throws fails its own row and
        // the rows after it still run.
        try {
            EXPECT_EQ(text(scalar(*db, std::string("select ") + c.expr)), c.value) << c.expr;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.expr << ": " << e.what();
        }
    }
}

// IF and WHILE compare whole-number variables without the database: the
// answers are the server's, NULL and the types that are not whole numbers
// included.
TEST_P(Semantics, ConditionsOnVariablesFollowTheServer) {
    // Several rows tell a right answer from a near miss. @d is 2.5, so "@d = 2" would be true if
    // the decimal were cut to a whole number. @t is '10', which is greater than 9 as a number but
    // smaller than '9' as text. @big lies beyond the range of int, so a compare made in 32 bits
    // would go wrong.
    struct {
        const char* condition;
        // "1" when the IF branch runs and "0" when ELSE does. An unknown condition takes ELSE,
        // which is why "@none = 0" and "@none <> 0" both expect "0".
        const char* taken;
    } cases[] = {
        {"@i > 4", "1"},
        {"@i < 5", "0"},
        {"@i = 5", "1"},
        {"@i <> 5", "0"},
        {"@i >= 6", "0"},
        {"@i <= 5", "1"},
        {"@i = @i", "1"},
        {"abs(@neg) > 6", "1"},
        {"abs(@neg) = 7", "1"},
        {"@neg < 0", "1"},
        {"@neg > -7", "0"},
        {"@neg = -7", "1"},
        {"@big < -2147483648", "1"},
        {"abs(@big) > 99999999999998", "1"},
        {"abs(@big) < 99999999999999", "0"},
        {"@none = 0", "0"},
        {"@none <> 0", "0"},
        {"abs(@none) >= 0", "0"},
        {"@b = 1", "1"},
        {"@small < 3", "1"},
        {"@d > 2", "1"},
        {"@d = 2", "0"},
        {"@t > 9", "1"},
        {"@t = 10", "1"},
    };
    // @none is declared but left out of the SET list, so it stays NULL. The other values are the
    // ones that the conditions above are worked out from; changing one here changes the expected
    // branches.
    const std::string declared =
        "declare @i int, @neg int, @big bigint, @none int, @b bit, @small tinyint, @d decimal(18,2), @t varchar(10)\n"
        "set @i = 5 set @neg = -7 set @big = -99999999999999 set @b = 1 set @small = 2 set @d = 2.5 set @t = '10'\n";
    for (const auto& c : cases) {
        try {
            // The declarations are repeated before each condition because variables live only as
            // long as their batch.
            EXPECT_EQ(text(scalar(*db, declared + "if " + c.condition + " select 1 else select 0")), c.taken)
                << c.condition;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.condition << ": " << e.what();
        }
    }
}

// "SELECT @v = ?" (or a value written in) with nothing else sets the value
// without the database: each variable takes what the database's road gives
// it (a FROM keeps a text on that road), conversion errors included.
TEST_P(Semantics, VariablesSetFromParametersTakeWhatTheDatabaseGives) {
    // The pairs cover values that fit, values that must be converted (2.75 into an int, 10.255
    // into two decimals, "abcdef" into three characters) and values that the type cannot take,
    // such as "x" for an int or 300 for a tinyint, whose range ends at 255.
    struct {
        const char* type;
        Value bound;
    } cases[] = {
        {"bigint", Value(525)},
        {"bigint", Value(-99999999999999LL)},
        {"int", Value(2.75)},
        {"int", Value("12")},
        {"varchar(3)", Value("abcdef")},
        {"varchar(max)", Value("B'7")},
        {"varchar(max)", Value(5.25)},
        {"decimal(18,2)", Value(10.255)},
        {"datetime", Value("2024-05-20 09:00:00")},
        {"bit", Value(2)},
        {"int", Value()},
        {"int", Value("x")},
        {"tinyint", Value(300)},
    };
    for (const auto& c : cases) {
        const std::string declared = std::string("declare @v ") + c.type + " ";
        // isnull turns NULL into a visible word, so an unset variable can't be mistaken for an
        // empty text. Style 120 matters for the datetime rows alone, where it fixes the form in
        // which the date is read back.
        const std::string read = "\nselect isnull(convert(varchar(40), @v, 120), 'NULL')";
        // Gives the rendered result, or "error" with the code when the batch raises a DbError.
        // Folding failures into the same string lets one comparison cover both outcomes: the two
        // roads must fail alike as well as succeed alike.
        auto answer = [&](const std::string& set) {
            try {
                return render(query(*db, declared + set + read, {c.bound}));
            } catch (const DbError& e) {
                return "error " + std::to_string(static_cast<int>(e.code()));
            }
        };
        // The one-row derived table supplies the FROM that keeps the assignment on the database's
        // road, without changing how many rows assign the variable.
        const std::string byDatabase = answer("select @v = ? from (select 1 as one) one");
        EXPECT_EQ(answer("select @v = ?"), byDatabase) << c.type << " " << text(c.bound);
        // Guards the comparison above: two empty answers would be equal without showing anything
        // about the value.
        EXPECT_NE(byDatabase, "") << c.type;
    }
    // Values written in: a string, whole numbers and NULL.
    const struct {
        // These rows have no parameter, so the value is part of the statement's text. They include
        // a doubled quote inside a string, an N'' literal longer than its varchar(2), a negative
        // number and a text that is no int.
        const char* type;
        const char* written;
    } writtenIn[] = {{"varchar(max)", "'B''7'"},
                     {"varchar(2)", "N'abc'"},
                     {"bigint", "-2000"},
                     {"int", "7"},
                     {"datetime", "'2024-05-20 9:00:00'"},
                     {"int", "'x'"},
                     {"varchar(10)", "null"},
                     {"decimal(18,2)", "12"}};
    for (const auto& c : writtenIn) {
        auto answer = [&](const std::string& from) {
            try {
                return render(query(*db, std::string("declare @v ") + c.type + " select @v = " + c.written + from +
                                             "\nselect isnull(convert(varchar(40), @v, 120), 'NULL')"));
            } catch (const DbError& e) {
                return "error " + std::to_string(static_cast<int>(e.code()));
            }
        };
        // The same assignment is run with and without the FROM clause, so the expected value comes
        // from the database and is not written down here.
        EXPECT_EQ(answer(""), answer(" from (select 1 as one) one")) << c.type << " " << c.written;
    }
    // Two values at once, and a statement that reads its variables after.
    EXPECT_EQ(
        render(query(*db, "declare @a int, @b varchar(10) select @a = ?, @b = ?\nselect @a + 1, @b + '!', @@rowcount",
                     {Value(41), Value("x")})),
        "42|x!|1");
}

// "SET @v = @a + @b" of bigint variables is summed without the database:
// each sum is what the database's road gives, NULL, other types and a sum
// beyond bigint included.
TEST_P(Semantics, SumsOfBigintVariablesTakeWhatTheDatabaseGives) {
    // The third row adds 1 to the largest bigint, which no bigint can hold. In the sixth the sum
    // 2147483648 fits a bigint but not the int it is assigned to, so the limit that counts is that
    // of @v. The last one stores 12 + 30 as text.
    const struct {
        const char* declared;  // @v, @a and @b
        Value a, b;
    } cases[] = {
        {"@v bigint, @a bigint, @b bigint", Value(99999999999990LL), Value(1025)},
        {"@v bigint, @a bigint, @b bigint", Value(-2000), Value(-99999999999999LL)},
        {"@v bigint, @a bigint, @b bigint", Value(9223372036854775807LL), Value(1)},
        {"@v bigint, @a bigint, @b bigint", Value(), Value(5)},
        {"@v bigint, @a bigint, @b int", Value(4000000000LL), Value(7)},
        {"@v int, @a bigint, @b bigint", Value(2147483647LL), Value(1)},
        {"@v varchar(20), @a bigint, @b bigint", Value(12), Value(30)},
    };
    for (const auto& c : cases) {
        // The two operands are set from parameters first, then the given assignment runs, then @v
        // is read. @@rowcount is read along with it, so an assignment that skips the database must
        // also leave the same row count behind.
        auto answer = [&](const std::string& set) {
            try {
                return render(query(*db,
                                    std::string("declare ") + c.declared + " select @a = ?, @b = ?\n" + set +
                                        "\nselect isnull(convert(varchar(40), @v), 'NULL'), @@rowcount",
                                    {c.a, c.b}));
            } catch (const DbError& e) {
                return "error " + std::to_string(static_cast<int>(e.code()));
            }
        };
        const std::string byDatabase = answer("select @v = @a + @b from (select 1 as one) one");
        EXPECT_EQ(answer("set @v = @a + @b"), byDatabase) << c.declared << " " << text(c.a) << " + " << text(c.b);
    }
    // A sum checked against a written number, 7 + -9 = -2, since the loop above only shows that
    // the two roads agree with each other. Here the SET follows on the same line as the SELECT,
    // with no separator.
    EXPECT_EQ(render(query(*db,
                           "declare @a bigint, @b bigint, @v bigint select @a = 7, @b = -9 set @v = @a + @b "
                           "select @v")),
              "-2");
}

// Each failure must arrive as the error code that callers branch on. The messages are not
// compared.
TEST_P(Semantics, ErrorsOfTheServerAreErrors) {
    EXPECT_EQ(errorOf(*db, "select 1/0"), ErrorCode::DivideByZero);
    EXPECT_EQ(errorOf(*db, "select 1.5/0.0"), ErrorCode::DivideByZero);
    // The divisor is a column less itself, so it is zero only once a row is read and cannot be
    // found by looking at the statement's literals.
    EXPECT_EQ(errorOf(*db, "select FAccNum / (FAccNum - FAccNum) from T_Pos_VipRecord where FCardId='A001'"),
              ErrorCode::DivideByZero);
    EXPECT_EQ(errorOf(*db, "select 'abc' + 1"), ErrorCode::Conversion);
    EXPECT_EQ(errorOf(*db, "select cast('1.5x' as int)"), ErrorCode::Conversion);
    EXPECT_EQ(errorOf(*db, "select cast('2024-13-45' as datetime)"), ErrorCode::Conversion);
    // Comparing a text column with a number converts the column's text to a number, so a name that
    // is not a number raises an error and does not simply fail to match.
    EXPECT_EQ(errorOf(*db, "select count(*) from T_Pos_VipRecord where FVipName = 5"), ErrorCode::Conversion);
    // A scalar subquery that returns several rows.
    EXPECT_EQ(errorOf(*db, "select (select FNumber from t_Stock) as x"), ErrorCode::Other);
    try {
        // The same kind of subquery in a filter. 512 is SQL Server's own number for a subquery
        // that returned more than one value, and it is read from nativeError because the general
        // code would not tell this failure from others.
        tsql::Engine::shared()->execute(
            *db, "select FItemID from t_Stock where FNumber = (select FNumber from t_Stock)", {});
        // FAIL leaves the test body at once, so the checks below run only when the expected error
        // was caught.
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeError(), 512);
    }
    EXPECT_EQ(errorOf(*db, "select NoSuchColumn from t_Stock"), ErrorCode::NoSuchColumn);
    EXPECT_EQ(errorOf(*db, "select * from NoSuchTable"), ErrorCode::NoSuchTable);
    // FItemID exists in both tables. A name that fits two tables is reported with the same code as
    // a name that fits none.
    EXPECT_EQ(errorOf(*db, "select FItemID from t_Stock a, t_Item b"), ErrorCode::NoSuchColumn);  // ambiguous
}

// A subquery that fixes each column of a primary key can match one row at most, while one that
// fixes less must still be checked for a second row. The test holds both sides: right values for
// the whole key, error 512 for the rest.
TEST_P(Semantics, ASubqueryByAWholeKeyFindsItsRowAndByLessOfItRefusesSeveral) {
    fixture::run(*db,
                 "create table t_PairPrice (FItemID int not null, FUnitID int not null, FPrice int, "
                 "primary key (FItemID, FUnitID))");
    fixture::run(*db,
                 "insert into t_PairPrice values (1, 1, 25) insert into t_PairPrice values (1, 2, 70) "
                 "insert into t_PairPrice values (2, 1, 40) insert into t_PairPrice values (3, 3, 90)");
    fixture::run(*db, "create table t_PairLine (FLine int, FItemID int, FUnitID int)");
    fixture::run(*db,
                 "insert into t_PairLine values (1, 1, 2) insert into t_PairLine values (2, 2, 1) "
                 "insert into t_PairLine values (3, 2, 2)");
    EXPECT_EQ(render(query(*db,
                           "select l.FLine, (select p.FPrice from t_PairPrice p where p.FItemID = l.FItemID and "
                           "p.FUnitID = l.FUnitID) from t_PairLine l order by l.FLine")),
              "1|70;2|40;3|NULL");
    // The key may also be given with the constant on the left side and with a variable, here item
    // 3 in unit 3.
    EXPECT_EQ(text(scalar(*db,
                          "declare @u int set @u = 3 select (select FPrice from t_PairPrice where 3 = FItemID "
                          "and FUnitID = @u)")),
              "90");
    // Like errorOf but with the server's error number. It returns 0 when the batch succeeds, so a
    // subquery that quietly picks one of its rows cannot pass for 512.
    auto nativeErrorOf = [&](const std::string& sql) {
        try {
            tsql::Engine::shared()->execute(*db, sql, {});
        } catch (const DbError& e) {
            return e.nativeError();
        }
        return 0;
    };
    // Each finds two rows: part of the key, a key column set to one of the
    // table's own, an outer table's column name that the inner table also has.
    const char* several[] = {
        "select (select FPrice from t_PairPrice where FItemID = 1)",
        "select (select FPrice from t_PairPrice where FItemID = 1 or FUnitID = 1)",
        "select (select FPrice from t_PairPrice where FItemID = FUnitID and FUnitID = FItemID)",
        "select (select FPrice from t_PairPrice where FItemID = FItemID and FUnitID = 1) from t_PairLine",
        "select (select p.FPrice from t_PairPrice p where p.FItemID = l.FItemID and p.FUnitID = p.FUnitID) from "
        "t_PairLine l",
    };
    // For example, FItemID = FUnitID written both ways round names both key columns but matches
    // (1,1) and (3,3). In the fourth text both sides of FItemID = FItemID mean the inner table, so
    // the items 1 and 2 in unit 1 match.
    for (const char* sql : several) EXPECT_EQ(nativeErrorOf(sql), 512) << sql;
}

TEST_P(Semantics, AViewDividesAsAQueryDoes) {
    // The literals of a view stay in its text, where the divisor is known.
    fixture::run(*db, "create table t_Halves (a bigint)");
    // The smallest bigint is written as a subtraction because 9223372036854775808, without its
    // sign, is already beyond bigint.
    fixture::run(*db, "insert into t_Halves values (-9223372036854775807 - 1)");
    fixture::run(*db, "create view v_Halves as select a / -1 as q, a % -1 as r, a / 2 as h, a % 3 as m from t_Halves");
    // q is left out, as reading it would fail. For the other columns the smallest bigint gives
    // remainder 0 by -1, exactly half of itself by 2, and -2 by 3, since a remainder takes the
    // sign of the dividend.
    EXPECT_EQ(render(query(*db, "select r, h, m from v_Halves")), "0|-4611686018427387904|-2");
    // The smallest bigint divided by -1 would be 9223372036854775808, one more than bigint holds.
    // The query and the view must both report this as a conversion error and not give back a
    // wrapped value.
    EXPECT_EQ(errorOf(*db, "select a / -1 from t_Halves"), ErrorCode::Conversion);
    EXPECT_EQ(errorOf(*db, "select q from v_Halves"), ErrorCode::Conversion);
}

TEST_P(Semantics, TextComparesWithoutCaseAlsoOnTablesCreatedElsewhere) {
    // The table is made by a direct exec with plain TEXT columns that name no collation, so the
    // text rules have to come from the queries and not from the column definitions.
    db->exec("CREATE TABLE plain(code TEXT, amount NUMERIC, stamp TEXT)");
    db->exec(
        "INSERT INTO plain VALUES ('Abc  ', 10, '2024-05-01 00:00:00.000'), ('abd', 4, '2024-05-02 12:00:00.000')");
    EXPECT_EQ(text(scalar(*db, "select count(*) from plain where code = 'ABC'")), "1");
    EXPECT_EQ(text(scalar(*db, "select count(*) from plain where code in ('abc', 'x')")), "1");
    // 'Abc  ' counts as equal to 'ABC' and so is not greater, which leaves 'abd' as the only row
    // to take the minimum of.
    EXPECT_EQ(text(scalar(*db, "select min(code) from plain where code > 'ABC'")), "abd");
    EXPECT_EQ(text(scalar(*db, "select count(*) from (select distinct upper(code) c from plain) x")), "2");
    // Only the comparison ignores case and trailing blanks. The value itself comes back as stored,
    // with its two blanks.
    EXPECT_EQ(render(query(*db, "select code from plain order by code desc")), "abd;Abc  ");
}

// A short list of values (which SQLite gets as compares, one a value) finds
// what the same list padded beyond that length finds, and what the server
// finds: case and trailing blanks ignored, a NULL on either side matching
// nothing and making NOT IN unknown, texts read as numbers or dates.
TEST_P(Semantics, AShortListOfValuesMatchesWhatALongListMatches) {
    // Row 1 has capitals and trailing blanks, row 3 is NULL in each column that is searched, and
    // row 4 holds a text that reads as a number. The expected row numbers below depend on these
    // four rows.
    fixture::run(*db,
                 "create table t_Listed (FId int not null, FCode varchar(10) null, FNumber int null, FWhen datetime "
                 "null)\n"
                 "insert into t_Listed values (1, 'Abc  ', 1, '2024-05-01')\n"
                 "insert into t_Listed values (2, 'x', 2, '2024-05-02 10:00')\n"
                 "insert into t_Listed values (3, null, null, null)\n"
                 "insert into t_Listed values (4, '3', 3, '2024-05-03')");
    const struct {
        const char* column;
        const char* values;  // three or four
        const char* in;      // the rows IN finds
        // Row 3 never appears here, because NOT IN over a NULL column is unknown. A NULL in the
        // list makes it unknown for each row that has no match, so the whole result is empty.
        const char* notIn;   // and NOT IN
        // Six further values, which bring the list to nine or ten. None of them may match a row of
        // t_Listed, or the long list would rightly find more than the short one.
        const char* padding;
    } cases[] = {
        {"FCode", "'ABC', 'y', 'z'", "1", "2;4", "'p1', 'p2', 'p3', 'p4', 'p5', 'p6'"},
        {"FCode", "'abc ', 'X', '3', 'q'", "1;2;4", "", "'p1', 'p2', 'p3', 'p4', 'p5', 'p6'"},
        {"FCode", "'y', null, 'x'", "2", "", "'p1', 'p2', 'p3', 'p4', 'p5', 'p6'"},
        {"FNumber", "'1', '3', '9'", "1;4", "2", "91, 92, 93, 94, 95, 96"},
        {"FNumber", "2, 7.0, 8", "2", "1;4", "91, 92, 93, 94, 95, 96"},
        {"FNumber", "null, 5, 6", "", "", "91, 92, 93, 94, 95, 96"},
        {"FWhen", "'2024-05-02 10:00', '20240503', '2024/5/9'", "2;4", "1",
         "'2001-01-01', '2001-01-02', '2001-01-03', '2001-01-04', '2001-01-05', '2001-01-06'"},
        {"FCode", "@a, @b, 'y'", "1;2", "4", "'p1', 'p2', 'p3', 'p4', 'p5', 'p6'"},
    };
    for (const auto& c : cases) {
        // Each case runs as four queries: IN and NOT IN, each with the short and the padded list.
        // Padding must not change the expected rows.
        for (bool negated : {false, true}) {
            for (bool padded : {false, true}) {
                const std::string list = std::string(c.values) + (padded ? ", " + std::string(c.padding) : "");
                // The variables are declared for each case though only the last one uses them. @b
                // is 'X ', so it matches the row 'x' only if case and the trailing blank are both
                // ignored.
                const std::string sql = std::string(
                                            "declare @a varchar(10), @b varchar(10)\n"
                                            "select @a = 'abc', @b = 'X '\n"
                                            "select FId from t_Listed where ") +
                                        c.column + (negated ? " not in (" : " in (") + list + ") order by FId";
                EXPECT_EQ(render(query(*db, sql)), negated ? c.notIn : c.in) << sql;
            }
        }
    }
}

// A card's state checked against the four states out of use is compared in
// place: SQLite builds no index of the list for each save that reads it.
TEST_P(Semantics, AShortListOfValuesBuildsNoIndexOfItForEachRun) {
    if (onServer()) GTEST_SKIP() << "the server compares a list as an array";
    // This run comes first for a reason: it makes the engine prepare the statement that is looked
    // up below. The count of 0 says that the card is in none of the four states.
    EXPECT_EQ(text(scalar(*db,
                          "select count(*) from T_Pos_VipRecord where FCardId = 'A001' and FCardStatus in "
                          "('1', '2', '3', '4')")),
              "0");
    std::vector<std::string> kept;
    // sqlite3_next_stmt walks the statements that are prepared on this connection. Their texts are
    // copied out first, because preparing an EXPLAIN on the same connection during the walk would
    // change the list being walked.
    sqlite3* handle = file()->handle();
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
        if (std::string sql = sqlite3_sql(s); sql.find("FCardStatus") != std::string::npos) kept.push_back(sql);
    std::string plan;
    for (const std::string& sql : kept) {
        // EXPLAIN lists the program that SQLite would run, one instruction a row, with the name of
        // the instruction in column 1. The names are joined into one string to search.
        sqldb::Statement explain(*file(), "EXPLAIN " + sql);
        while (explain.step()) plan += explain.column(1).toText() + " ";
    }
    // Without this check the next one would pass on an empty plan, having looked at nothing.
    ASSERT_FALSE(plan.empty()) << "the engine keeps no statement that reads the card's state";
    // OpenEphemeral is the instruction that opens a temporary table, which is how SQLite holds an
    // IN list that it indexes.
    EXPECT_EQ(plan.find("OpenEphemeral"), std::string::npos) << plan;
}

// The same day is written in several forms against a datetime column. If the literals were
// compared as plain text, '2030/01/01' or '20300101' would not equal the stored form, and
// '2030-1-1' would sort in the wrong place.
TEST_P(Semantics, DatesInAnyFormCompareWithStoredDates) {
    auto count = [&](const std::string& where) {
        return text(scalar(*db, "select count(*) from T_Pos_VipRecord where " + where));
    };
    EXPECT_EQ(count("FVipEndDate = '2030-01-01'"), "1");
    EXPECT_EQ(count("FVipEndDate = '2030/01/01'"), "1");
    EXPECT_EQ(count("FVipEndDate = '20300101'"), "1");
    EXPECT_EQ(count("FVipEndDate = '2030-01-01 00:00:00.000'"), "1");
    EXPECT_EQ(count("FVipEndDate >= '2030-1-1' and FVipEndDate < '2031-06-30 12:00:01'"), "2");
    EXPECT_EQ(count("FVipEndDate > '1990-01-01 10:00'"), "3");
    EXPECT_EQ(count("isnull(FModifyDate, '') = ''"), "3");
    // Both ends of BETWEEN are included, so the card that ends at midnight on 2020-01-01 is found
    // by the lower bound itself.
    EXPECT_EQ(count("FVipEndDate between '2020-01-01' and '2020-01-01 23:59'"), "1");
    // Stored in the one canonical form whatever form was written.
    EXPECT_EQ(text(scalar(*db, "select FVipEndDate from T_Pos_VipRecord where FCardId='A002'")),
              "2020-01-01 00:00:00.000");
}

TEST_P(Semantics, DecimalsAreRoundedWhereTheyAreStored) {
    // The cashier's day sums keep their amounts as decimal(20,2).
    fixture::change(*db, "update T_Pos_CasherDaysum set FAmount = 10.005, FRmbAmount = '3.3333' where FPayWay='USD'");
    auto rs =
        query(*db, "select FAmount, FRmbAmount, FAmount / 4, FBills / 2 from T_Pos_CasherDaysum where FPayWay='USD'");
    // The division works on the stored value, 10.01 / 4 = 2.5025, and keeps decimals beyond the
    // column's scale. FBills is a whole number, so its half is cut to 0.
    EXPECT_EQ(render(rs), "10.01|3.33|2.5025|0");
    fixture::change(*db, "update T_Pos_CasherDaysum set FAmount = 10 where FPayWay='USD'");
    // A decimal column that holds a whole number still divides as a decimal.
    EXPECT_EQ(text(scalar(*db, "select FAmount / 4 from T_Pos_CasherDaysum where FPayWay='USD'")), "2.5");
    // The sum is 170 and a third of it never ends, so only the first eight characters are compared
    // and the number of decimals given is left open.
    EXPECT_EQ(text(scalar(*db, "select sum(FAmount) / 3 from T_Pos_CasherDaysum")).substr(0, 8), "56.66666");
}

TEST_P(Semantics, DecimalArithmeticIsExactAtItsScale) {
    // Balances and quantities are compared after arithmetic (what is left, what
    // is fully hooked): a binary rest would turn equal amounts unequal.
    fixture::change(*db, "update T_Pos_CasherDaysum set FAmount = 0.3, FRmbAmount = 0.2 where FPayWay='USD'");
    const char* usd = " from T_Pos_CasherDaysum where FPayWay='USD'";
    // In binary floating point 0.3 - 0.2 is slightly less than 0.1, and this row would be missed.
    EXPECT_EQ(text(scalar(*db, std::string("select count(*)") + usd + " and FAmount-FRmbAmount >= 0.1")), "1");
    EXPECT_EQ(text(scalar(*db, std::string("select FAmount-FRmbAmount") + usd)), "0.1");
    // The opposite case: added in binary, 0.2 and 0.1 come out slightly above 0.3. The sum runs
    // over a column and a literal brought together by UNION ALL, so the exactness must survive a
    // derived table.
    EXPECT_EQ(
        text(scalar(*db, std::string("select case when sum(x) = 0.3 then 1 else 0 end from (select FRmbAmount x") +
                             usd + " union all select 0.1) t")),
        "1");
    fixture::change(*db, "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate) values (7,21,'X7','2024-05-01')");
    fixture::change(
        *db, "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FQty,FAllHookQTY) values (7,1,10,0.3,0.1)");
    fixture::change(*db, "create table #hook (FInterID int, FEntryID int, FHookQty decimal(23,10))");
    fixture::change(*db, "insert into #hook values (7, 1, 0.2)");
    // The test for a fully hooked entry: 0.1 already hooked plus 0.2 now, less the quantity 0.3,
    // must be exactly 0 for the join to count the row. The amounts come from two tables, one of
    // them temporary.
    EXPECT_EQ(text(scalar(*db,
                          "select count(*) from ICStockBillEntry u1 join #hook i1 on i1.FInterID=u1.FInterID "
                          "and i1.FEntryID=u1.FEntryID where u1.FAllHookQTY+i1.FHookQty-u1.FQty=0")),
              "1");
}

TEST_P(Semantics, ResultColumnsCarryTypesAndBaseColumns) {
    // The columns mix base columns with computed ones. over_all is an alias given without AS, and
    // it starts with the letters of the keyword OVER, so it has to be read as one word.
    auto rs =
        query(*db,
              "select FCardId, FAccNum, getdate() as d, count(*) over_all, convert(varchar(10), getdate(), 120) t "
              "from T_Pos_VipRecord group by FCardId, FAccNum");
    const auto& c = rs.columns();
    // An ASSERT and not an EXPECT, since the lines below index the columns and must not run on a
    // shorter list.
    ASSERT_EQ(c.size(), 5u);
    // A plain column still knows the table it comes from and whether it is part of the key, even
    // through GROUP BY. The length of 20 is the declared one and not that of a value.
    EXPECT_EQ(c[0].baseTable, "T_Pos_VipRecord");
    EXPECT_TRUE(c[0].key);
    EXPECT_EQ(c[0].type.type, ColumnType::Text);
    EXPECT_EQ(c[0].type.size, 20);
    EXPECT_EQ(c[1].type.type, ColumnType::Float);
    EXPECT_EQ(c[2].type.type, ColumnType::DateTime);
    EXPECT_EQ(c[3].name, "over_all");
    EXPECT_EQ(c[3].type.type, ColumnType::Integer);
    EXPECT_EQ(c[4].type.type, ColumnType::Text);
    // A computed text takes its size from the length given to convert.
    EXPECT_EQ(c[4].type.size, 10);
    auto id = query(*db, "select FFlowID from T_Pos_AddMoneyList");
    EXPECT_TRUE(id.columns()[0].identity);
    // The type is copied out because the result it belongs to is a temporary that ends with this
    // statement.
    auto amount = query(*db, "select FAmount from T_Pos_CasherDaysum").columns()[0].type;
    EXPECT_EQ(amount.type, ColumnType::Decimal);
    EXPECT_EQ(amount.scale, 2);
}

TEST_P(Semantics, ParametersAreBoundInOrder) {
    // The parameters take the question marks from left to right, a text first and then a number.
    auto rs = query(*db, "Select FTypeId From T_Pos_VipType Where type_name=? and FLimiteCount>=?",
                    {Value("银卡"), Value(5)});
    EXPECT_EQ(render(rs), "02");
    EXPECT_EQ(fixture::change(*db, "UPDATE T_Pos_VipRecord SET FVipName=?,mobile=? WHERE FCardId='A001'",
                              {Value("赵六"), Value("139")}),
              1);
    EXPECT_EQ(text(scalar(*db, "select FVipName + mobile from T_Pos_VipRecord where FCardId='A001'")), "赵六139");
    // A literal stands between the two parameters, so the second one belongs to the third column
    // and not to the second.
    EXPECT_EQ(fixture::change(*db, "INSERT INTO T_Pos_VipRecord (FCardId,FCardType,FVipEndDate) VALUES (?,'01',?)",
                              {Value("B001"), Value("2025/1/2")}),
              1);
    // A date bound as text is brought to the stored form on its way in, just as a written literal
    // is.
    EXPECT_EQ(text(scalar(*db, "select FVipEndDate from T_Pos_VipRecord where FCardId='B001'")),
              "2025-01-02 00:00:00.000");
}

TEST_P(Semantics, ChangesThroughJoinsAndAliases) {
    fixture::change(*db,
                    "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate) values (1,21,'XOUT1','2024-05-01')");
    fixture::change(*db, "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FQty) values (1,1,10,5), (1,2,11,7)");
    fixture::change(*db,
                    "create table #tmpSTInterID(FInterID int not null,FEntryID int not null,FHookQty decimal(23,10))");
    fixture::change(*db, " insert into #tmpSTInterID (FInterID,FEntryID,FHookQty) values(1,2,3)\r\n");
    // The target is named by its alias and stands second in the join. Only entry 2 has a row in
    // the temporary table, so one row changes, from 0 to 3, and entry 1 keeps its 0.
    auto n =
        fixture::change(*db,
                        " Update u1 Set u1.FAllHookQTY=u1.FAllHookQTY+t2.FHookQty \r\n From #tmpSTInterID t2 \r\n"
                        "  inner join ICStockBillEntry u1 on t2.FInterID=u1.FInterID and t2.FEntryID=u1.FEntryID ");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(render(query(*db, "select FEntryID, FAllHookQTY from ICStockBillEntry order by FEntryID")), "1|0;2|3");
    // DELETE t FROM t JOIN ...
    n = fixture::change(*db,
                        "Delete ICStockBillEntry From ICStockBillEntry e inner join #tmpSTInterID t on "
                        "e.FInterID=t.FInterID and e.FEntryID=t.FEntryID");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(text(scalar(*db, "select count(*) from ICStockBillEntry")), "1");
    EXPECT_EQ(fixture::change(*db, "Delete ICStockBill where FInterID=1"), 1);
    // UPDATE t SET ... FROM t, other WHERE: the target named by its table name.
    n = fixture::change(*db,
                        "update T_Pos_VipRecord set FUseNum = t.FuserId from T_Pos_VipType t where "
                        "t.FTypeId = T_Pos_VipRecord.FCardType and T_Pos_VipRecord.FCardId = 'A002'");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(text(scalar(*db, "select FUseNum from T_Pos_VipRecord where FCardId='A002'")), "16395");
}

// A table alias spelled like a built-in function stays the alias, in the
// select list, the join's condition and the filter.
TEST_P(Semantics, AnAliasSpelledLikeABuiltInFunctionNamesItsTable) {
    fixture::change(*db, "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FQty) values (1,1,10,5), (1,2,11,7)");
    // Some of these names are functions that are written with empty brackets, others take
    // arguments, and one is an aggregate. The capital PI checks that the spelling does not matter
    // either.
    for (const char* alias : {"pi", "getdate", "sysdatetime", "getutcdate", "newid", "scope_identity", "host_name",
                              "app_name", "PI", "len", "day", "year", "isnull", "abs", "count"}) {
        SCOPED_TRACE(alias);
        const std::string a = alias;
        // The join pairs each entry with itself. Only the entry with a quantity of 7 passes the
        // filter, which gives item 11.
        EXPECT_EQ(render(query(*db, "select " + a + ".FItemID, e.FQty from ICStockBillEntry " + a +
                                        " join ICStockBillEntry e on " + a + ".FEntryID = e.FEntryID where " + a +
                                        ".FQty > 5 order by " + a + ".FItemID")),
                  "11|7");
        // The same with AS before the alias, and with count(*) beside it, so that for the alias
        // "count" the function and the table name must be told apart in one statement.
        EXPECT_EQ(render(query(*db, "select count(*) from ICStockBillEntry as " + a + " where " + a + ".FItemID = 10")),
                  "1");
    }
}

TEST_P(Semantics, DefinitionsAcceptServerAndJetTypes) {
    fixture::change(
        *db,
        "Create table t_ad_Company (FID Counter, FNumber Text(80) CONSTRAINT UQNumber UNIQUE, FName Text(255), "
        "FLevel Short, FParentID Long, FPassWord Text(255), FAmount Currency, FWhen DateTime, FOn Bit, "
        "CONSTRAINT PrimaryKey PRIMARY KEY (FID))");
    fixture::change(
        *db,
        "insert into t_ad_Company (FNumber,FName,FLevel,FAmount,FWhen,FOn) values ('01','A',1,1.23456,'2024-01-01',1)");
    // FID was not given, so the Counter column numbered the row itself. Currency keeps four
    // decimals, and 1.23456 becomes 1.2346.
    EXPECT_EQ(render(query(*db, "select FID, FNumber, FAmount, FWhen from t_ad_Company")),
              "1|01|1.2346|2024-01-01 00:00:00.000");
    // A company's number is one company's: refused as its column's rule says it.
    EXPECT_EQ(errorOf(*db, "insert into t_ad_Company (FNumber) values ('01')"), ErrorCode::Refused);
    // The table already holds a row and the new column allows no NULL, so that row needs a value:
    // it reads 0.
    fixture::change(*db, "Alter Table t_ad_Company Add Column FExtra Short Not NULL");
    EXPECT_EQ(text(scalar(*db, "select FExtra from t_ad_Company")), "0");
    // One ADD with two columns. The next line adds the first of them again and must be refused.
    fixture::change(*db, "alter table t_ad_Company add FCompanyName varchar(80),FDescription varchar(80)");
    EXPECT_EQ(errorOf(*db, "alter table t_ad_Company add FCompanyName varchar(80)"), ErrorCode::Other);
    fixture::change(
        *db, "ALTER TABLE t_ad_Company ADD CONSTRAINT FK_Parent FOREIGN KEY (FParentID) REFERENCES t_ad_Company(FID)");
    fixture::change(*db,
                    "create table T_Seq (FID int identity(1000,1) primary key, FName varchar(10) not null default '')");
    // Two statements in one batch with nothing between them. The second has no INTO and no column
    // list, so its single value goes to FName and the identity column is passed over.
    fixture::change(*db, "insert into T_Seq (FName) values ('a') insert T_Seq values ('b')");
    // The numbers start at 1000 and go up by 1. @@IDENTITY belongs to the session and not to the
    // row, so both rows show the last number, 1001.
    EXPECT_EQ(render(query(*db, "select FID, FName, @@IDENTITY from T_Seq order by FID")), "1000|a|1001;1001|b|1001");
    fixture::change(*db, "create index IX_Seq on T_Seq (FName desc)");
    fixture::change(*db, "drop table T_Seq");
    EXPECT_EQ(text(scalar(*db, "select object_id('T_Seq')")), "NULL");
}

TEST_P(Semantics, ThreePartNamesReachTheCatalogueFile) {
    // A catalogue is an attached file on SQLite, a schema of its name on the server.
    auto dir = std::filesystem::temp_directory_path() / ("tsql-acctctl-" + std::to_string(::getpid()));
    auto ctl = (dir / "AcctCtl.db").string();
    if (onServer()) {
        db->exec(
            "CREATE SCHEMA acctctl; CREATE TABLE acctctl.\"T_AcctAllUser\" (\"FUserName\" text COLLATE \"tsql_ci\"); "
            "INSERT INTO acctctl.\"T_AcctAllUser\" VALUES ('Admin'); CREATE TABLE acctctl.\"T_AcctNo\" (\"FID\" "
            "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, \"FName\" text COLLATE \"tsql_ci\")");
    } else {
        std::filesystem::create_directories(dir);
        // The catalogue file is filled through a connection of its own, which closes at the end of
        // this block, before the queries below attach the file by name.
        sqldb::Database other(ctl);
        other.exec("CREATE TABLE T_AcctAllUser (FUserName TEXT COLLATE TEXTCI)");
        other.exec("INSERT INTO T_AcctAllUser VALUES ('Admin')");
        other.exec("CREATE TABLE T_AcctNo (FID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT COLLATE TEXTCI)");
        // Turns a catalogue name into the path of its file. The lambda holds ctl by reference, so
        // it may be called only while this test body is running. An unknown name gives nullopt,
        // which the queries on Nowhere below rely on.
        file()->setCatalogResolver([&](std::string_view name) -> std::optional<std::string> {
            if (sqldb::equalsIgnoreCase(name, "AcctCtl")) return ctl;
            return std::nullopt;
        });
    }
    EXPECT_NE(text(scalar(*db, "select object_id('AcctCtl..T_AcctAllUser') as Name")), "NULL");
    EXPECT_EQ(text(scalar(*db, "select count(*) from AcctCtl..T_AcctAllUser where FUserName='ADMIN'")), "1");
    // An unknown catalogue gives NULL from object_id, but an error as soon as a query reads from
    // it.
    EXPECT_EQ(text(scalar(*db, "select object_id('Nowhere..T_AcctAllUser') as Name")), "NULL");
    EXPECT_EQ(errorOf(*db, "select * from Nowhere..T_AcctAllUser"), ErrorCode::NoSuchTable);
    // A value given for a catalogue table's identity moves it on there too.
    fixture::change(*db,
                    "set identity_insert AcctCtl.dbo.T_AcctNo on\n"
                    "insert into AcctCtl.dbo.T_AcctNo (FID, FName) values (7, 'seven')\n"
                    "set identity_insert AcctCtl.dbo.T_AcctNo off\n"
                    "insert into AcctCtl..T_AcctNo (FName) values ('eight')");
    EXPECT_EQ(render(query(*db, "select FID, FName, @@identity from AcctCtl..T_AcctNo order by FID")),
              "7|seven|8;8|eight|8");
    // The connections are closed before the directory goes, so the attached file is no longer in
    // use when it is deleted. On the server no directory was made, and remove_all does nothing for
    // a path that does not exist.
    if (set) set->close();
    std::filesystem::remove_all(dir);
}

TEST_P(Semantics, SessionOptionsAreAccepted) {
    // The options follow one another without separators, so the parser must know where each one
    // ends. An UPDATE stands among them, and neither it nor the options may add a result set.
    auto r = tsql::Engine::shared()->execute(
        *db,
        "SET NOCOUNT ON SET XACT_ABORT OFF SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED DBCC TRACEOFF(1204) "
        "SET ANSI_NULLS ON update t_Stock set FName=FName SET NOCOUNT OFF",
        {});
    EXPECT_TRUE(r.results.empty());
}

}  // namespace

namespace {
TEST_P(Semantics, UpdateThroughADerivedTable) {
    // The change goes through the derived table to t_Stock itself. Its inner filter and the outer
    // FItemID < 5 both limit the rows: two of the four names get the star.
    auto n = fixture::change(
        *db,
        "Update v Set v.FName = v.FName + '*' From (select FItemID, FName from t_Stock where FDeleted = 0) v "
        "where v.FItemID < 5");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(render(query(*db, "select FName from t_Stock order by FItemID")), "总店*;总店仓*;分店;旧店");
    // A count has no single row behind it that could be changed, so such a derived table is
    // refused as a target.
    EXPECT_EQ(errorOf(*db, "Update v Set v.c = 1 From (select count(*) c from t_Stock) v"), ErrorCode::Unsupported);
}
// One query converting a datetime into texts of a dozen lengths: each of its
// conversions reads its own two types, however many others run beside it.
TEST_P(Semantics, ManyConversionsInARowKeepEachItsOwnTypes) {
    fixture::change(*db, "create table #when (d datetime)");
    fixture::change(*db, "insert into #when values ('2024-05-15 10:30')");
    std::string sql = "select ";
    // Builds one SELECT with twelve conversions that differ only in their length. Each must cut
    // "May 15 2024 ..." at its own length, so a type shared between calls would show as a repeated
    // or wrong cut.
    for (int n = 1; n <= 12; ++n)
        sql += (n > 1 ? "," : "") + std::string("convert(varchar(") + std::to_string(n) + "), d)";
    EXPECT_EQ(render(query(*db, sql + " from #when")),
              "M|Ma|May|May |May 1|May 15|May 15 |May 15 2|May 15 20|May 15 202|May 15 2024|May 15 2024 ");
}
// DATEPART, YEAR, MONTH and DAY of every row, of dates stored as datetime
// and of a text in another shape.
TEST_P(Semantics, EveryPartOfADateOnEveryRow) {
    fixture::change(*db, "create table #days (d datetime, s varchar(30))");
    fixture::change(*db, "insert into #days values ('2024-02-29 13:07:05.997', '2024-02-29 13:07:05.997')");
    fixture::change(*db, "insert into #days values ('1999-12-31', '12/31/1999 08:30')");
    // 2024-02-29 is day 31 + 29 = 60 of the year and a Thursday, which is 5 when Sunday is 1. The
    // s column takes the road of a text that is read as a date, and '12/31/1999 08:30' is read
    // with the month first.
    EXPECT_EQ(render(query(*db,
                           "select year(d), month(d), day(d), datepart(quarter, d), datepart(dayofyear, d), "
                           "datepart(weekday, d), datepart(hour, d), datepart(minute, d), datepart(second, d), "
                           "datepart(millisecond, d), datepart(yy, s), datepart(MM, s), datepart(hh, s) "
                           "from #days order by d desc")),
              "2024|2|29|1|60|5|13|7|5|997|2024|2|13;1999|12|31|4|365|6|0|0|0|0|1999|12|8");
}
// Runs each test of this suite once for each backend that the fixture lists, so an expected value
// here has to hold on both. Where they must differ, a test asks onServer().
INSTANTIATE_TEST_SUITE_P(Backends, Semantics, fixture::bothBackends(), fixture::backendName);

}  // namespace
