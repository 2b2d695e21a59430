// A seeded run of clerks at two branches that share cards with head office
// and at a shop of its own on the same PostgreSQL server, making money
// operations of every kind while the server stops and starts, its
// connections are ended and COMMITs break, at moments drawn from the seed.
// At the end head office holds every change of the branches once, each
// branch's copy of every card is head office's after the branch's next save,
// every journal row's old figure and amount make its new one, the journals
// that see every change of a card are unbroken chains, and every save a
// clerk was told of is there once (and none that a clerk was told failed).
//
// The run is short by default; RETAIL_CHAOS_OPERATIONS and RETAIL_CHAOS_SEED
// make a longer one, or another.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BranchOperations.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/SharingBranches.h"

namespace {

using QelMCardManage::MoneyOperation;
using QelMCardManage::MoneySaved;
using Query = std::function<sqldb::BatchResult(const std::string&)>;

constexpr int kBranches = 2;
constexpr int kServerShop = kBranches;  // the clerks' shops: the branches, then the shop of its own

int fromEnvironment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

// The member rows and C009, a card of C002's type not issued yet, that C002
// is changed for.
std::string chaosRows() {
    return memberRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
           "values ('C009', '02', '', '2099-12-31', '9', '0');\n";
}

enum class Disturbance { None, StopServer, StartServer, EndConnections, BreakCommit };
// The operations between one stop of the server and the next.
constexpr int kRound = 12;

// One operation a clerk asked for, and what the clerk was told.
struct Attempt {
    int shop = 0;
    MoneyOperation operation;
    bool saved = false;
};

class ChaosRun {
public:
    ChaosRun(testsupport::PgCluster& server, unsigned seed)
        : server_(server),
          random_(seed),
          chain_(server, kBranches, chaosRows()),
          serverShop_((MemberTier::registerOnce(), testsupport::ServerDatabase::accountSet(server, chaosRows()))) {
        for (int shop = 0; shop <= kServerShop; ++shop) sources_.push_back(freshSource());
    }

    // Each round of kRound operations has its disturbances at moments drawn
    // from the seed: the server stops and starts again, the connections end,
    // and the next COMMIT breaks, on head office or on the shop of its own,
    // before or after it reached the server.
    void operate(int operations) {
        std::vector<Disturbance> plan(static_cast<size_t>(operations));
        for (int round = 0; round + kRound <= operations; round += kRound) {
            const int stop = round + static_cast<int>(random_() % (kRound - 2));
            plan[static_cast<size_t>(stop)] = Disturbance::StopServer;
            plan[static_cast<size_t>(stop + 1 + static_cast<int>(random_() % (kRound - 1 - (stop - round))))] =
                Disturbance::StartServer;
            for (auto other : {Disturbance::EndConnections, Disturbance::BreakCommit}) {
                const auto at = static_cast<size_t>(round + static_cast<int>(random_() % kRound));
                if (plan[at] == Disturbance::None) plan[at] = other;
            }
        }
        for (int i = 0; i < operations; ++i) {
            disturb(plan[static_cast<size_t>(i)]);
            // The change of card, once, at a branch, while head office answers.
            if (i == operations / 2 && server_.running() && armed_.empty()) changeCard(0);
            else clerkSaves(static_cast<int>(random_() % (kServerShop + 1)));
        }
    }

    // The server back; every clerk told of a failure tries again (the same
    // operation); the branches send what waits and make one more save of
    // every card each, after which each branch's copies are head office's.
    void settle() {
        if (!server_.running()) server_.start();
        disarm();
        for (auto& attempt : attempts_)
            if (!attempt.saved) save(attempt, /*fresh=*/true);
        for (int branch = 0; branch < kBranches; ++branch) {
            {
                ShopLogin clerk(login(branch), sources_[static_cast<size_t>(branch)]);
                EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0) << "branch " << branch;
            }
            for (const char* card : kCards) {
                Attempt last{branch};
                {
                    ShopLogin clerk(login(branch), sources_[static_cast<size_t>(branch)]);
                    last.operation = branchops::topUp(card, 1);
                }
                save(last, false);
                EXPECT_TRUE(last.saved) << card;
                attempts_.push_back(last);
            }
            for (const char* card : kCards)
                EXPECT_EQ(branchops::figuresOf(onShop(branch), card), branchops::figuresOf(onHeadOffice(), card))
                    << "branch " << branch << " card " << card;
        }
    }

    void check() {
        for (int shop = 0; shop <= kServerShop; ++shop) {
            EXPECT_EQ(branchops::unbalancedRows(onShop(shop)), "") << "shop " << shop;
            EXPECT_EQ(rowsOf(shop, "select count(*) from T_Pos_HeadOfficeQueue"), 0) << "shop " << shop;
        }
        EXPECT_EQ(branchops::unbalancedRows(onHeadOffice()), "");
        for (const char* card : kCards) {
            EXPECT_EQ(branchops::brokenChain(onHeadOffice(), card), "") << card;
            EXPECT_EQ(branchops::brokenChain(onShop(kServerShop), card), "") << card;
        }
        int saved = 0;
        for (const auto& attempt : attempts_) {
            const std::string id = "'" + attempt.operation.operationId + "'";
            const int64_t there =
                rowsOf(attempt.shop, "select count(*) from T_Pos_VipOperation where FOperationID = " + id);
            EXPECT_EQ(there, attempt.saved ? 1 : 0) << attempt.operation.logText << " " << id;
            if (attempt.shop < kBranches) {
                EXPECT_EQ(rowsOnHeadOffice("select count(*) from T_Pos_VipOperation where FOperationID = " + id),
                          attempt.saved ? 1 : 0)
                    << attempt.operation.logText << " " << id;
            }
            saved += attempt.saved;
        }
        std::printf("[ chaos ] %zu operations, %d saved, %d server stops, %d connection ends, %d broken commits\n",
                    attempts_.size(), saved, stops_, ends_, breaks_);
    }

private:
    static constexpr const char* kCards[] = {"C001", "O'NEIL", "C009"};

    std::string login(int shop) const {
        if (shop < kBranches) return chain_.loginProperties(shop);
        return "ConnectString={" + serverShop_.connectString() +
               "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
               "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    }
    static std::shared_ptr<ZarGlobal::CDataSource> freshSource() { return std::make_shared<ZarGlobal::CDataSource>(); }

    Query onShop(int shop) {
        if (shop < kBranches) return [this, shop](const std::string& sql) { return chain_.branch(shop).run(sql); };
        return [this](const std::string& sql) { return serverShop_.run(sql); };
    }
    Query onHeadOffice() {
        return [this](const std::string& sql) { return chain_.headOffice().run(sql); };
    }
    int64_t rowsOf(int shop, const std::string& sql) {
        auto rows = onShop(shop)(sql);
        return rows.lastResultSet()->at(0, 0).toInteger();
    }
    int64_t rowsOnHeadOffice(const std::string& sql) {
        auto rows = onHeadOffice()(sql);
        return rows.lastResultSet()->at(0, 0).toInteger();
    }

    // What needs the server waits for it when it is away.
    void disturb(Disturbance what) {
        if (server_.running() && !waiting_.empty()) {
            const auto waited = std::move(waiting_);
            waiting_.clear();
            for (auto disturbance : waited) disturb(disturbance);
        }
        const bool needsServer = what == Disturbance::EndConnections || what == Disturbance::BreakCommit;
        if (needsServer && !server_.running()) {
            waiting_.push_back(what);
            return;
        }
        switch (what) {
            case Disturbance::None: break;
            case Disturbance::StopServer:
                if (server_.running()) server_.stop(), ++stops_;
                break;
            case Disturbance::StartServer:
                if (!server_.running()) server_.start();
                break;
            case Disturbance::EndConnections: endConnections(); break;
            case Disturbance::BreakCommit: {
                auto& database = random_() % 2 == 0 ? chain_.headOffice() : serverShop_;
                const auto how = random_() % 2 ? sqldb::PgConnection::CommitBreak::AfterSending
                                               : sqldb::PgConnection::CommitBreak::BeforeSending;
                sqldb::PgConnection::breakNextCommit(database.name(), how);
                armed_.push_back(&database);
                ++breaks_;
            }
        }
    }

    // Every connection to head office and to the shop of its own ends, the
    // clerks' open ones among them (each waited for: a server process ends a
    // moment after it is told to).
    void endConnections() {
        sqldb::PgConnection admin(server_.parameters());
        for (const std::string& name : {chain_.headOffice().name(), serverShop_.name()})
            admin.exec("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = '" + name +
                       "' and pid <> pg_backend_pid()");
        chain_.headOffice().close();
        serverShop_.close();
        ++ends_;
    }

    // A break armed and not used yet stays with its database: a COMMIT of
    // the test's own takes it, so that the end of the run meets none.
    void disarm() {
        for (auto* database : armed_) {
            try {
                database->run(
                    "begin transaction\nupdate t_SystemProfile set FValue = FValue where 1 = 0\ncommit transaction");
            } catch (...) {
                automation::TrapError();
            }
            database->close();
        }
        armed_.clear();
    }

    MoneyOperation drawOperation(const std::string& card) {
        switch (random_() % 7) {
            case 0: return branchops::topUp(card, 1 + static_cast<double>(random_() % 5000) / 100);
            case 1: return branchops::topUp(card, -static_cast<double>(1 + random_() % 2000) / 100);
            case 2: return branchops::award(card, 1 + random_() % 30);
            case 3: return branchops::deduction(card, 1 + random_() % 10);
            case 4: return branchops::conversion(card, 10, 1);
            case 5: return branchops::redemption(card, 5);
            default: return branchops::clearing(card);
        }
    }

    void clerkSaves(int shop) {
        // Without the server the shop of its own cannot be logged in to.
        if (shop == kServerShop && !server_.running()) return;
        const std::string card = kCards[random_() % (cardChanged_ ? 3 : 2)];
        Attempt attempt{shop};
        {
            ShopLogin clerk(login(shop), sources_[static_cast<size_t>(shop)]);
            attempt.operation = drawOperation(card);
        }
        save(attempt, false);
        attempts_.push_back(attempt);
    }

    // Saves as the windows do: what waits goes to head office first, then the
    // save, then what it queued. A failure leaves the clerk's window to be
    // opened again (a fresh data source).
    void save(Attempt& attempt, bool fresh) {
        auto& source = sources_[static_cast<size_t>(attempt.shop)];
        if (fresh) source = freshSource();
        ShopLogin clerk(login(attempt.shop), source);
        QelMCardManage::HeadOfficeSender::sendQueue();
        try {
            const MoneySaved saved = QelMCardManage::SaveMoneyOperation(attempt.operation);
            attempt.saved = saved == MoneySaved::Now || saved == MoneySaved::Before;
        } catch (const automation::AutomationError&) {
            // Refused by a check, or the connection failed: told as a failure.
            source = freshSource();
        }
        QelMCardManage::HeadOfficeSender::sendQueue();
    }

    void changeCard(int branch) {
        ShopLogin clerk(login(branch), sources_[static_cast<size_t>(branch)]);
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        EXPECT_EQ(tier->changeMemberCard(automation::Variant("C002"), "C002", "C009", "02"), 1)
            << automation::Err().description();
        QelMCardManage::HeadOfficeSender::sendQueue();
        cardChanged_ = true;
    }

    testsupport::PgCluster& server_;
    std::mt19937 random_;
    testsupport::SharingBranches chain_;
    testsupport::ServerDatabase serverShop_;
    std::vector<std::shared_ptr<ZarGlobal::CDataSource>> sources_;
    std::vector<Attempt> attempts_;
    bool cardChanged_ = false;
    std::vector<testsupport::ServerDatabase*> armed_;
    std::vector<Disturbance> waiting_;
    int stops_ = 0, ends_ = 0, breaks_ = 0;
};

TEST(HeadOfficeChaos, ASeededRunWithTheServerComingAndGoingLeavesEveryCopyAndJournalWhole) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    ChaosRun run(server, static_cast<unsigned>(fromEnvironment("RETAIL_CHAOS_SEED", 42)));
    run.operate(fromEnvironment("RETAIL_CHAOS_OPERATIONS", kRound));
    run.settle();
    run.check();
}

}  // namespace
