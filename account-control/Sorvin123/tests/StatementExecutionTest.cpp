// Statements on a connection the caller owns: parameter triples, the
// retries of E_FAIL, detached recordsets and the failures' log entries.
#include <gtest/gtest.h>

#include "AcctCtlFixture.h"
#include "DBHelper.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "ado/Recordset.h"
#include "automation/ErrorNumberOf.h"
#include "automation/SafeArray.h"
#include "sqldb/DbError.h"
#include "tsql/Engine.h"
#include "vb/Clock.h"

namespace {

using namespace Sorvin123;
using acctctltest::AcctCtlTest;
using automation::Variant;

// Fails the first `failures` texts with the generic failure, then runs them.
class FlakyExecutor : public sqldb::Executor {
public:
    explicit FlakyExecutor(int failures) : failures_(failures) {}
    sqldb::BatchResult execute(sqldb::Database& db, std::string_view text,
                               std::span<const sqldb::Value> params) override {
        ++runs;
        // The counter goes on below zero, so after the planned failures every text runs; with 0
        // the class merely counts. Failed attempts are counted in runs too. ErrorCode::Other
        // reaches the caller as 0x80004005, the number that is retried.
        if (failures_-- > 0) throw sqldb::DbError(sqldb::ErrorCode::Other, "the server is busy");
        return tsql::Engine::shared()->execute(db, text, params);
    }
    int runs = 0;

private:
    int failures_;
};

// Opens its own connection to the AcctCtl catalog, so a test can change its executor or close it
// while value() and count() still reach the same data.
class StatementExecution : public AcctCtlTest {
protected:
    StatementExecution() { cn->open("Provider=SQLite;Data Source=" + ado::catalogFile(".", "AcctCtl")); }
    // A serial counts days, so a difference times 86400 is in seconds. The tests compare it to a
    // millionth of a second, which holds because the clock moves only by the pauses between
    // attempts.
    double secondsPassed() const { return (vb::Clock::instance().now().serial - start.serial) * 86400.0; }

    std::shared_ptr<ado::Connection> cn = std::make_shared<ado::Connection>();
    automation::Date start = vb::Clock::instance().now();
};

TEST_F(StatementExecution, BindsTheTriplesInOrderAndSkipsOtherElements) {
    // A parameter is a triple, and this element has only two items. It is passed over without
    // using up a "?", so "k1", "Base" and "v1" still meet their three places.
    Variant twoItems(automation::SafeArray::of({Variant(adVarWChar), Variant(80)}));
    Variant params = ParamList({MakeParam(adVarWChar, 80, Variant("k1")), twoItems,
                                MakeParam(adVarWChar, 80, Variant("Base")), MakeParam(adVarWChar, 255, Variant("v1"))});
    EXPECT_EQ(RunSqlCommand("insert into t_ad_SystemProfile (FKey, FCategory, FValue) values (?, ?, ?)", params, *cn),
              1);
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'k1' and FCategory = 'Base'"), "v1");
    // No list: the text runs as it stands; an update of no row counts 0.
    EXPECT_EQ(RunSqlCommand("update t_ad_SystemProfile set FValue = 'x' where FKey = 'none'", Variant(""), *cn), 0);
    auto rs = RunSelectSql("select FValue from t_ad_SystemProfile where FKey = ?",
                           ParamList({MakeParam(adVarWChar, 80, Variant("k1"))}), *cn);
    // Closed before the rows are read, so a recordset that still needed its connection would fail
    // below.
    cn->close();
    // Detached: readable after the connection is gone.
    ASSERT_FALSE(IsEmptyRecordset(rs));
    EXPECT_EQ(rs->value("FValue").toString(), "v1");
    EXPECT_TRUE(IsEmptyRecordset(nullptr));
}

TEST_F(StatementExecution, TriesAGenericFailureThreeTimes) {
    // One failure: the second attempt succeeds after a pause of 0.05 seconds, the caller gets the
    // row count as usual, and nothing is logged.
    auto flaky = std::make_shared<FlakyExecutor>(1);
    cn->setExecutor(flaky);
    EXPECT_EQ(RunSqlCommand("update t_ad_SystemProfile set FValue = '0' where FKey = 'CheckAcct'", Variant(""), *cn),
              1);
    EXPECT_EQ(flaky->runs, 2);
    EXPECT_NEAR(secondsPassed(), 0.05, 1e-6);
    EXPECT_EQ(logEntries("DBHelper::RunSqlCommand"), 0);

    // Three failures use up all the attempts, and the error goes to the caller. Only this final
    // failure is logged, not each attempt.
    flaky = std::make_shared<FlakyExecutor>(3);
    cn->setExecutor(flaky);
    EXPECT_EQ(automation::errorNumberOf([&] {
                  RunSqlCommand("update t_ad_SystemProfile set FValue = '0' where FKey = 'CheckAcct'", Variant(""),
                                *cn);
              }),
              static_cast<int32_t>(0x80004005u));
    EXPECT_EQ(flaky->runs, 3);
    // The start is not reset, so the first call's 0.05 is still in the sum. The pauses here are
    // 0.05 and 0.1 seconds, with none after the third attempt.
    EXPECT_NEAR(secondsPassed(), 0.05 + 0.05 + 0.1, 1e-6);
    EXPECT_EQ(logEntries("DBHelper::RunSqlCommand"), 1);
}

TEST_F(StatementExecution, RaisesOtherFailuresAtOnceAndLogsThem) {
    // No planned failures: the executor is there to show that the text ran once.
    auto flaky = std::make_shared<FlakyExecutor>(0);
    cn->setExecutor(flaky);
    auto error = acctctltest::errorOf([&] { RunSqlCommand("update no_such_table set a = 1", Variant(""), *cn); });
    // The number OLE DB gives for a table that does not exist. It is not E_FAIL and a repeat could
    // not help, so there is no second attempt.
    EXPECT_EQ(error.number, static_cast<int32_t>(0x80040E37u));
    EXPECT_EQ(flaky->runs, 1);
    EXPECT_EQ(logEntries("DBHelper::RunSqlCommand"), 1);
    EXPECT_NE(automation::errorNumberOf([&] { RunSelectSql("select * from no_such_table", Variant(""), *cn); }), 0);
    EXPECT_EQ(logEntries("DBHelper::RunSelectSql"), 1);
    EXPECT_NE(log().find(error.description), std::string::npos);
}

}  // namespace
