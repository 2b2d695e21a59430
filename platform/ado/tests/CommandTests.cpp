/*
 * Checks how a command hands its parameters to a text statement or a registered procedure, and how
 * results come back. The fixture opens a fresh database, stores one profile row (Base, Version,
 * 1.2) and ties a command to the connection. Tests then set the text, append parameters in order,
 * execute, and read the affected count, the recordset or the output parameters. Procedures and
 * functions are C++ bodies placed in a shared registry, so they must be registered before the
 * statement that uses them runs.
 */
#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "automation/Convert.h"
#include "automation/SafeArray.h"
#include "sqldb/ProcedureRegistry.h"

using namespace adotest;
using automation::Variant;

namespace {

sqldb::ProcedureParameter param(std::string name, sqldb::TypeInfo type,
                                sqldb::ParamDirection direction = sqldb::ParamDirection::Input) {
    sqldb::ProcedureParameter p;
    p.name = std::move(name);
    p.type = type;
    p.direction = direction;
    return p;
}

class CommandTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "create table t_ad_SystemProfile (FCategory nvarchar(80) collate TEXTCI, FKey nvarchar(80) collate "
            "TEXTCI, FValue nvarchar(255) collate TEXTCI)");
        exec("insert into t_ad_SystemProfile values ('Base', 'Version', '1.2')");
        cmd = std::make_shared<ado::Command>();
        cmd->setActiveConnection(Variant(cn));
    }
    // The registry is a single instance shared by the tests, so a definition left in it would
    // still be there for the next one. The three names are removed after each test, also when that
    // test registered none of them.
    void TearDown() override {
        auto& registry = sqldb::ProcedureRegistry::instance();
        registry.unregisterProcedure("sp_ObjectInUsed");
        registry.unregisterProcedure("GetPeriodStartEnd");
        registry.unregisterFunction("fn_Scramble");
    }
    std::shared_ptr<ado::Command> cmd;
};

// The insert's parameters have empty names, so position alone decides: "0" goes to FValue,
// "CheckAcct" to FKey and "Base" to FCategory, following the column list of the statement and not
// that of the table.
TEST_F(CommandTest, QuestionMarksAreBoundToTheParametersInOrder) {
    cmd->setCommandText("Insert Into t_ad_SystemProfile(FValue,FKey,FCategory) Values(?,?,?)");
    cmd->setCommandType(ado::adCmdText);
    auto params = cmd->parameters();
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 255, Variant("0")));
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 80, Variant("CheckAcct")));
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 80, Variant("Base")));
    int64_t n = 0;
    cmd->execute(&n);
    EXPECT_EQ(n, 1);

    auto select = std::make_shared<ado::Command>();
    select->setActiveConnection(Variant(cn));
    select->setCommandText("Select * From t_ad_SystemProfile Where FKey=? and FCategory=?");
    // The row was stored as CheckAcct and Base. It is found by CHECKACCT and base because the
    // columns were created with the TEXTCI collation.
    select->parameters()->add(
        select->createParameter(std::string("k"), ado::adVarWChar, ado::adParamInput, 80, Variant("CHECKACCT")));
    select->parameters()->add(
        select->createParameter(std::string("c"), ado::adVarWChar, ado::adParamInput, 80, Variant("base")));
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    // The command is the source and brings its own connection, so the connection argument is left
    // out.
    rs->open(Variant(select), Variant::missing(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("FValue").toString(), "0");

    // Values given to Execute replace the parameters' own for that run.
    select->parameters()->letItem(Variant("k"), Variant("Version"));
    // The array is matched by position, the first value to k and the second to c. Both differ in
    // case from the stored row, which is the one the fixture inserted.
    auto again = select->execute(nullptr, Variant(automation::SafeArray::of({Variant("version"), Variant("BASE")})));
    EXPECT_EQ(again->value("FValue").toString(), "1.2");
    // A text longer than its parameter is refused, not cut.
    select->parameters()->letItem(Variant(0), Variant(std::string(81, 'x')));
    // 81 characters against a size of 80. Assigning the value passes; the error is expected from
    // execute.
    EXPECT_EQ(errorOf([&] { select->execute(); }), ado::err::DataConversion);
}

TEST_F(CommandTest, AValueItsParameterCannotTakeIsRefusedAsTheColumnItGoesIntoRefusesIt) {
    if (!withEngine()) GTEST_SKIP() << "only the T-SQL engine tells the column a parameter goes into";
    exec("create table t_Dates (FKey nvarchar(20), FDate datetime)");
    cmd->setCommandText("Update t_ad_SystemProfile Set FValue=? where FKey=? and FCategory=?");
    auto params = cmd->parameters();
    // 3000 characters are too many for the parameter (255) and for the FValue column (255) alike.
    // The expected error is the one for a refused value, with the limit in its text, and not
    // DataConversion.
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 255,
                                     Variant(std::string(3000, 'x'))));
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 80, Variant("Version")));
    params->add(cmd->createParameter(std::string(""), ado::adVarWChar, ado::adParamInput, 80, Variant("Base")));
    auto e = captured([&] { cmd->execute(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【参数值】最多只能输入255个字符，输入的内容过长。");

    auto dates = std::make_shared<ado::Command>();
    dates->setActiveConnection(Variant(cn));
    dates->setCommandText("insert into t_Dates (FKey, FDate) values (?, ?)");
    dates->parameters()->add(
        dates->createParameter(std::string("FKey"), ado::adVarWChar, ado::adParamInput, 10, Variant("a")));
    // 2026 is not a leap year, so its February ends on the 28th and this text names no day.
    dates->parameters()->add(
        dates->createParameter(std::string("FDate"), ado::adDBTimeStamp, ado::adParamInput, 0, Variant("2026-02-29")));
    e = captured([&] { dates->execute(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【FDate】“2026-02-29”不是有效的日期。");
    // A value a column takes though its parameter does not: the parameter's refusal stands.
    dates->parameters()->letItem(Variant(1), Variant("2026-02-28"));
    dates->parameters()->letItem(Variant(0), Variant("0123456789ab"));
    // The 12 characters fit the column's 20 but not the parameter's 10, and the date is now valid,
    // so no column has a reason to refuse.
    EXPECT_EQ(errorOf([&] { dates->execute(); }), ado::err::DataConversion);
    // A number past the years of a date: a date parameter takes none past
    // VB's last day, and a number parameter is as many days after 1900-01-01
    // as the engine stores it; the column refuses either.
    dates->parameters()->letItem(Variant(0), Variant("b"));
    // VB's last day, 9999-12-31, has the serial 2958465, so this number is one day past it.
    dates->parameters()->letItem(Variant(1), Variant(2958466));
    e = captured([&] { dates->execute(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【FDate】“2958466”不是有效的日期。");
    auto days = std::make_shared<ado::Command>();
    days->setActiveConnection(Variant(cn));
    days->setCommandText("insert into t_Dates (FKey, FDate) values ('c', ?)");
    // Counted from 1900-01-01 as day 0, 9999-12-31 is day 2958463, two less than its VB serial
    // because VB counts from 1899-12-30. 2958464 is therefore the first number too large here,
    // although it would be a valid VB serial.
    days->parameters()->add(
        days->createParameter(std::string("FDate"), ado::adInteger, ado::adParamInput, 0, Variant(2958464)));
    e = captured([&] { days->execute(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【FDate】“2958464”不是有效的日期。");
    // None of the refused inserts may leave a row, and the refused update must leave the old value
    // in place.
    EXPECT_EQ(query("select count(*) from t_Dates")->value(0).toLong(), 0);
    EXPECT_EQ(query("select FValue from t_ad_SystemProfile where FKey = 'Version'")->value(0).toString(), "1.2");
}

// The procedure reports through three channels at once: a return value, an output parameter and a
// result set. One execute must deliver all of them.
TEST_F(CommandTest, StoredProcedureGivesOutputParametersAndReturnValue) {
    sqldb::ProcedureDefinition def;
    def.name = "sp_ObjectInUsed";
    def.parameters = {param("@ObjectType", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)),
                      param("@ItemID", sqldb::TypeInfo::text(20)),
                      param("@Where", sqldb::TypeInfo::text(40), sqldb::ParamDirection::Output)};
    def.body = [](sqldb::ProcedureCall& call) {
        // Arguments are looked up both with and without the leading @, and either spelling must
        // reach the declared parameter. ItemID is compared as text, so the number 12 has to arrive
        // as "12".
        bool used = call.argument("ObjectType").integer() == 50 && call.argument("@ItemID").text() == "12";
        call.returnValue = used ? 1 : 0;
        call.argument("Where") = sqldb::Value(used ? "T_Pos_VipRecord" : "");
        sqldb::Column column;
        column.name = "FTable";
        sqldb::ResultSet rows({column});
        rows.appendRow({sqldb::Value("T_Pos_VipRecord")});
        call.resultSets.push_back(std::move(rows));
    };
    sqldb::ProcedureRegistry::instance().registerProcedure(def);

    cmd->setCommandType(ado::adCmdStoredProc);
    cmd->setCommandTimeout(0);
    cmd->setCommandText("sp_ObjectInUsed");
    auto params = cmd->parameters();
    // The return value takes index 0, ahead of the procedure's declared parameters. The two
    // unnamed inputs after it line up by position with @ObjectType and @ItemID.
    params->add(cmd->createParameter({}, ado::adInteger, ado::adParamReturnValue, 0));
    params->add(cmd->createParameter({}, ado::adInteger, ado::adParamInput, 0, Variant(50)));
    params->add(cmd->createParameter({}, ado::adVarChar, ado::adParamInput, 20, Variant(12)));  // the number as text
    params->add(cmd->createParameter(std::string("@Where"), ado::adVarChar, ado::adParamOutput, 40));
    auto rs = cmd->execute();
    EXPECT_EQ(params->item(Variant(0))->value().toLong(), 1);
    EXPECT_EQ(params->item(Variant("Where"))->value().toString(), "T_Pos_VipRecord");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value("FTable").toString(), "T_Pos_VipRecord");

    // Index 2 is the item number, counting the return value as 0. With 13 the body's test fails,
    // so the second run must overwrite the earlier return value of 1 with 0.
    cmd->parameters()->letItem(Variant(2), Variant(13));
    cmd->execute();
    EXPECT_EQ(params->item(Variant(0))->value().toLong(), 0);

    // Setting an unknown name is accepted; the error comes when the command runs and must name the
    // procedure.
    cmd->setCommandText("sp_NotThere");
    auto e = captured([&] { cmd->execute(); });
    EXPECT_EQ(e.number(), ado::err::CommandError);
    EXPECT_NE(e.description().find("sp_NotThere"), std::string::npos);
}

// The body writes its dates as text, while the caller declared timestamp parameters. The values
// read back must be of the date type and not the text the body stored.
TEST_F(CommandTest, NamedDateParametersComeBackAsDates) {
    sqldb::ProcedureDefinition def;
    def.name = "GetPeriodStartEnd";
    def.parameters = {
        param("aYear", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)),
        param("aPeriod", sqldb::TypeInfo::of(sqldb::ColumnType::Integer)),
        param("aPeriodStart", sqldb::TypeInfo::of(sqldb::ColumnType::DateTime), sqldb::ParamDirection::Output),
        param("aPeriodEnd", sqldb::TypeInfo::of(sqldb::ColumnType::DateTime), sqldb::ParamDirection::Output)};
    def.body = [](sqldb::ProcedureCall& call) {
        auto y = call.argument("aYear").integer(), p = call.argument("aPeriod").integer();
        char start[32];
        // For 2024 and 5 this gives "2024-05-01 00:00:00.000", 23 characters, which fits the
        // buffer with its terminator.
        snprintf(start, sizeof start, "%04lld-%02lld-01 00:00:00.000", static_cast<long long>(y),
                 static_cast<long long>(p));
        call.argument("aPeriodStart") = sqldb::Value(std::string(start));
        call.argument("aPeriodEnd") = sqldb::Value("2024-05-31 00:00:00.000");
    };
    sqldb::ProcedureRegistry::instance().registerProcedure(def);
    cmd->setCommandType(ado::adCmdStoredProc);
    cmd->setCommandText("GetPeriodStartEnd");
    auto params = cmd->parameters();
    // The year is passed as text to an integer parameter and must be converted on the way, since
    // the body reads it with integer().
    params->add(cmd->createParameter(std::string("aYear"), ado::adInteger, ado::adParamInput, 0, Variant("2024")));
    params->add(cmd->createParameter(std::string("aPeriod"), ado::adInteger, ado::adParamInput, 0, Variant(5)));
    params->add(cmd->createParameter(std::string("aPeriodStart"), ado::adDBTimeStamp, ado::adParamOutput, 0));
    params->add(cmd->createParameter(std::string("aPeriodEnd"), ado::adDBTimeStamp, ado::adParamOutput, 0));
    auto rs = cmd->execute();
    // The body adds no result set. The caller still gets a recordset object, but a closed one.
    EXPECT_EQ(rs->state(), ado::adStateClosed);
    auto start = params->item(Variant("aPeriodStart"))->value();
    EXPECT_EQ(start.type(), automation::VarType::Date);
    EXPECT_EQ(automation::formatGeneralDate(start.toDate()), "2024-05-01");
}

TEST_F(CommandTest, RegisteredScalarFunctionIsCallableInSelect) {
    sqldb::ScalarFunctionDefinition fn;
    fn.name = "fn_Scramble";
    fn.arity = 1;
    // The declared arity of 1 is what makes args[0] valid. The body reverses the text byte by
    // byte, so "1.2" becomes "2.1".
    fn.body = [](std::span<const sqldb::Value> args) {
        auto s = args[0].toText();
        return sqldb::Value(std::string(s.rbegin(), s.rend()));
    };
    sqldb::ProcedureRegistry::instance().registerFunction(fn);
    auto rs = query("select fn_Scramble(FValue) as x from t_ad_SystemProfile");
    EXPECT_EQ(rs->value("x").toString(), "2.1");
}

}  // namespace
