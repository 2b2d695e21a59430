// Several clerks' processes award, deduct, redeem and clear points on the
// same few cards at once, each save the batch the points window sends.
// Afterwards every card's journal accounts for the change of its points,
// and no card has fewer than none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "PointShop.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TemporaryDirectory.h"
#include "vb/Numbers.h"

namespace {

const std::vector<std::string> kRaceCards = {"P1", "P2", "P3"};
constexpr int kRaceRounds = 8;

std::string pointRaceBatch(char role, int round, const std::string& card) {
    const QelMCardManage::PointBatch b{"0", "", "16394", "race"};
    switch (role) {
        case 'A': return b.award(card, 7);
        case 'D': return b.deduction(1, card, 13) + b.deduction(2, card, 2);
        case 'R': {
            auto gift = lumo::Dictionary::create();
            gift->setItem("FBranchID", "3");
            gift->setItem("FBranchNo", "01.01");
            gift->setItem("FItemID", "12");
            gift->setItem("FItemNum", 1);
            gift->setItem("FVipNum", 11);
            gift->setItem("FAuxPropID", "0");
            return b.redemption(1, card, *gift);
        }
        default: return round % 3 == 2 ? b.clearing(1, card) : b.award(card, 3);
    }
}

void runPointRacer(char role, const std::string& login, const std::string& out) {
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
    testsupport::waitAtStartingGate();
    int landed = 0, refused = 0;
    for (int round = 0; round < kRaceRounds; ++round)
        for (const auto& card : kRaceCards) {
            auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
            try {
                tier->executeSQL(login, pointRaceBatch(role, round, card));
                ++landed;
            } catch (const automation::AutomationError&) {
                ++refused;  // short of points, or the database busy: nothing of the batch stays
            }
        }
    std::ofstream(out) << landed << " " << refused << "\n";
}

TEST(PointRaceWorker, Run) {
    const char* role = std::getenv("POINT_RACE_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a clerk's process of the points race";
    runPointRacer(role[0], std::getenv("POINT_RACE_LOGIN"), std::getenv("POINT_RACE_OUT"));
}

// One value of a T-SQL query on the account set, as text.
using ValueOf = std::function<std::string(const std::string&)>;

double pointsOn(const ValueOf& value, const std::string& card) {
    return vb::Val(
        value("select isnull(FAccNum,0) - isnull(FDecNum,0) from T_Pos_VipRecord where FCardId = '" + card + "'"));
}

// Five clerks on the account set the connection string names; each writes
// what it did to a file of the folder. Answers the batches that landed.
int runPointRace(const std::string& connectString, const std::string& folder) {
    const std::string login = "ConnectString={" + connectString +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    testsupport::ProcessRace race("PointRaceWorker.Run");
    const std::vector<std::string> roles = {"A", "D", "D", "R", "C"};
    for (size_t i = 0; i < roles.size(); ++i)
        race.add({{"POINT_RACE_ROLE", roles[i]},
                  {"POINT_RACE_LOGIN", login},
                  {"POINT_RACE_OUT", folder + "/point-race-" + std::to_string(i)}});
    EXPECT_EQ(race.run(), std::vector<int>(roles.size(), 0)) << "every clerk's process ends well";

    int landed = 0;
    for (size_t i = 0; i < roles.size(); ++i) {
        std::ifstream in(folder + "/point-race-" + std::to_string(i));
        int ok = 0, no = 0;
        EXPECT_TRUE(in >> ok >> no) << roles[i];
        landed += ok;
    }
    return landed;
}

void expectEveryChangeJournaled(const ValueOf& value, const std::map<std::string, double>& opening) {
    for (const auto& card : kRaceCards) {
        const double journal =
            vb::Val(value("select isnull(sum(case when flag = '3' then FVipNum else -FVipNum end), 0) from "
                          "T_Pos_VipGiftList where FCardId = '" +
                          card + "'"));
        const double now = pointsOn(value, card);
        EXPECT_NEAR(now - opening.at(card), journal, 0.001) << card;
        EXPECT_GE(now, 0) << card;
        // The branch totals started level with the points and move with them.
        EXPECT_NEAR(vb::Val(value("select isnull(sum(FVipAccNum), 0) - isnull(sum(FVipMinusTotalNum), 0) from "
                                  "T_Pos_VipConsume where FCardId = '" +
                                  card + "'")),
                    now, 0.001)
            << card << ": the branch totals move with the points";
    }
}

TEST(PointRace, EveryCardsJournalAccountsForItsPointsAndNoneGoesBelowZero) {
    DeskShop shop(pointRows());
    const ValueOf value = [&](const std::string& sql) { return shop.value(sql); };
    std::map<std::string, double> opening;
    for (const auto& card : kRaceCards) opening[card] = pointsOn(value, card);
    EXPECT_GT(runPointRace("Provider=SQLite;Data Source=" + shop.shop().shop().path().string(),
                           shop.shop().dataFolder().string()),
              0);
    expectEveryChangeJournaled(value, opening);
}

// The same clerks, each process on its own connection to one account set on
// a PostgreSQL server.
TEST(PointRace, OnAnAccountSetOnAServerEveryCardsJournalStillAccountsForItsPoints) {
    auto set = testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), pointRows());
    const ValueOf value = [&](const std::string& sql) { return set.text(sql); };
    std::map<std::string, double> opening;
    for (const auto& card : kRaceCards) opening[card] = pointsOn(value, card);
    testsupport::TemporaryDirectory folder("point-race");
    EXPECT_GT(runPointRace(set.connectString(), folder.path().string()), 0);
    expectEveryChangeJournaled(value, opening);
}

}  // namespace
