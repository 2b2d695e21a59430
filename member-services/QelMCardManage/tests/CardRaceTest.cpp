// Two clerks' processes on one account set: both change the same cards for
// new cards of their own while a third tops cards up through ExecuteSQL.
// One change of each card wins; no money or points appear or vanish, and
// every card's balance and points agree with its journals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ado/Connection.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "testsupport/HostLogin.h"
#include "testsupport/ProcessRace.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Each index below this count gets six cards: R, NA, NB, PX, PY and S, so index 3 has R103, NA103,
// NB103, PX103, PY103 and S103.
constexpr int kCards = 12;
// With 12 indexes and three cards tried at each, three rounds make 108 attempts; the number that
// succeed differs from run to run, because voided cards refuse.
constexpr int kTopUpRounds = 3;
// Must equal the literal 10 written three times in topUpBatch, since the closing money check
// multiplies it by the number of top-ups that succeeded.
constexpr double kTopUp = 10;

std::string oldCard(int i) { return "R" + std::to_string(100 + i); }
// Two members' cards that two clerks change onto one and the same new card.
std::string pairedCard(int i, char clerk) { return std::string("P") + clerk + std::to_string(100 + i); }
std::string sharedCard(int i) { return "S" + std::to_string(100 + i); }
std::string newCard(int i, char clerk) { return std::string("N") + clerk + std::to_string(100 + i); }

// Builds the opening data so that the cards already agree with their journals; otherwise the
// closing comparison would fail before any clerk did anything. A card that opens with a balance
// gets one money row and one points row for the same figures, while the N and S cards open at zero
// with no journal rows.
std::string raceRows() {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', 'A', '1', '1');\n";
    for (int i = 0; i < kCards; ++i) {
        // The balance is stored scrambled on the card but plain in the journal, both from this one
        // text: index 3 gives 121.5.
        const std::string amount = std::to_string(100 + i * 7) + ".5";
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) values ('" +
            oldCard(i) + "', '01', '0', '" + MemberCardCodec::EncryptAmount(amount) + "', " + std::to_string(50 + i) +
            ", 0);\n"
            "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1) values ('" +
            oldCard(i) + "', " + amount + ", 0, " + amount +
            ", '初始金额');\n"
            "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum, memo) values ('" +
            oldCard(i) + "', '3', " + std::to_string(50 + i) + ", '初始积分');\n";
        for (char clerk : {'A', 'B'})
            rows +=
                "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) "
                "values ('" +
                newCard(i, clerk) + "', '01', '9', '0', 0, 0);\n";
        for (char clerk : {'X', 'Y'}) {
            // The fraction marks whose card it was, so the amount found later on the shared card
            // names the winner: index 2 gives 32.25 for X and 32.75 for Y.
            const std::string paired = std::to_string(30 + i) + (clerk == 'X' ? ".25" : ".75");
            rows +=
                "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) "
                "values ('" +
                pairedCard(i, clerk) + "', '01', '0', '" + MemberCardCodec::EncryptAmount(paired) + "', " +
                std::to_string(20 + i) +
                ", 0);\n"
                "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1) values ('" +
                pairedCard(i, clerk) + "', " + paired + ", 0, " + paired +
                ", '初始金额');\n"
                "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum, memo) values ('" +
                pairedCard(i, clerk) + "', '3', " + std::to_string(20 + i) + ", '初始积分');\n";
        }
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt, FAccNum, FDecNum) values ('" +
            sharedCard(i) + "', '01', '9', '0', 0, 0);\n";
    }
    return rows;
}

// A top-up computed from the stored balance inside the statement, refused on a void card.
std::string topUpBatch(const std::string& card) {
    const std::string id = "'" + card + "'";
    // The update adds to whatever the row holds at that moment, so no balance read earlier can
    // overwrite another process's change. The insert runs after it and reads the raised balance,
    // which is why the old amount is that balance less 10: 100.5 becomes 110.5 and the journal row
    // says 100.5, 10, 110.5. The return is needed because raiserror at severity 16 does not end
    // the batch, and a journal row would follow a refused top-up.
    return "update T_Pos_VipRecord set FResidualAmt = dbo.f_encrypt(dbo.f_decrypt(FResidualAmt) + 10) where FCardId "
           "= " +
           id +
           " and FCardStatus <> '3'\r\n"
           "if @@rowcount <> 1 begin raiserror('void', 16, 1) return end\r\n"
           "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1) select FCardId, 10, "
           "dbo.f_decrypt(FResidualAmt) - 10, dbo.f_decrypt(FResidualAmt), '充值' from T_Pos_VipRecord where FCardId "
           "= " +
           id;
}

// ---- the worker: one clerk's process ------------------------------------------------

void runWorker(const std::string& role, const std::string& login, const std::string& out) {
    // The classes are registered before the tier is created by name further down, and each process
    // must do this for itself.
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
    // Login comes before the gate, so that the processes set off together on the card operations
    // and not on their set-up.
    testsupport::waitAtStartingGate();
    std::ofstream result(out);
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    // The top-up clerk tries the old cards and both sets of new cards, so top-ups can hit either
    // side of a change. A card still in status 9 accepts them too, as only status 3 is refused.
    if (role == "T") {
        int done = 0;
        for (int round = 0; round < kTopUpRounds; ++round)
            for (int i = 0; i < kCards; ++i)
                for (const auto& card : {oldCard(i), newCard(i, 'A'), newCard(i, 'B')}) {
                    try {
                        tier->executeSQL(login, topUpBatch(card));
                        // Reached only when executeSQL did not raise, so refused top-ups stay out
                        // of the number the parent process relies on.
                        ++done;
                    } catch (const automation::AutomationError&) {
                        // A card voided by a change takes no top-up.
                    }
                }
        result << done << "\n";
    } else if (role == "X" || role == "Y") {
        // X and Y walk the indexes in the same order, so they tend to meet on the same shared
        // card; each line of the result file is the answer for one index.
        for (int i = 0; i < kCards; ++i) {
            const std::string card = pairedCard(i, role[0]);
            result << tier->changeMemberCard(Variant(card), card, sharedCard(i), "01") << "\n";
        }
    } else {
        // Roles A and B change the same old card, each onto the new card carrying the role's own
        // letter.
        for (int i = 0; i < kCards; ++i)
            result << tier->changeMemberCard(Variant(oldCard(i)), oldCard(i), newCard(i, role[0]), "01") << "\n";
    }
}

// The parent test starts this one by name in separate processes, so renaming it means changing the
// name given to ProcessRace as well.
TEST(MemberCardRaceWorker, Run) {
    const char* role = std::getenv("MEMBER_RACE_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a clerk's process of the race test";
    // The login and the output path must be set whenever the role is, because a std::string cannot
    // be built from a null pointer.
    runWorker(role, std::getenv("MEMBER_RACE_LOGIN"), std::getenv("MEMBER_RACE_OUT"));
}

// ---- the race --------------------------------------------------------------------------

std::vector<int> readNumbers(const std::string& file) {
    // A file that is missing or empty yields no numbers, which the size checks in the race test
    // then catch.
    std::ifstream in(file);
    std::vector<int> numbers;
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
}

TEST(MemberCardRace, OneChangeOfACardWinsAndNoMoneyOrPointsAppearOrVanish) {
    MemberTier tier(ShopRole::StandAlone, raceRows());
    const std::string file = tier.shop().shop().path().string();
    // Every worker gets this same login and so opens the same database file as the tier above.
    const std::string login = "ConnectString={Provider=SQLite;Data Source=" + file +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    // Taken before any worker starts. The rows above come to 1668 on the R cards, 429 on PX and
    // 435 on PY, 2532 in all, with 1278 points.
    const double openingMoney = tier.shopValue("select sum(dbo.f_decrypt(FResidualAmt)) from T_Pos_VipRecord").toReal();
    const double openingPoints = tier.shopValue("select sum(FAccNum - FDecNum) from T_Pos_VipRecord").toReal();

    const std::string folder = tier.shop().dataFolder().string();
    testsupport::ProcessRace race("MemberCardRaceWorker.Run");
    for (const char* role : {"A", "B", "T", "X", "Y"})
        race.add(
            {{"MEMBER_RACE_ROLE", role}, {"MEMBER_RACE_LOGIN", login}, {"MEMBER_RACE_OUT", folder + "/race-" + role}});
    // Stops the test here on a failed process, since its result file could be incomplete.
    ASSERT_EQ(race.run(), std::vector<int>({0, 0, 0, 0, 0})) << "every clerk's process ends well";

    const auto a = readNumbers(folder + "/race-A");
    const auto b = readNumbers(folder + "/race-B");
    const auto t = readNumbers(folder + "/race-T");
    // These sizes are asserted, not just expected, because the loops below index the vectors by
    // card.
    ASSERT_EQ(a.size(), static_cast<size_t>(kCards));
    ASSERT_EQ(b.size(), static_cast<size_t>(kCards));
    ASSERT_EQ(t.size(), 1u);
    for (int i = 0; i < kCards; ++i) {
        EXPECT_EQ((a[i] == 1) + (b[i] == 1), 1) << oldCard(i) << ": exactly one change wins";
        // Together with the check before it this pins the pair to 1 and -1; a loser answering 0
        // would pass the first check alone.
        EXPECT_EQ(a[i] + b[i], 0) << oldCard(i) << ": the other is refused (-1)";
        EXPECT_EQ(
            tier.shopValue("select FCardStatus from T_Pos_VipRecord where FCardId = '" + oldCard(i) + "'").toText(),
            "3");
    }
    // Two cards moved onto one new card at once: one move wins, the other card keeps what it had.
    const auto x = readNumbers(folder + "/race-X");
    const auto y = readNumbers(folder + "/race-Y");
    ASSERT_EQ(x.size(), static_cast<size_t>(kCards));
    ASSERT_EQ(y.size(), static_cast<size_t>(kCards));
    for (int i = 0; i < kCards; ++i) {
        ASSERT_EQ(x[i] + y[i], 0) << sharedCard(i) << ": exactly one of the two moves lands";
        const char winner = x[i] == 1 ? 'X' : 'Y';
        const char loser = winner == 'X' ? 'Y' : 'X';
        // No top-up touches the P or S cards, so the shared card must hold exactly the winner's
        // opening amount: index 4 won by Y gives 34.75.
        const std::string wonAmount = std::to_string(30 + i) + (winner == 'X' ? ".25" : ".75");
        EXPECT_EQ(MemberCardCodec::DecryptAmount(
                      tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + sharedCard(i) + "'")
                          .toText()),
                  wonAmount);
        EXPECT_EQ(
            tier.shopValue("select FCardStatus from T_Pos_VipRecord where FCardId = '" + pairedCard(i, loser) + "'")
                .toText(),
            "0");
    }
    const double money = tier.shopValue("select sum(dbo.f_decrypt(FResidualAmt)) from T_Pos_VipRecord").toReal();
    // Changes only move money between cards, so the total may grow by the successful top-ups
    // alone: 40 of them would add 400.
    EXPECT_NEAR(money, openingMoney + kTopUp * t[0], 0.001) << "opening balances plus the top-ups that were made";
    EXPECT_NEAR(tier.shopValue("select sum(FAccNum - FDecNum) from T_Pos_VipRecord").toReal(), openingPoints, 0.001);
    // Every card agrees with its own journals.
    auto disagreeing = tier.shop().shop().run(
        "select c.FCardId from T_Pos_VipRecord c left join (select FCardId, sum(FPlusAmt) as amt from "
        "T_Pos_AddMoneyList group by FCardId) m on m.FCardId = c.FCardId left join (select FCardId, "
        "sum(case flag when '3' then FVipNum else -FVipNum end) as pts from T_Pos_VipGiftList group by FCardId) p on "
        "p.FCardId = c.FCardId where abs(isnull(m.amt, 0) - dbo.f_decrypt(c.FResidualAmt)) > 0.001 or "
        "abs(isnull(p.pts, 0) - (c.FAccNum - c.FDecNum)) > 0.001");
    // The left joins keep cards without journal rows, which count as zero. Points rows with flag 3
    // add and other flags subtract, matching the way a change writes them.
    EXPECT_EQ(disagreeing.firstResultSet()->rowCount(), 0u);
    // Ties the journal to the worker's count: each top-up that succeeded left one row, and a
    // refused one left none.
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList where other1 = '充值'").toInteger(), t[0]);
}

}  // namespace
