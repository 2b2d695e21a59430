#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "sqldb/Database.h"
#include "sqldb/Deadline.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"

using namespace sqldb;
using namespace std::chrono_literals;

namespace {

std::optional<DbError> pgErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace

class PgConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& server = testsupport::PgCluster::shared();
        database = server.createDatabase("sqldb");
    }
    void SetUp() override {
        pg = connect();
        pg->exec("DROP TABLE IF EXISTS t; CREATE TABLE t(id int PRIMARY KEY, a text)");
    }
    static std::unique_ptr<PgConnection> connect() {
        return std::make_unique<PgConnection>(testsupport::PgCluster::shared().parameters(database));
    }
    std::int64_t rowsOf(PgConnection& c) { return c.query("SELECT count(*) FROM t").at(0, 0).integer(); }

    static inline std::string database;
    std::unique_ptr<PgConnection> pg;
};

TEST_F(PgConnectionTest, ValuesTravelAsTheirKindsAndComeBackCompact) {
    pg->exec(
        "CREATE TEMP TABLE v(i int, b bigint, f float8, d numeric(18,2), s varchar(20), c char(4), y bytea, "
        "ts timestamp, dt date, ok boolean, n text)");
    std::vector<Value> in{Value(7),
                          Value(std::int64_t{1} << 40),
                          Value(0.1),
                          Value(12.345),
                          Value("Ab €"),
                          Value("x"),
                          Value::blob({0, 1, 0xff}),
                          Value("2024-05-01 13:07:00.5"),
                          Value("2024-05-01"),
                          Value(1),
                          Value()};
    EXPECT_EQ(pg->run("INSERT INTO v VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10::int::boolean,$11)", in), 1);
    auto rs = pg->query("SELECT * FROM v");
    ASSERT_EQ(rs.rowCount(), 1u);
    EXPECT_EQ(rs.at(0, "i").integer(), 7);
    EXPECT_EQ(rs.at(0, "b").integer(), std::int64_t{1} << 40);
    EXPECT_EQ(rs.at(0, "f").real(), 0.1);
    EXPECT_EQ(rs.at(0, "d").real(), 12.35);  // rounded by the column, half away from zero
    EXPECT_EQ(rs.at(0, "s").text(), "Ab €");
    EXPECT_EQ(rs.at(0, "c").text(), "x   ");
    EXPECT_EQ(rs.at(0, "y").value(), Value::blob({0, 1, 0xff}));
    EXPECT_EQ(rs.at(0, "ts").text(), "2024-05-01 13:07:00.500");
    EXPECT_EQ(rs.at(0, "dt").text(), "2024-05-01 00:00:00.000");
    EXPECT_EQ(rs.at(0, "ok").integer(), 1);
    EXPECT_TRUE(rs.at(0, "n").isNull());
    EXPECT_EQ(rs.columns()[3].type, TypeInfo::decimal(18, 2));
    EXPECT_EQ(rs.columns()[4].type, TypeInfo::text(20));
    EXPECT_EQ(rs.columns()[7].type.type, ColumnType::DateTime);
}

TEST_F(PgConnectionTest, StatementsArePreparedOncePerTextAndParameterKinds) {
    for (int i = 1; i <= 3; ++i) pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(i), Value("x")});
    EXPECT_EQ(pg->preparedCount(), 1u);
    // A real where an integer went before needs a statement of its own.
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE id < $1", std::vector<Value>{Value(2.5)}).at(0, 0).integer(), 2);
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE id < $1", std::vector<Value>{Value(3)}).at(0, 0).integer(), 2);
    EXPECT_EQ(pg->preparedCount(), 3u);
}

TEST_F(PgConnectionTest, ServerErrorsMapToTheEngineCodesWithoutTheValuesTyped) {
    struct Case {
        const char* sql;
        ErrorCode code;
        int native;
    } cases[] = {
        {"SELECT 1/0", ErrorCode::DivideByZero, 8134},
        {"SELECT 'secret-text'::int", ErrorCode::Conversion, 245},
        {"SELECT * FROM no_such_table", ErrorCode::NoSuchTable, 208},
        {"SELECT no_such_column FROM t", ErrorCode::NoSuchColumn, 207},
        {"SELEC 1", ErrorCode::Syntax, 102},
    };
    for (const auto& c : cases) {
        auto e = pgErrorOf([&] { pg->query(c.sql); });
        ASSERT_TRUE(e) << c.sql;
        EXPECT_EQ(e->code(), c.code) << c.sql;
        EXPECT_EQ(e->nativeError(), c.native) << c.sql;
        EXPECT_EQ(e->message().find("secret-text"), std::string::npos) << e->message();
    }
}

TEST_F(PgConnectionTest, DeadlocksAndSerializationFailuresAreConflictsToRunAgain) {
    pg->run("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    auto other = connect();

    // Serialization: a snapshot transaction updates a row changed since it began.
    pg->exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
    pg->query("SELECT count(*) FROM t");
    other->run("UPDATE t SET a = 'x' WHERE id = 1");
    auto serial = pgErrorOf([&] { pg->run("UPDATE t SET a = 'y' WHERE id = 1"); });
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->code(), ErrorCode::Conflict);
    EXPECT_EQ(serial->nativeError(), 3960);
    EXPECT_FALSE(pg->inTransaction()) << "undone at once, so that its locks go";

    // Deadlock: each holds the row the other wants; the server undoes one.
    pg->beginTransaction();
    other->beginTransaction();
    pg->run("UPDATE t SET a = 'p' WHERE id = 1");
    other->run("UPDATE t SET a = 'o' WHERE id = 2");
    auto first = std::async(std::launch::async,
                            [&] { return pgErrorOf([&] { pg->run("UPDATE t SET a = 'p' WHERE id = 2"); }); });
    auto second = pgErrorOf([&] { other->run("UPDATE t SET a = 'o' WHERE id = 1"); });
    auto firstError = first.get();
    ASSERT_NE(bool(firstError), bool(second)) << "exactly one gives way";
    auto victim = firstError ? firstError : second;
    EXPECT_EQ(victim->code(), ErrorCode::Conflict);
    EXPECT_EQ(victim->nativeError(), 1205);
    // The victim's transaction is gone: it refuses work until its owner ends it.
    auto& loser = firstError ? *pg : *other;
    auto& winner = firstError ? *other : *pg;
    EXPECT_TRUE(loser.transactionLost());
    EXPECT_EQ(pgErrorOf([&] { loser.run("UPDATE t SET a = 'late' WHERE id = 1"); })->nativeError(), 3930);
    loser.rollbackTransaction();
    winner.commitTransaction();
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE a IN ('p', 'o')").at(0, 0).integer(), 2);
}

TEST(PgConnectionLogin, APasswordNeverAppearsInErrorsOrDescriptions) {
    auto& server = testsupport::PgCluster::shared();
    auto p = server.parameters();
    p.password = "Wrong-Secret-4711";
    auto e = pgErrorOf([&] { PgConnection c(p); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message().find("Wrong-Secret-4711"), std::string::npos) << e->message();
    EXPECT_NE(e->message().find(server.user()), std::string::npos) << e->message();

    PgConnection good(server.parameters());
    EXPECT_EQ(good.describe().find(server.password()), std::string::npos);
    EXPECT_EQ(good.query("SELECT current_user").at(0, 0).text(), server.user());
}
