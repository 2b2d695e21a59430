// The layer with the T-SQL engine as its executor: what only T-SQL texts
// can show (tables made by T-SQL DDL, EXEC, dbo. functions, typed expressions).
#ifdef ADO_TESTS_WITH_TSQL

#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "sqldb/ProcedureRegistry.h"
#include "tsql/Engine.h"

using namespace adotest;
using automation::Variant;

namespace {

// Runs the usual database fixture with the shared T-SQL engine as the connection's executor, so
// the SQL texts of these tests go through it rather than the default one.
class EngineTest : public DatabaseTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the executor is then set on the cn it leaves
        // ready.
        DatabaseTest::SetUp();
        cn->setExecutor(tsql::Engine::shared());
    }
    // The registry is one instance for the whole process, so a name left in it would still be
    // there for later tests. The removal runs after each test of the fixture, including those that
    // registered neither name.
    void TearDown() override {
        sqldb::ProcedureRegistry::instance().unregisterProcedure("sp_ObjectInUsed");
        sqldb::ProcedureRegistry::instance().unregisterFunction("fn_Twice");
    }
};

TEST_F(EngineTest, TablesMadeThroughTheLayerCompareTextAsTheAccountSetsExpect) {
    exec("create table T_Pos_VipType (FTypeId char(2) not null primary key, type_name varchar(30) not null)");
    exec("insert into T_Pos_VipType values ('01', 'Gold'); insert into T_Pos_VipType values ('02', 'silver ')");
    // The table names no collation, yet 'GOLD' finds 'Gold' and, below, 'Silver' finds the stored
    // 'silver ' with its trailing blank.
    EXPECT_EQ(query("select count(*) from T_Pos_VipType where type_name = 'GOLD'")->value(0).toLong(), 1);
    EXPECT_EQ(query("select count(*) from T_Pos_VipType where type_name = 'Silver'")->value(0).toLong(), 1);
    // A type's code is one type's: a second is refused as the column's rule refuses a value.
    EXPECT_EQ(errorOf([&] { exec("insert into T_Pos_VipType values ('01', 'dup')"); }), ado::err::ValueRefused);
    // Descending order puts 'silver ' before 'Gold', so the current row is the one with code 02.
    auto rs = query("select * from T_Pos_VipType order by type_name desc");
    EXPECT_EQ(rs->value("FTypeId").toString(), "02");
    EXPECT_EQ(rs->fields()->item(Variant("type_name"))->type(), ado::adVarChar);
    EXPECT_EQ(rs->fields()->item(Variant("type_name"))->definedSize(), 30);
}

TEST_F(EngineTest, ExecTextAndDboFunctionsReachTheRegistry) {
    sqldb::ProcedureDefinition def;
    def.name = "sp_ObjectInUsed";
    // Parameters are declared with their "@", while the body asks for them without it. "@Where" is
    // an output parameter and carries an empty default value.
    def.parameters = {{"@ObjectType", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)},
                      {"@ItemID", sqldb::TypeInfo::text(20)},
                      {"@Where", sqldb::TypeInfo::text(40), sqldb::ParamDirection::Output, sqldb::Value()}};
    def.body = [](sqldb::ProcedureCall& call) {
        // The text '12' passed by the batch gives the return value 1; another item would give 0.
        call.returnValue = call.argument("ItemID").toText() == "12" ? 1 : 0;
        call.argument("Where") = sqldb::Value("T_Pos_VipRecord");
    };
    sqldb::ProcedureRegistry::instance().registerProcedure(def);
    // The return value lands in @r and the output argument in @w, and the last select brings both
    // back as columns.
    auto rs = query(
        "declare @r int, @w varchar(40)\r\n"
        "exec @r = sp_ObjectInUsed 50, '12', @w output\r\n"
        "select @r as r, @w as w");
    EXPECT_EQ(rs->value("r").toLong(), 1);
    EXPECT_EQ(rs->value("w").toString(), "T_Pos_VipRecord");

    sqldb::ScalarFunctionDefinition fn;
    fn.name = "fn_Twice";
    fn.arity = 1;
    fn.body = [](std::span<const sqldb::Value> args) { return sqldb::Value(args[0].toInteger() * 2); };
    sqldb::ProcedureRegistry::instance().registerFunction(fn);
    // Only column a is checked, 21 * 2 = 42; the call without "dbo." has to resolve as well, or
    // the whole statement would fail.
    EXPECT_EQ(query("select dbo.fn_Twice(21) as a, fn_Twice(1) as b")->value("a").toLong(), 42);
}

TEST_F(EngineTest, TheDataSourcesSessionStatementsRun) {
    // An errorOf result of 0 means that the statement raised nothing; the text is printed to tell
    // which one failed.
    for (const char* text :
         {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
          "SET NOCOUNT OFF", "SET NOCOUNT ON", "DBCC TRACEOFF"})
        EXPECT_EQ(errorOf([&] { cn->execute(text); }), 0) << text;
}

TEST_F(EngineTest, BatchesWithTempTablesAndTypedExpressions) {
    int64_t n = 0;
    // The batch creates, fills, reads and drops a temporary table in one call. The recordset
    // returned is that of the select in the middle, and its rows must stay readable after the
    // drop.
    auto rs = cn->execute(
        "set nocount on\r\n"
        "create table #tmpPur (FInterID int not null)\r\n"
        "insert into #tmpPur values (1)\r\ninsert into #tmpPur values (2)\r\n"
        "select FInterID, convert(decimal(18,2), FInterID / 4.0) as FPart, "
        "cast('2024-05-01' as datetime) as FDate from #tmpPur order by FInterID\r\n"
        "drop table #tmpPur",
        &n);
    ASSERT_EQ(rs->state(), ado::adStateOpen);
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->fields()->item(Variant("FPart"))->type(), ado::adNumeric);
    EXPECT_EQ(rs->fields()->item(Variant("FDate"))->type(), ado::adDBTimeStamp);
    rs->moveLast();
    EXPECT_EQ(rs->value("FPart").type(), automation::VarType::Currency);
    // The last row has FInterID 2, and 2 / 4.0 = 0.50. A currency value is kept as an integer
    // scaled by 10000, hence 5000, although the field itself reports adNumeric.
    EXPECT_EQ(rs->value("FPart").toCurrency().scaled, 5000);
    EXPECT_EQ(rs->value("FDate").type(), automation::VarType::Date);
}

#endif

}  // namespace
