// Three clerks' processes work the stored-value window on the same few cards
// at once: one tops up, one deducts, one turns points into stored value. No
// money and no points appear or vanish: per card the journal adds up to the
// balance change to the cent, every journal row carries its own before and
// after, and the converted points are exactly the points used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/Registration.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "frmStoreCardManage.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/ServerDatabase.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"

namespace {

// Each of the three processes goes through 3 cards 6 times, so it tries 18 saves and the race
// tries 54. The amounts in runStoredRacer are sized for these numbers: on V102 six deductions of
// 9.10 take 54.60 off an opening 100.25, so the balance stays above 0 even if no top-up lands
// first.
constexpr int kStoredRaceCards = 3;
constexpr int kStoredRaceRounds = 6;

std::string storedRaceCard(int i) { return "V" + std::to_string(100 + i); }

std::string storedRaceRows() {
    // AllowFillPlusAmt is set to 1 because the deducting clerk types negative amounts, which the
    // window refuses otherwise.
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n"
        "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values ('01', 100, 0, 1.5);\n"
        "update t_SystemProfile set FValue = '1' where FKey = 'AllowFillPlusAmt';\n";
    // The opening 100.25 is written again as a number in expectNothingLostOrMade, so the two
    // change together. The 100000 points outlast the converting clerk, who uses at most 1200 on a
    // card (100, 200 and 300, twice).
    for (int i = 0; i < kStoredRaceCards; ++i)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FResidualAmt, FAccNum, "
            "FDecNum, FVipStartDate, FVipEndDate) values ('" +
            storedRaceCard(i) + "', '01', 'R', '0', '" + MemberCardCodec::EncryptAmount("100.25") +
            "', 100000, 0, '2023-01-01', '2024-12-31');\n";
    return rows;
}

// Every question answered Yes, every notice OK: the clerk goes on whatever happens.
class StoredRaceYesHost : public ui::DialogHost {
public:
    ui::DialogAnswer show(const ui::DialogRequest& request) override {
        ui::DialogAnswer answer;
        // The low three bits of a message box style hold its set of buttons and the higher bits
        // its icon. A question with an icon, 4 + 32 = 36, gives 36 & 7 = 4, vbYesNo. Styles with
        // another set of buttons get vbOK.
        answer.button = (request.style & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
        return answer;
    }
};

// One clerk's process from start to end. It registers the classes itself, logs in to the account
// set, and opens the form directly and modeless, so that the loop below can go on driving it. The
// scripts name no dialogs, since what a save meets depends on the other clerks; StoredRaceYesHost
// answers instead.
void runStoredRacer(const std::string& role, const std::string& login) {
    hostui::registerPlatform();
    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    QelCardManage::registerClasses();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
    ui::Session session;
    ui::app().setDialogHost(std::make_shared<StoredRaceYesHost>());
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    // The wait comes after the login and the opening of the form, so that those slow steps are
    // over before the rounds begin and the clerks' saves overlap.
    testsupport::waitAtStartingGate();
    const int page = role == "C" ? 2 : 1;
    if (page == 2) session.run("tab sstbStoreCard 2");
    for (int round = 0; round < kStoredRaceRounds; ++round) {
        for (int i = 0; i < kStoredRaceCards; ++i) {
            const std::string p = std::to_string(page);
            // The card is searched again before each change. The amounts differ by role: T types
            // 10.35 to 15.35 by round, D types -7.1, -8.1 or -9.1 by card, and C types 100, 200 or
            // 300 points by round.
            std::string script = "set itNo(" + p + ") " + storedRaceCard(i) + "\nclick cmdSearch(" + p + ")\n";
            if (role == "T") script += "edit vsDetail(1) 3 1 " + std::to_string(10 + round) + ".35\n";
            if (role == "D") script += "edit vsDetail(1) 3 1 -" + std::to_string(7 + i) + ".1\n";
            if (role == "C")
                script += "edit vsDetail(2) 3 1 " + std::to_string(100 * (1 + round % 3)) + "\ncell vsDetail(2) 1 1\n";
            script += "click cmdOk";
            session.run(script);
        }
    }
    form->unload();
    host::PropertyBag::withdraw();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

// runStoredRace starts this test by its name, in processes of their own. In an ordinary run the
// role is not set and the test is skipped. The login is read without a check, so it must be set
// together with the role.
TEST(StoredValueRaceWorker, Run) {
    const char* role = std::getenv("STORED_RACE_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a clerk's process of the stored-value race";
    runStoredRacer(role, std::getenv("STORED_RACE_LOGIN"));
}

// What the race must leave on each card, read through `value` (one value of a T-SQL query as text).
void expectNothingLostOrMade(const std::function<std::string(const std::string&)>& value) {
    for (int i = 0; i < kStoredRaceCards; ++i) {
        const std::string card = storedRaceCard(i);
        const std::string where = " where FCardId = '" + card + "'";
        const double balance =
            std::stod(MemberCardCodec::DecryptAmount(value("select FResidualAmt from T_Pos_VipRecord" + where)));
        const double journal = std::stod(value("select isnull(sum(FPlusAmt), 0) from T_Pos_AddMoneyList" + where));
        // If all 18 saves on V100 land, the journal holds 77.10 of top-ups, -42.60 of deductions
        // and 18.00 of conversions (1200 points at 1.50 a hundred). That makes 52.50 and a balance
        // of 152.75. The check compares sums, so it also holds when some saves are refused.
        EXPECT_NEAR(journal, balance - 100.25, 0.005) << card << ": the journal adds up to the balance change";
        // Without this count and the next one, a race in which nothing was saved would pass the
        // sums above.
        EXPECT_GT(std::stoi(value("select count(*) from T_Pos_AddMoneyList" + where + " and other1 = ''")), 0)
            << card << ": top-ups and deductions landed";
        EXPECT_GT(std::stoi(value("select count(*) from T_Pos_AddMoneyList" + where + " and other1 = '积分转储值'")), 0)
            << card << ": conversions landed";
        EXPECT_EQ(value("select count(*) from T_Pos_AddMoneyList" + where +
                        " and abs(FOldAmt + FPlusAmt - FResidualAmt) > 0.005"),
                  "0")
            << card << ": every row carries its own before and after";
        // The cards start with FDecNum 0, so the points used are those of the conversions,
        // journalled in T_Pos_VipGiftList with flag 4.
        EXPECT_NEAR(
            std::stod(value("select isnull(sum(FVipNum), 0) from T_Pos_VipGiftList" + where + " and flag = '4'")),
            std::stod(value("select FDecNum from T_Pos_VipRecord" + where)), 0.001)
            << card << ": the converted points are the points used";
        EXPECT_GE(balance, 0) << card;
    }
}

std::string storedRaceLogin(const std::string& connectString) {
    // The connect string has semicolons of its own, so it stands in braces inside the login.
    return "ConnectString={" + connectString +
           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
           "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
}

// Runs the three clerks on the account set the login names.
void runStoredRace(const std::string& login) {
    testsupport::ProcessRace race("StoredValueRaceWorker.Run");
    for (const char* role : {"T", "D", "C"}) race.add({{"STORED_RACE_ROLE", role}, {"STORED_RACE_LOGIN", login}});
    // One exit code for each role. A failed expectation in a worker makes its process end with
    // another code than 0.
    ASSERT_EQ(race.run(), std::vector<int>({0, 0, 0})) << "every clerk's process ends well";
}

TEST(StoredValueRace, ConcurrentTopUpsDeductionsAndConversionsLoseNothing) {
    DeskShop shop(storedRaceRows());
    runStoredRace(storedRaceLogin("Provider=SQLite;Data Source=" + shop.shop().shop().path().string()));
    expectNothingLostOrMade([&](const std::string& sql) { return shop.value(sql); });
}

// The same three clerks, each process on its own connection to one account
// set on a PostgreSQL server.
TEST(StoredValueRace, OnAnAccountSetOnAServerConcurrentClerksLoseNothing) {
    auto set = testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), storedRaceRows());
    runStoredRace(storedRaceLogin(set.connectString()));
    expectNothingLostOrMade([&](const std::string& sql) { return set.text(sql); });
}

}  // namespace
