/*
 * Runs f_decrypt through SQL statements on an in-memory database and compares the answers with the
 * C++ codec. Each test gets a new database with an empty Cards table, while the function registry
 * is shared by the whole process. The cases cover single values, null, a sum over rows and damaged
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/DecryptFunction.h"
#include "automation/Convert.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "tsql/Engine.h"

namespace {

class DecryptFunction : public ::testing::Test {
protected:
    void SetUp() override {
        tsql::installAsDefaultExecutor();
        // Runs before every test; once the function is registered, a further call finds it and
        // changes nothing.
        MemberCardCodec::registerDecryptFunction();
        db_.execute("create table Cards (FCardId varchar(20), FResidualAmt varchar(20))");
    }
    sqldb::Database db_{":memory:"};
};

TEST_F(DecryptFunction, GivesWhatDecryptAmountGives) {
    const std::vector<std::string> amounts = {"0", "12.5", "-3", "0.01", "1234.5678", "99999999.99", ""};
    for (const auto& amount : amounts) {
        std::string stored = MemberCardCodec::EncryptAmount(amount);
        auto result = db_.execute("select dbo.f_decrypt(?)", std::vector<sqldb::Value>{stored});
        auto value = result.firstResultSet()->at(0, 0);
        // The real is formatted as DecryptAmount formats its result, so the two compare as text.
        EXPECT_EQ(automation::formatDouble(value.toReal()), MemberCardCodec::DecryptAmount(stored)) << amount;
    }
}

TEST_F(DecryptFunction, NullStaysNullAndSumsWork) {
    db_.execute("insert into Cards values ('A', ?), ('B', ?), ('C', null)",
                std::vector<sqldb::Value>{MemberCardCodec::EncryptAmount("10.5"), MemberCardCodec::EncryptAmount("4")});
    auto isNull = db_.execute("select dbo.f_decrypt(FResidualAmt) from Cards where FCardId = 'C'");
    EXPECT_TRUE(isNull.firstResultSet()->at(0, 0).isNull());
    // The null of card C is skipped by sum, leaving 10.5 + 4.
    auto sum = db_.execute("select sum(dbo.f_decrypt(FResidualAmt)) from Cards");
    EXPECT_DOUBLE_EQ(sum.firstResultSet()->at(0, 0).toReal(), 14.5);
}

TEST_F(DecryptFunction, ADamagedBalanceFailsTheStatement) {
    // Three characters of code 1 fall below zero once shifts of 3 to 5 are taken off.
    EXPECT_THROW(db_.execute("select dbo.f_decrypt(char(1) + char(1) + char(1))"), sqldb::DbError);
    // One that unscrambles to no number is no zero balance either: a sum over it fails.
    db_.execute("insert into Cards values ('A', ?), ('B', 'zzz')",
                std::vector<sqldb::Value>{MemberCardCodec::EncryptAmount("10")});
    EXPECT_THROW(db_.execute("select sum(dbo.f_decrypt(FResidualAmt)) from Cards"), sqldb::DbError);
}

}  // namespace
