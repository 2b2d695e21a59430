/*
 * Checks the generated member demo: the card types with their rules, the cards with their
 * journals, and the encrypted balances. One database is filled once for the whole suite, first
 * with the small demo shop and then with the member demo on top, and the tests only read from it,
 * so their order does not matter. Expected counts come from the summaries the two generators
 * return and from fixed figures, such as the 3000 cards the member demo adds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/DecryptFunction.h"
#include "QelMCardManage/MemberDemoData.h"
#include "automation/Convert.h"
#include "schema/DemoShop.h"
#include "testsupport/TestDatabase.h"

namespace {

class MemberDemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registered before the database is made, because the balance queries below call
        // dbo.f_decrypt in SQL.
        MemberCardCodec::registerDecryptFunction();
        database_ = new testsupport::TestDatabase(testsupport::TestDatabase::accountSet());
        auto shop = schema::DemoShopOptions::small();
        // The shop's own members need balances in the same encrypted form as the member demo's,
        // since the last test decrypts all cards in the table without telling them apart.
        shop.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
        // The shop's cards are counted as they are made, because the member demo then adds its
        // cards to the same table; totals below are 3000 plus this count.
        shopMembers_ = schema::generateDemoShop(database_->db(), shop).memberCards;
        summary_ = QelMCardManage::generateMemberDemo(database_->db());
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    // Reads the first column of the first row, so the query must return a row, as a count(*) does
    // even when nothing matches.
    static sqldb::Value value(const std::string& sql) { return database_->run(sql).firstResultSet()->at(0, 0); }

    static testsupport::TestDatabase* database_;
    static QelMCardManage::MemberDemoSummary summary_;
    static int shopMembers_;
};

int MemberDemoData::shopMembers_ = 0;

testsupport::TestDatabase* MemberDemoData::database_ = nullptr;
QelMCardManage::MemberDemoSummary MemberDemoData::summary_;

TEST_F(MemberDemoData, CardTypesCarryEveryKindOfRule) {
    EXPECT_EQ(summary_.cardTypes, 5);
    // The ids are compared as text: from '10' on they are the demo's five types, and an id such as
    // '01' sorts below them.
    EXPECT_EQ(value("select count(*) from T_Pos_VipType where FTypeId >= '10'").toInteger(), 5);
    EXPECT_GT(value("select count(*) from T_Pos_VipTypeDisc").toInteger(), 0) << "discounts by category";
    // A Null FAccNumMin marks a discount by points and a filled one a discount by spend. The len()
    // test of the next check skips Null, so no row counts for both.
    EXPECT_GT(value("select count(*) from T_Pos_VipDiscount where FAccNumMin is null").toInteger(), 0) << "by points";
    EXPECT_GT(value("select count(*) from T_Pos_VipDiscount where len(FAccNumMin) > 0").toInteger(), 0) << "by spend";
    EXPECT_GT(value("select count(*) from T_Pos_VipSet").toInteger(), 0);
    EXPECT_GT(value("select count(*) from T_Pos_VipPointToAmt where FZhRate > 0").toInteger(), 0);
    EXPECT_GT(value("select count(*) from T_Pos_VipPointToAmt where saving_amt > 0").toInteger(), 0);
    // Each of the five types needs its full set of 18 parameters, 90 rows in all.
    EXPECT_EQ(value("select count(*) from T_Pos_VipParam where FCardType >= '10'").toInteger(), 5 * 18);
    EXPECT_GT(summary_.gifts, 0);
    EXPECT_EQ(value("select count(*) from T_Pos_VipGift").toInteger(), summary_.gifts);
}

TEST_F(MemberDemoData, CardsOfEveryStatusWithJournals) {
    EXPECT_GT(shopMembers_, 0) << "the demo shop's own members stay";
    EXPECT_EQ(value("select count(*) from T_Pos_VipRecord").toInteger(), 3000 + shopMembers_);
    // The prefix 8900 belongs to the member demo's cards alone; together with the total above,
    // this shows that the shop's own cards were neither replaced nor renumbered.
    EXPECT_EQ(value("select count(*) from T_Pos_VipRecord where FCardId like '8900%'").toInteger(), 3000);
    auto statuses = database_->run("select distinct FCardStatus from T_Pos_VipRecord order by FCardStatus");
    std::set<std::string> seen;
    for (size_t i = 0; i < statuses.firstResultSet()->rowCount(); ++i)
        seen.insert(statuses.firstResultSet()->at(i, 0).toText());
    // Comparing whole sets also fails on a status outside these six, not just on one that is
    // missing.
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3", "4", "9"}));
    // The left join keeps cards whose type does not exist, with a Null type id, and counts them;
    // there must be none.
    EXPECT_EQ(value("select count(*) from T_Pos_VipRecord r left join T_Pos_VipType t on r.FCardType = t.FTypeId "
                    "where t.FTypeId is null")
                  .toInteger(),
              0);
    EXPECT_GT(value("select count(*) from T_Pos_AddMoneyList where other1 = '初始金额'").toInteger(), 0);
    EXPECT_GT(value("select count(*) from T_Pos_VipGiftList where flag = '3'").toInteger(), 0);
    // Counts the contradictions: cards of status 1 whose end date still lies ahead.
    EXPECT_EQ(value("select count(*) from T_Pos_VipRecord where FCardStatus = '1' and FVipEndDate > getdate()")
                  .toInteger(),
              0)
        << "lapsed cards have ended";
}

TEST_F(MemberDemoData, TheDatabaseFunctionReadsEveryBalanceAsTheScramblerDoes) {
    auto result = database_->run("select FCardId, FResidualAmt, dbo.f_decrypt(FResidualAmt) from T_Pos_VipRecord");
    auto* rows = result.firstResultSet();
    // Checked before the loop, so that a short result cannot pass by comparing fewer cards than
    // the table should hold.
    ASSERT_EQ(rows->rowCount(), static_cast<size_t>(3000 + shopMembers_));
    int withBalance = 0;
    for (size_t i = 0; i < rows->rowCount(); ++i) {
        const std::string stored = rows->at(i, 1).toText();
        const std::string expected = MemberCardCodec::DecryptAmount(stored);
        // The function answers a number and the scrambler a text, so the number is formatted
        // first; both must then agree to the last digit, and a card without money reads "0".
        ASSERT_EQ(automation::formatDouble(rows->at(i, 2).toReal()), expected) << rows->at(i, 0).toText();
        if (expected != "0") ++withBalance;
    }
    // Guards against an agreement that means little: if nearly all balances were 0, the comparison
    // above would hardly test the decryption.
    EXPECT_GT(withBalance, 1000);
    // The opening journal holds the same amounts in plain numbers.
    EXPECT_EQ(value("select count(*) from T_Pos_VipRecord r join T_Pos_AddMoneyList a on a.FCardId = r.FCardId "
                    "and a.other1 = '初始金额' where r.FCardId like '8900%' and abs(dbo.f_decrypt(r.FResidualAmt) - a.FResidualAmt) > 0.001")
                  .toInteger(),
              0);
}

}  // namespace
