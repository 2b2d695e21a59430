/*
 * Runs f_encrypt in SQL statements and compares its stored texts with those of EncryptAmount.
 * f_decrypt is registered too, because the last test reads a balance, adds to it and codes it
 * again within one update. Each test starts with a new in-memory database, and the table is
 * created only in the test that needs it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/DecryptFunction.h"
#include "MemberCardCodec/EncryptFunction.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "tsql/Engine.h"

namespace {

class EncryptFunction : public ::testing::Test {
protected:
    void SetUp() override {
        tsql::installAsDefaultExecutor();
        MemberCardCodec::registerDecryptFunction();
        MemberCardCodec::registerEncryptFunction();
    }
    // Returns the first cell of the first result set, so the statement must yield at least one
    // row.
    sqldb::Value one(const std::string& sql, std::vector<sqldb::Value> params = {}) {
        return db_.execute(sql, params).firstResultSet()->at(0, 0);
    }
    sqldb::Database db_{":memory:"};
};

TEST_F(EncryptFunction, CodesAmountsAsTheScramblerDoesRoundedToCents) {
    struct Case {
        sqldb::Value amount;
        std::string plain;
    };
    const std::vector<Case> cases = {{150.5, "150.5"},   {0, "0"},          {-3, "-3"},   {std::string("20.5"), "20.5"},
                                     {0.1 + 0.2, "0.3"}, {12.345, "12.35"}, {-0.001, "0"}};
    // 0.1 + 0.2 is about 30.000000000000004 cents and rounds to 30; -0.001 is a tenth of a cent
    // and must be coded like 0, without a sign.
    for (const auto& c : cases) {
        EXPECT_EQ(one("select dbo.f_encrypt(?)", {c.amount}).toText(), MemberCardCodec::EncryptAmount(c.plain))
            << c.plain;
    }
    EXPECT_TRUE(one("select dbo.f_encrypt(null)").isNull());
    EXPECT_THROW(one("select dbo.f_encrypt('abc')"), sqldb::DbError);
    EXPECT_EQ(MemberCardCodec::DecryptAmount(one("select dbo.f_encrypt(9999999999999.99)").toText()),
              "9999999999999.99");
    EXPECT_THROW(one("select dbo.f_encrypt(99999999999999)"), sqldb::DbError) << "its cents would be lost";
}

TEST_F(EncryptFunction, ABalanceComputedInSqlReadsBackAsTheSum) {
    db_.execute("create table Cards (FCardId varchar(20), FResidualAmt varchar(20))");
    db_.execute("insert into Cards values ('A', ?)", std::vector<sqldb::Value>{MemberCardCodec::EncryptAmount("20.5")});
    // 20.5 + 79.75 is 100.25, or 10025 cents, so rounding takes nothing away.
    db_.execute("update Cards set FResidualAmt = dbo.f_encrypt(dbo.f_decrypt(FResidualAmt) + 79.75)");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(one("select FResidualAmt from Cards").toText()), "100.25");
}

}  // namespace
