// Every value an INSERT or an UPDATE stores is checked against the column it
// goes into, whatever way it is written (a literal, a parameter, a
// variable): a character GBK lacks in a varchar column, a text longer than
// the column, no real date in a datetime column, more decimals than money
// keeps, a figure beyond what money counts exactly. The refusal names the
// field as the clerk knows it, and nothing of the statement is written.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "AccountSetTest.h"

using fixture::query;
using fixture::render;
using sqldb::DbError;
using sqldb::Value;

namespace {

using StoredValue = fixture::AccountSetTest;

// What a statement leaves: "stored", or the refusal's number and words.
std::string outcome(sqldb::DbConnection& db, const std::string& text, const std::vector<Value>& params = {}) {
    try {
        fixture::change(db, text, params);
        return "stored";
    } catch (const DbError& e) {
        return (e.code() == sqldb::ErrorCode::Refused ? "refused " : "failed ") + std::to_string(e.nativeError()) +
               " " + e.message();
    }
}

TEST_P(StoredValue, AValueItsColumnCannotHoldIsRefusedNamingTheField) {
    const std::string insert = "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, birthday, FVipTax) values ";
    const std::string update = "update T_Pos_VipRecord set ";
    const struct {
        std::string text;
        std::vector<Value> params;
        std::string said;
    } cases[] = {
        {insert + "('V1', '01', '结😀', null, 0)",
         {},
         "refused 8114 【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。"},
        {insert + "(?, '01', ?, null, 0)",
         {Value("V1"), Value("𠀀")},
         "refused 8114 【姓名】不能输入“𠀀”：这个字符不在GBK字符集中，保存不了。"},
        {insert + "('V1', '01', '张三丰张三丰张三丰张三丰', null, 0)",
         {},
         "refused 8152 【姓名】最多只能输入20个字节（一个汉字算2个字节），输入的内容过长。"},
        {insert + "('V1', '01', 'a', '2026-02-29', 0)", {}, "refused 241 【出生日期】“2026-02-29”不是有效的日期。"},
        {insert + "('V1', '01', 'a', ?, 0)", {Value("abc")}, "refused 241 【出生日期】“abc”不是有效的日期。"},
        {insert + "('V1', '01', 'a', null, 1.005)",
         {},
         "refused 8114 “1.005”的小数超过2位，【会费】最多只能有2位小数。"},
        {insert + "('V1', '01', 'a', null, ?)",
         {Value(10000000000000.0)},
         "refused 8115 【会费】的值必须在-9999999999999.99至9999999999999.99之间。"},
        {"declare @n varchar(40) set @n = '值😀' " + update + "FVipName = @n where FCardId = 'A001'",
         {},
         "refused 8114 【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。"},
        // A text the conversion at the write cannot read, a figure no number, a day of year 0.
        {update + "FVipTax = ? where FCardId = 'A001'",
         {Value("1,000")},
         "refused 8114 “1,000”不是数字，【会费】需要输入数字。"},
        {update + "FUseNum = ? where FCardId = 'A001'",
         {Value("1,000")},
         "refused 8114 “1,000”不是数字，【限用次数】需要输入数字。"},
        {update + "FVipTax = ? where FCardId = 'A001'",
         {Value(std::numeric_limits<double>::infinity())},
         "refused 8114 “INF”不是数字，【会费】需要输入数字。"},
        {update + "FVipTax = ? where FCardId = 'A001'",
         {Value("-0.005")},
         "refused 8114 “-0.005”的小数超过2位，【会费】最多只能有2位小数。"},
        {update + "birthday = ? where FCardId = 'A001'",
         {Value("0000-00-00")},
         "refused 241 【出生日期】“0000-00-00”不是有效的日期。"},
        // Bytes that are no UTF-8 are no character GBK holds.
        {update + "FVipName = ? where FCardId = 'A001'",
         {Value(std::string("a\xff"))},
         "refused 8114 【姓名】不能输入“\xef\xbf\xbd”：这个字符不在GBK字符集中，保存不了。"},
        {update + "FUseNum = 'abc' where FCardId = 'A001'",
         {},
         "refused 8114 “abc”不是数字，【限用次数】需要输入数字。"},
        // A column without a caption is named by itself.
        {"update t_SystemProfile set FDescription = '😀' where FKey = 'x'",
         {},
         "refused 8114 【FDescription】不能输入“😀”：这个字符不在GBK字符集中，保存不了。"},
        // No control character in a field of one line; the program's own
        // texts (a column with no field) keep their line breaks, and no other.
        {update + "FVipName = ? where FCardId = 'A001'",
         {Value("111\t")},
         "refused 8114 【姓名】不能输入控制字符（制表符），保存不了。"},
        {update + "memo = '第一行\r\n第二行' where FCardId = 'A001'",
         {},
         "refused 8114 【备注】不能输入控制字符（回车符），保存不了。"},
        {"update t_SystemProfile set FDescription = ? where FKey = 'x'",
         {Value(std::string("a\0b", 3))},
         "refused 8114 【FDescription】不能输入控制字符（U+0000），保存不了。"},
        {"update t_SystemProfile set FDescription = ? where FKey = 'x'", {Value("第一行\r\n\t第二行")}, "stored"},
        // A password's refusal shows nothing of it, not even the refused character.
        {update + "password = ? where FCardId = 'A001'",
         {Value("pw😀")},
         "refused 8114 【密码】中有不在GBK字符集中的字符，保存不了。"},
        {update + "password = ? where FCardId = 'A001'",
         {Value("p\tw")},
         "refused 8114 【密码】中有控制字符，保存不了。"},
        // The edges of what a column holds: the years of a datetime, a
        // smallint's range, the points' hundredths and bound.
        {update + "birthday = ? where FCardId = 'A001'",
         {Value("1752-12-31")},
         "refused 241 【出生日期】“1752-12-31”不是有效的日期。"},
        {update + "birthday = ? where FCardId = 'A001'", {Value("1753-01-01")}, "stored"},
        {update + "birthday = '9999-12-31 23:59:59' where FCardId = 'A001'", {}, "stored"},
        // A number is as many days after 1900-01-01, held to the same years
        // however it is written.
        {update + "birthday = ? where FCardId = 'A001'",
         {Value(std::int64_t{2958464})},
         "refused 241 【出生日期】“2958464”不是有效的日期。"},
        {update + "birthday = -53691 where FCardId = 'A001'", {}, "refused 241 【出生日期】“-53691”不是有效的日期。"},
        {"declare @d float set @d = 2958464.5 " + update + "birthday = @d where FCardId = 'A001'",
         {},
         "refused 241 【出生日期】“2958464.5”不是有效的日期。"},
        {update + "birthday = 1000000000000 where FCardId = 'A001'",
         {},
         "refused 241 【出生日期】“1000000000000”不是有效的日期。"},
        {update + "birthday = ? where FCardId = 'A001'", {Value(std::int64_t{2958463})}, "stored"},
        {update + "FDeleted = ? where FCardId = 'A001'",
         {Value(std::int64_t{32768})},
         "refused 8115 【FDeleted】的值必须在-32768至32767之间。"},
        {update + "FDeleted = -32769 where FCardId = 'A001'",
         {},
         "refused 8115 【FDeleted】的值必须在-32768至32767之间。"},
        {update + "FDeleted = ? where FCardId = 'A001'", {Value(std::int64_t{32767})}, "stored"},
        {update + "FDeleted = -32768 where FCardId = 'A001'", {}, "stored"},
        {update + "FDecNum = ? where FCardId = 'A001'",
         {Value(0.001)},
         "refused 8114 “0.001”的小数超过2位，【已用积分】最多只能有2位小数。"},
        {update + "FDecNum = ? where FCardId = 'A001'",
         {Value(10000000000000.0)},
         "refused 8115 【已用积分】的值必须在-9999999999999.99至9999999999999.99之间。"},
        {update + "FDecNum = ?, FDeleted = 0 where FCardId = 'A001'", {Value(9999999999999.99)}, "stored"},
        // What the columns hold is stored.
        {insert + "('V1', '01', '张三丰', '2024-02-29', 1.01)", {}, "stored"},
        {update + "FVipTax = ?, FVipName = ? where FCardId = 'V1'", {Value(0.1 + 0.2), Value("李四")}, "stored"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(*db, c.text, c.params), c.said) << c.text;
    EXPECT_EQ(render(query(*db,
                           "select FVipName, convert(varchar(10), birthday, 120), convert(varchar(20), cast(FVipTax as "
                           "decimal(18,2))) "
                           "from T_Pos_VipRecord where FCardId like 'V%'")),
              "李四|2024-02-29|0.30");
}

TEST_P(StoredValue, ATextSQLMakesIsHeldToTheCharactersOfItsColumn) {
    // On the file the text is checked as it is stored; the server holds it to the length.
    const std::string said =
        outcome(*db, "update T_Pos_VipRecord set FVipName = FVipName + N'😀' where FCardId = 'A001'");
    if (onServer()) EXPECT_EQ(said, "stored");
    else EXPECT_EQ(said, "refused 8114 【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。");
    // A temporary table holds what it is given.
    EXPECT_EQ(outcome(*db, "create table #t (v varchar(10)) insert into #t values ('😀')"), "stored");
}

// Outcome of each statement in turn.
struct Stated {
    std::string text;
    std::vector<Value> params;
    std::string said;
};

const std::string kInsertCard = "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, birthday, FVipTax) ";
const std::string kNotADate = "refused 241 【出生日期】“2026-02-29”不是有效的日期。";
const std::string kThreeDecimals = "refused 8114 “1.005”的小数超过2位，【会费】最多只能有2位小数。";

TEST_P(StoredValue, TheValuesOfInsertSelectAreCheckedAsThoseOfValues) {
    const Stated cases[] = {
        {kInsertCard + "select 'V2', '01', 'a', ?, 0", {Value("2026-02-29")}, kNotADate},
        {kInsertCard + "select 'V2', '01', 'a', null, ?", {Value("1.005")}, kThreeDecimals},
        {kInsertCard + "select 'V2', '01', 'a', null, 1.005", {}, kThreeDecimals},
        {kInsertCard + "select 'V2', '01', ?, null, 0",
         {Value("结😀")},
         "refused 8114 【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。"},
        {kInsertCard + "select 'V2', '01', '张三', ?, ?", {Value("2024-02-29"), Value(1.01)}, "stored"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(*db, c.text, c.params), c.said) << c.text;
    EXPECT_EQ(render(query(*db,
                           "select FVipName, convert(varchar(10), birthday, 120), convert(varchar(20), cast(FVipTax as "
                           "decimal(18,2))) from T_Pos_VipRecord where FCardId = 'V2'")),
              "张三|2024-02-29|1.01");
}

TEST_P(StoredValue, ANumberOrDateSQLComputesIsCheckedAsItIsStored) {
    if (onServer()) GTEST_SKIP() << "the server stores what SQL computes as its column's type takes it";
    const std::string update = "update T_Pos_VipRecord set ";
    const Stated cases[] = {
        {update + "FVipTax = isnull(FVipTax, 0) + ? where FCardId = 'A001'", {Value(1.005)}, kThreeDecimals},
        {update + "FVipTax = isnull(FVipTax, 0) + ? where FCardId = 'A001'",
         {Value(10000000000000.0)},
         "refused 8115 【会费】的值必须在-9999999999999.99至9999999999999.99之间。"},
        {update + "birthday = convert(varchar(8), ?) + '29' where FCardId = 'A001'", {Value("2026-02-")}, kNotADate},
        {kInsertCard + "select 'V2', '01', 'a', birthday, FVipTax + 1.005 from T_Pos_VipRecord where FCardId = 'A001'",
         {},
         kThreeDecimals},
        {update + "FDeleted = FDeleted + ? where FCardId = 'A001'",
         {Value(std::int64_t{32768})},
         "refused 8115 【FDeleted】的值必须在-32768至32767之间。"},
        {update + "birthday = convert(varchar(4), ?) + '-12-31 00:00:00.000' where FCardId = 'A001'",
         {Value(std::int64_t{1752})},
         "refused 241 【出生日期】“1752-12-31 00:00:00.000”不是有效的日期。"},
        {update + "birthday = isnull(FDeleted, 0) + ? where FCardId = 'A001'",
         {Value(std::int64_t{2958464})},
         "refused 241 【出生日期】“2958464”不是有效的日期。"},
        {update + "FVipName = FVipName + char(9) where FCardId = 'A001'",
         {},
         "refused 8114 【姓名】不能输入控制字符（制表符），保存不了。"},
        // A text read from a column that keeps line breaks is checked for a
        // field of one line, though it is no longer than the field.
        {"create table t_note (d varchar(10)) insert into t_note values ('l1' + char(13) + char(10) + 'l2') " + update +
             "FVipName = N.d from T_Pos_VipRecord, t_note N where FCardId = 'A001'",
         {},
         "refused 8114 【姓名】不能输入控制字符（回车符），保存不了。"},
        // A temporary table holds what it is given: what comes from one is
        // checked, though its column's type is the target's.
        {"create table #wide (d nvarchar(10)) insert into #wide values ('a' + char(1)) "
         "create table t_wide (v nvarchar(20)) insert into t_wide select d from #wide",
         {},
         "refused 8114 【v】不能输入控制字符（U+0001），保存不了。"},
        {"create table #deleted (FDeleted smallint) insert into #deleted values (40000) "
         "update T_Pos_VipRecord set FDeleted = D.FDeleted from T_Pos_VipRecord, #deleted D where FCardId = 'A001'",
         {},
         "refused 8115 【FDeleted】的值必须在-32768至32767之间。"},
        // What the columns hold is stored.
        {kInsertCard + "select 'V2', '01', 'a', dateadd(day, 1, '2024-02-28'), FVipTax + 0.1 + 0.2 "
                       "from T_Pos_VipRecord where FCardId = 'A001'",
         {},
         "stored"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(*db, c.text, c.params), c.said) << c.text;
    // A number no date reaches overflows, as the server says it.
    EXPECT_EQ(outcome(*db, "select cast(1000000000000 as datetime)"),
              "failed 8115 Arithmetic overflow error converting expression to data type datetime.");
    EXPECT_EQ(render(query(*db,
                           "select convert(varchar(10), birthday, 120), convert(varchar(20), cast(FVipTax - "
                           "(select FVipTax from T_Pos_VipRecord where FCardId = 'A001') as decimal(18,2))) "
                           "from T_Pos_VipRecord where FCardId = 'V2'")),
              "2024-02-29|0.30");
}

TEST_P(StoredValue, ACodeColumnTakesOnlyTheCodesItsTableHolds) {
    fixture::change(*db, "create table t_ad_dbtype (FTypeID int not null primary key, FDBMSName varchar(80) not null)");
    fixture::change(*db, "insert into t_ad_dbtype values (1, 'server')");
    fixture::change(
        *db, "create table t_ad_xwaccount_gl (FAcctNumber varchar(80) not null, FDBType int not null default 1)");
    const std::string notHeld = "refused 8114 【数据库类型】“999”不存在。";
    const Stated cases[] = {
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) values ('1', ?)", {Value(std::int64_t{999})}, notHeld},
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) values ('1', 999)", {}, notHeld},
        {"declare @t int set @t = 999 insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) values ('1', @t)",
         {},
         notHeld},
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) values ('1', ?)", {Value("1")}, "stored"},
        {"update t_ad_xwaccount_gl set FDBType = ? where FAcctNumber = '1'", {Value(std::int64_t{999})}, notHeld},
        // A code SQL computes is looked up row by row.
        {"update t_ad_xwaccount_gl set FDBType = FDBType + 998 where FAcctNumber = '1'", {}, notHeld},
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) select '3', FTypeID + 998 from t_ad_dbtype",
         {},
         notHeld},
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) select '3', max(FTypeID) from t_ad_dbtype",
         {},
         "stored"},
        // The codes are asked as the statement runs: a code made since is taken.
        {"insert into t_ad_dbtype values (999, 'another')", {}, "stored"},
        {"update t_ad_xwaccount_gl set FDBType = FDBType + 998 where FAcctNumber = '3'", {}, "stored"},
        {"update t_ad_xwaccount_gl set FDBType = ? where FAcctNumber = '1'", {Value(std::int64_t{999})}, "stored"},
        {"insert into t_ad_xwaccount_gl (FAcctNumber, FDBType) values ('2', 999)", {}, "stored"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(*db, c.text, c.params), c.said) << c.text;
    EXPECT_EQ(render(query(*db, "select FAcctNumber, FDBType from t_ad_xwaccount_gl order by FAcctNumber")),
              "1|999;2|999;3|999");
}

TEST_P(StoredValue, TheColumnOfAParameterIsFoundWithoutRunningTheText) {
    auto& engine = *tsql::Engine::shared();
    auto column = engine.parameterColumn(*db, "update t_ad_x set a = 1 where b = ?", 0);
    EXPECT_FALSE(column.has_value());
    column = engine.parameterColumn(*db, "Update T_Pos_VipRecord Set FVipName=?, birthday=? where FCardId=?", 1);
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(column->table + "." + column->column, "T_Pos_VipRecord.birthday");
    // A "?" compared, not stored, has no column.
    EXPECT_FALSE(engine.parameterColumn(*db, "Update T_Pos_VipRecord Set FVipName=? where FCardId=?", 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredValue, fixture::bothBackends(), fixture::backendName);

}  // namespace
