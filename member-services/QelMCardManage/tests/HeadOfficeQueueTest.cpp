// A branch sharing cards with head office on a throwaway PostgreSQL server,
// and what happens to its changes when the server goes away, the branch's
// process dies or a connection breaks during COMMIT: every change reaches
// head office exactly once and in order, the two copies end up alike, and a
// save tried again is never applied twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/Registration.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "automation/Error.h"
#include "host/HostServices.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "host/WriteTransaction.h"
#include "sqldb/PgConnection.h"
#include "testsupport/AnotherWriter.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Session.h"

namespace {

using namespace QelMCardManage;
using testsupport::PgCluster;
using testsupport::ShopRole;

// The member rows and C009, a card not issued yet that C001 can be changed for.
std::string queueRows() {
    return memberRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
           "values ('C009', '01', '', '2099-12-31', '9', '0');\n";
}

std::string branchCopy(MemberTier& tier) {
    return branchops::copyOf([&](const std::string& sql) { return tier.shop().shop().run(sql); });
}

std::string headOfficeCopy(MemberTier& tier) {
    return branchops::copyOf([&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); });
}

int64_t headOfficeCount(MemberTier& tier, const std::string& sql) { return tier.headOfficeValue(sql).toInteger(); }

// ---- every kind of operation, made while the server is away --------------------

TEST(HeadOfficeQueue, EveryKindOfOperationMadeWhileTheServerIsAwayReachesHeadOfficeOnceAndInOrder) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
    ui::Session session;
    ASSERT_EQ(branchCopy(tier), headOfficeCopy(tier));

    server.stop();
    const std::string before = branchCopy(tier);
    // Only head office may take money or points off a card: away, each is refused with its own message.
    const std::vector<std::tuple<const char*, MoneyOperation, const char*>> spends = {
        {"stored value deducted", branchops::topUp("C002", -20.5), "充值需与总部联网"},
        {"points into stored value", branchops::conversion("C001", 30, 3), "积分转储值需与总部联网"},
        {"points deducted", branchops::deduction("C001", 10), "检测到未联上总部数据库"},
        {"gift redeemed", branchops::redemption("C001", 20), "礼品兑换需与总部联网"},
    };
    for (const auto& [name, save, told] : spends) {
        try {
            SaveMoneyOperation(save);
            ADD_FAILURE() << name << " saved while head office was away";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description().rfind(told, 0), 0u) << name << ": " << e.description();
        }
    }
    EXPECT_EQ(branchCopy(tier), before) << "nothing of a refused save is written";
    const std::vector<std::pair<const char*, MoneyOperation>> saves = {
        {"top-up", branchops::topUp("C001", 100)},
        {"points awarded", branchops::award("O'NEIL", 25)},
        {"points cleared", branchops::clearing("O'NEIL")},
    };
    for (const auto& [name, save] : saves) EXPECT_EQ(SaveMoneyOperation(save), MoneySaved::Now) << name;
    // A change of card moves what the card has when it runs: last, after the rest.
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(automation::Variant("C001"), "C001", "C009", "01"), 1)
        << automation::Err().description();
    {
        // A card-status change of the desk: no money, but head office follows it too.
        auto connection = tier.dataSource()->connection();
        host::WriteTransaction unit(connection);
        const std::string change = "UPDATE T_Pos_VipRecord SET password='987' WHERE FCardId='C002'";
        connection->execute(change);
        HeadOfficeQueue::add(*connection, change, CardStatusOperation);
        unit.commit();
    }
    constexpr int kChanges = 5;
    const auto away = HeadOfficeSender::sendQueue();
    EXPECT_EQ(away.sent, 0);
    EXPECT_EQ(away.waiting, kChanges);
    EXPECT_NE(away.failure, "");
    // The oldest change keeps why it did not go: head office was out of reach.
    EXPECT_EQ(tier.shopValue("select FLastError from T_Pos_HeadOfficeQueue where FQueueID = (select min(FQueueID) "
                             "from T_Pos_HeadOfficeQueue)")
                  .toText()
                  .rfind(HeadOfficeUnreachable, 0),
              0u);
    EXPECT_TRUE(HeadOfficeQueue::cardWaits("C009"));
    EXPECT_FALSE(HeadOfficeQueue::cardWaits("C003"));
    EXPECT_EQ(HeadOfficeQueue::waitingText(kChanges), "待发送到总部的操作：5 笔");

    server.start();
    const auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, kChanges) << sent.failure;
    EXPECT_EQ(sent.waiting, 0) << sent.failure;
    const std::string branch = branchCopy(tier);
    EXPECT_EQ(headOfficeCopy(tier), branch);
    EXPECT_NE(branch.find("C009 150 "), std::string::npos) << "the change of card moved what the others left:\n"
                                                           << branch;
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_VipOperation"), kChanges);
    // Head office's log: the codes that have a row (not the award, not the clearing).
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from t_Log"), kChanges - 2);

    const auto again = HeadOfficeSender::sendQueue();
    EXPECT_EQ(again.sent, 0);
    EXPECT_EQ(headOfficeCopy(tier), branch) << "sending a second time changes nothing";
    EXPECT_FALSE(HeadOfficeQueue::cardWaits("C009"));
}

// ---- a branch killed between its commit and head office's write -----------------

// The host's login, with the member tier's data source as the factory's monitor.
void logInAsTheHost(const std::string& login) {
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
}

// The branch's process as the host sets it up, on the shop the parent made.
void setUpBranchProcess(const std::string& login, const std::string& dataFolder) {
    host::registerPlatform();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();
    ado::setDataDirectory(dataFolder);
    logInAsTheHost(login);
}

std::map<std::string, std::string> workerEnvironment(MemberTier& tier, const std::string& role) {
    return {{"QUEUE_WORKER_ROLE", role},
            {"QUEUE_WORKER_LOGIN", tier.loginProperties()},
            {"QUEUE_WORKER_DATA", tier.shop().dataFolder().string()}};
}

// A few operations of one clerk of the reconciliation, by its seed.
void runRandomClerk(unsigned seed, int count, int progress) {
    std::mt19937 random(seed);
    const std::vector<std::string> cards = {"C001", "C002", "O'NEIL"};
    for (int i = 0; i < count; ++i) {
        const std::string& card = cards[random() % cards.size()];
        MoneyOperation save;
        switch (random() % 5) {
            case 0: save = branchops::topUp(card, 1 + random() % 50); break;
            case 1: save = branchops::topUp(card, -double(1 + random() % 20)); break;
            case 2: save = branchops::award(card, 1 + random() % 20); break;
            case 3: save = branchops::deduction(card, 1 + random() % 10); break;
            default: save = branchops::conversion(card, 10, 1); break;
        }
        try {
            SaveMoneyOperation(save);
        } catch (const automation::AutomationError&) {
            // Refused (short of money or points) or the account set busy: nothing of it stays.
        }
        // Now and then an operation that needs head office, and at the end.
        if (i % 5 == 4 || i == count - 1) HeadOfficeSender::sendQueue();
        char done = 1;
        if (progress >= 0 && ::write(progress, &done, 1) != 1) ADD_FAILURE() << "progress not told";
    }
}

TEST(HeadOfficeQueueWorker, Run) {
    const char* role = std::getenv("QUEUE_WORKER_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a branch process of the head-office queue tests";
    setUpBranchProcess(std::getenv("QUEUE_WORKER_LOGIN"), std::getenv("QUEUE_WORKER_DATA"));
    const std::string what = role;
    if (what == "killed") {
        ASSERT_EQ(SaveMoneyOperation(branchops::topUp("C001", 100)), MoneySaved::Now);
        // Dies between its own commit and head office's write.
        ::kill(::getpid(), SIGKILL);
    } else if (what == "start") {
        const auto sent = HeadOfficeSender::sendQueue();
        EXPECT_EQ(sent.waiting, 0) << sent.failure;
        EXPECT_EQ(sent.sent, 1);
    } else {
        const int progress = ::open(std::getenv("QUEUE_WORKER_PROGRESS"), O_WRONLY);
        testsupport::waitAtStartingGate();
        runRandomClerk(static_cast<unsigned>(std::stoul(what)), std::stoi(std::getenv("QUEUE_WORKER_COUNT")), progress);
        ::close(progress);
    }
}

TEST(HeadOfficeQueue, AChangeLeftByABranchKilledAfterItsCommitIsSentOnceByTheNextProcessOfTheBranch) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
    {
        // Head office is away at the save: the top-up waits for it in the queue.
        server.stop();
        testsupport::ProcessRace killed("HeadOfficeQueueWorker.Run");
        killed.add(workerEnvironment(tier, "killed"));
        EXPECT_EQ(killed.run(), std::vector<int>{-1}) << "ended by its signal";
        server.start();
    }
    EXPECT_EQ(HeadOfficeQueue::waiting(), 1);
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText()),
              "150");
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_AddMoneyList"), 0);
    {
        testsupport::ProcessRace again("HeadOfficeQueueWorker.Run");
        again.add(workerEnvironment(tier, "start"));
        EXPECT_EQ(again.run(), std::vector<int>{0});
    }
    EXPECT_EQ(HeadOfficeQueue::waiting(), 0);
    EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_AddMoneyList"), 1);
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from t_Log"), 1);
}

// ---- a connection broken during COMMIT ----------------------------------------------

using Break = sqldb::PgConnection::CommitBreak;

// Head office's COMMIT of a change sent from the queue breaks: the change
// stays queued, and the next send applies it, or finds it applied, once.
TEST(HeadOfficeQueue, AChangeWhoseCommitAtHeadOfficeBrokeIsThereOnceAfterTheNextSend) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    for (Break how : {Break::BeforeSending, Break::AfterSending}) {
        SCOPED_TRACE(how == Break::BeforeSending ? "before COMMIT reached the server" : "after COMMIT was sent");
        MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
        server.stop();
        ASSERT_EQ(SaveMoneyOperation(branchops::topUp("C001", 100)), MoneySaved::Now);
        server.start();
        sqldb::PgConnection::breakNextCommit(tier.shop().serverHeadOffice()->name(), how);
        const auto broken = HeadOfficeSender::sendQueue();
        EXPECT_LE(headOfficeCount(tier, "select count(*) from T_Pos_AddMoneyList"), 1);
        if (how == Break::BeforeSending) {
            EXPECT_EQ(broken.waiting, 1);
        }
        const auto next = HeadOfficeSender::sendQueue();
        EXPECT_EQ(next.waiting, 0) << next.failure;
        EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
        EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_AddMoneyList"), 1);
        EXPECT_EQ(headOfficeCount(tier, "select count(*) from t_Log"), 1);
    }
}

// Head office's COMMIT of a save it decided breaks: the branch asks head
// office on a connection of its own and keeps the save exactly where head
// office has it; a save told failed is saved once at the clerk's next try.
TEST(HeadOfficeDecision, ASaveWhoseCommitAtHeadOfficeBrokeStandsOnlyWhereHeadOfficeHasIt) {
    for (Break how : {Break::BeforeSending, Break::AfterSending}) {
        SCOPED_TRACE(how == Break::BeforeSending ? "before COMMIT reached the server" : "after COMMIT was sent");
        MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &PgCluster::shared());
        ASSERT_EQ(SaveMoneyOperation(branchops::topUp("C001", 1)), MoneySaved::Now);
        const MoneyOperation save = branchops::topUp("C001", -21);
        sqldb::PgConnection::breakNextCommit(tier.shop().serverHeadOffice()->name(), how);
        bool told = false;
        try {
            EXPECT_EQ(SaveMoneyOperation(save), MoneySaved::Now);
        } catch (const automation::AutomationError&) {
            told = true;
        }
        EXPECT_EQ(told, how == Break::BeforeSending) << "a save head office does not have is told failed";
        EXPECT_EQ(HeadOfficeQueue::waiting(), 0);
        EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
        if (told) {
            EXPECT_EQ(SaveMoneyOperation(save), MoneySaved::Now);
        }
        EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
        EXPECT_EQ(
            branchops::figuresOf([&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); }, "C001"),
            "30 100 0");
        EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_AddMoneyList"), 2);
    }
}

// Head office's COMMIT of a spend breaks and the server goes at once, so
// that head office cannot be asked whether it has the spend: the clerk is
// told the outcome is not known yet, the branch neither saves nor queues
// it, and once the server is back the sync takes head office's outcome,
// by the operation's identifier.
TEST(HeadOfficeDecision, ASpendWhoseOutcomeHeadOfficeCannotTellIsNeitherSavedNorQueuedTillTheSyncTakesIt) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
    const std::string headOffice = tier.shop().serverHeadOffice()->name();
    const MoneyOperation spend = branchops::topUp("C001", -21);
    sqldb::PgConnection::breakNextCommit(headOffice, Break::AfterSending, [&] {
        // The server first commits what was sent before the break, then stops.
        sqldb::PgConnection admin(server.parameters());
        for (int tries = 0; tries < 3000; ++tries) {
            const auto open = admin.query(
                "select count(*) from pg_stat_activity where datname = $1 and pid <> pg_backend_pid() and "
                "state <> 'idle'",
                std::vector<sqldb::Value>{sqldb::Value(headOffice)});
            if (open.at(0, 0).toInteger() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server.stop();
    });
    std::string told;
    try {
        SaveMoneyOperation(spend);
        ADD_FAILURE() << "a spend head office may not have is told saved";
    } catch (const automation::AutomationError& error) {
        told = error.description();
    }
    EXPECT_NE(told.find(HeadOfficeDecision::outcomeUnknownText()), std::string::npos) << told;
    EXPECT_FALSE(OperationId::saved(spend.operationId)) << "not saved at the branch";
    EXPECT_EQ(HeadOfficeQueue::waiting(), 0) << "not queued";
    EXPECT_EQ(branchops::figuresOf([&](const std::string& sql) { return tier.shop().shop().run(sql); }, "C001"),
              "50 100 0");

    server.start();
    EXPECT_EQ(HeadOfficeCopyIn::bringIn().failure, "");
    EXPECT_EQ(headOfficeCount(
                  tier, "select count(*) from T_Pos_VipOperation where FOperationID = '" + spend.operationId + "'"),
              1)
        << "the COMMIT sent before the break landed";
    EXPECT_TRUE(OperationId::saved(spend.operationId)) << "the sync takes head office's spend";
    EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
}

// Head office answers but another writer holds it past the branch's wait
// for it (PosSavingServerWait, one second here): the clerk is told it is
// busy, and neither a spend, a top-up nor the desk's status change is saved
// or queued, since head office decides what it takes where it answers.
TEST(HeadOfficeDecision, ASaveWhileAnotherWriterHoldsHeadOfficeIsToldBusyAndNeitherSavedNorQueued) {
    const std::string waitASecond =
        "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'PosSavingServerWait', '1');\n";
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows() + waitASecond, queueRows(), 16394, &PgCluster::shared());
    sqldb::PgConnection writer(PgCluster::shared().parameters(tier.shop().serverHeadOffice()->name()));
    writer.exec("select pg_advisory_lock(8243680277866758510)");
    for (const MoneyOperation& save : {branchops::topUp("C001", 10), branchops::topUp("C001", -10)}) {
        SCOPED_TRACE(save.logText);
        std::string told;
        try {
            SaveMoneyOperation(save);
            ADD_FAILURE() << "saved past a busy head office";
        } catch (const automation::AutomationError& error) {
            told = error.description();
        }
        EXPECT_TRUE(told.starts_with("总部数据库正忙，请稍后再试。")) << told;
        EXPECT_NE(told.find("Lock request time out period exceeded."), std::string::npos) << told;
        EXPECT_FALSE(OperationId::saved(save.operationId));
        EXPECT_EQ(HeadOfficeQueue::waiting(), 0);
    }
    {
        SCOPED_TRACE("the desk's loss report");
        std::string told;
        try {
            EXPECT_FALSE(branchops::changeStatusAsTheDesk("C002", "2", 4)) << automation::Err().description();
        } catch (const automation::AutomationError& error) {
            told = error.description();
        }
        EXPECT_TRUE(told.starts_with("总部数据库正忙，请稍后再试。")) << told;
        EXPECT_EQ(HeadOfficeQueue::waiting(), 0);
    }
    writer.exec("select pg_advisory_unlock_all()");
    EXPECT_EQ(headOfficeCopy(tier), branchCopy(tier));
}

// Another process of the computer sends the branch's queue (here a thread,
// held at head office's write lock): a send that waits for others (sync,
// the start) waits for it and finds nothing left; one that does not says
// that the other sends it, never a count without its reason.
TEST(HeadOfficeQueue, ASendThatFindsAnotherSendingWaitsForItOrSaysWhy) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waiting for the other" : "leaving it to the other");
        server.stop();
        const auto topUp = branchops::topUp("C001", 10);
        EXPECT_EQ(SaveMoneyOperation(topUp), MoneySaved::Now);
        server.start();
        sqldb::PgConnection writer(server.parameters(tier.shop().serverHeadOffice()->name()));
        writer.exec("select pg_advisory_lock(8243680277866758510)");
        HeadOfficeSender::Result other;
        std::thread sending([&] { other = HeadOfficeSender::sendQueue(); });
        ASSERT_TRUE(server.waitForALockWait(tier.shop().serverHeadOffice()->name()));
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(waits ? 300 : 0));
            if (waits) writer.exec("select pg_advisory_unlock_all()");
        });
        const auto sent = HeadOfficeSender::sendQueue(waits);
        release.join();
        if (!waits) {
            EXPECT_EQ(sent.waiting, 1);
            EXPECT_TRUE(sent.othersSending);
            writer.exec("select pg_advisory_unlock_all()");
        } else {
            EXPECT_EQ(sent.waiting, 0);
            EXPECT_EQ(sent.sent, 0);
            EXPECT_EQ(sent.failure, "");
        }
        sending.join();
        EXPECT_EQ(other.sent, 1) << other.failure;
        EXPECT_EQ(HeadOfficeQueue::waiting(), 0);
        EXPECT_EQ(tier.shop()
                      .runOnHeadOffice("select count(*) from T_Pos_VipOperation where FOperationID = '" +
                                       topUp.operationId + "'")
                      .lastResultSet()
                      ->at(0, 0)
                      .toText(),
                  "1");
    }
}

// The shop's own account set on the server, logged in as the host does.
struct ServerShop {
    testsupport::ServerDatabase set;
    std::string login;
    ShopLogin clerk;
    ServerShop()
        : set((MemberTier::registerOnce(), testsupport::ServerDatabase::accountSet(PgCluster::shared(), queueRows()))),
          login("ConnectString={" + set.connectString() +
                "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7"),
          clerk(login) {}
};

// The shop's COMMIT of a top-up breaks: the program asks the account set
// whether the operation is there before the clerk's next try, which then
// neither loses nor doubles it.
TEST(MoneySave, ATopUpWhoseCommitBrokeIsFoundOrSavedOnceAtTheNextTry) {
    for (Break how : {Break::BeforeSending, Break::AfterSending}) {
        SCOPED_TRACE(how == Break::BeforeSending ? "before COMMIT reached the server" : "after COMMIT was sent");
        ServerShop shop;
        const MoneyOperation save = branchops::topUp("C001", 100);
        sqldb::PgConnection::breakNextCommit(shop.set.name(), how);
        bool firstRaised = false;
        try {
            SaveMoneyOperation(save);
        } catch (const automation::AutomationError&) {
            firstRaised = true;
        }
        // The clerk saves again: the same operation.
        const MoneySaved second = SaveMoneyOperation(save);
        if (how == Break::BeforeSending) {
            EXPECT_TRUE(firstRaised) << "nothing landed: the failure is told";
            EXPECT_EQ(second, MoneySaved::Now);
        } else {
            EXPECT_EQ(second, MoneySaved::Before);
        }
        EXPECT_EQ(MemberCardCodec::DecryptAmount(
                      shop.set.text("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'")),
                  "150");
        EXPECT_EQ(shop.set.text("select count(*) from T_Pos_AddMoneyList"), "1");
        EXPECT_EQ(shop.set.text("select count(*) from T_Pos_VipOperation"), "1");
    }
}

// On the shop's own file the same: a top-up tried again after its first try
// landed (the clerk could not tell) is found, not applied a second time.
TEST(MoneySave, ATopUpTriedAgainAfterItLandedIsFoundOnTheShopsOwnFile) {
    MemberTier tier(ShopRole::StandAlone, queueRows());
    const MoneyOperation save = branchops::topUp("C001", 100);
    ASSERT_EQ(SaveMoneyOperation(save), MoneySaved::Now);
    EXPECT_EQ(SaveMoneyOperation(save), MoneySaved::Before);
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText()),
              "150");
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 1);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipOperation").toInteger(), 1);
}

// The desk reports card C001 lost while another writer on the server (a
// tool, a till) deletes it, its delete begun before the desk's write looked
// for the card: the desk is told the card is gone, and nothing is logged.
TEST(CardStatusSave, ALossOfACardAnotherWriterIsDeletingIsToldGone) {
    ServerShop shop;
    ui::Session session;
    bool saved = true;
    testsupport::AnotherWriter other(PgCluster::shared(), shop.set.name());
    EXPECT_TRUE(other.commitsOnceWaitedFor(R"(DELETE FROM "T_Pos_VipRecord" WHERE "FCardId" = 'C001')",
                                           [&] { saved = branchops::changeStatusAsTheDesk("C001", "2", 4, "0"); }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(automation::Err().description(), "会员卡 C001 不存在。");
    EXPECT_EQ(shop.set.text("select count(*) from t_HostLog"), "0");
}

// ---- a branch without the server's password ------------------------------------

// The branch's setting names head office's server and user but no password,
// and libpq has none for it either: the clerk learns that the server asked
// for one, not only that head office must be reachable.
TEST(HeadOfficeQueue, ABranchWithoutHeadOfficesPasswordIsToldTheServerAskedForOne) {
    auto& server = PgCluster::shared();
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    tier.shop().shop().run("update t_SystemProfile set FValue = 'HQSERVER/" + tier.shop().serverHeadOffice()->name() +
                           "/" + server.user() + "/' where FCategory = 'VIP' and FKey = 'PosSavingServerDb'");
    ForgetHeadOfficeConnectString();
    const char* passFile = std::getenv("PGPASSFILE");
    const std::string kept = passFile ? passFile : "";
    ::setenv("PGPASSFILE", "/nonexistent/pgpass", 1);
    ui::Session session("answer OK");
    EXPECT_FALSE(CheckHeadOfficeOnline(StoredValueTopUp));
    if (passFile) ::setenv("PGPASSFILE", kept.c_str(), 1);
    else ::unsetenv("PGPASSFILE");
    ASSERT_EQ(session.dialogs().size(), 1u);
    const std::string& told = session.dialogs().front().request.text;
    EXPECT_EQ(told.rfind("充值需与总部联网，请联网后再充值！", 0), 0u) << told;
    EXPECT_NE(told.find("总部的数据库服务器要求输入密码"), std::string::npos) << told;
}

// ---- reconciliation after a random mix from several processes ---------------------

// Three clerks' processes make seventy operations each on the branch while the
// server stops and starts again at moments drawn from a fixed seed (counted
// in operations the clerks have finished). Afterwards the queue is sent and
// the two copies must agree card by card, journal by journal.
TEST(HeadOfficeQueue, AReconciliationAfterRandomOperationsWithTheServerComingAndGoingFindsNoDifference) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, queueRows(), queueRows(), 16394, &server);
    testsupport::TemporaryDirectory folder("queue-reconciliation");
    const std::string progressPath = (folder.path() / "progress").string();
    ASSERT_EQ(::mkfifo(progressPath.c_str(), 0600), 0);
    // Opened both ways, so that it never ends while clerks still start.
    const int progress = ::open(progressPath.c_str(), O_RDWR);
    ASSERT_GE(progress, 0);

    constexpr int kClerks = 3, kEach = 70, kAll = kClerks * kEach;
    std::mt19937 random(20240520);
    std::vector<int> moments;  // after how many operations the server stops, then starts
    for (int i = 0; i < 4; ++i) moments.push_back(static_cast<int>(random() % (kAll - 20)) + 10);
    std::sort(moments.begin(), moments.end());
    int stops = 0;
    std::thread conductor([&] {
        size_t next = 0;
        for (int done = 0; done < kAll; ++done) {
            char one = 0;
            if (::read(progress, &one, 1) != 1) break;
            while (next < moments.size() && moments[next] == done) {
                if (next % 2 == 0) server.stop(), ++stops;
                else server.start();
                ++next;
            }
        }
        if (!server.running()) server.start();
    });
    testsupport::ProcessRace race("HeadOfficeQueueWorker.Run");
    for (int c = 0; c < kClerks; ++c) {
        auto environment = workerEnvironment(tier, std::to_string(1000 + c));
        environment["QUEUE_WORKER_PROGRESS"] = progressPath;
        environment["QUEUE_WORKER_COUNT"] = std::to_string(kEach);
        race.add(environment);
    }
    const auto ended = race.run();
    // Whatever the clerks did, the conductor ends and the server runs.
    char last = 0;
    for (int i = 0; i < kAll; ++i)
        if (::write(progress, &last, 1) != 1) break;
    conductor.join();
    ::close(progress);
    EXPECT_EQ(ended, std::vector<int>(kClerks, 0));

    const auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.waiting, 0) << sent.failure;
    const std::string branch = branchCopy(tier);
    EXPECT_EQ(headOfficeCopy(tier), branch);
    const int64_t operations = tier.shopValue("select count(*) from T_Pos_VipOperation").toInteger();
    std::printf("[ reconciliation ] %d clerks x %d operations: %lld saved, %d server stops, %d sent at the end\n",
                kClerks, kEach, static_cast<long long>(operations), stops, sent.sent);
    std::printf("%s", branch.substr(0, branch.find('\n', branch.find("O'NEIL"))).c_str());
    std::printf("\n");
    EXPECT_EQ(headOfficeCount(tier, "select count(*) from T_Pos_VipOperation"), operations);
}

}  // namespace
