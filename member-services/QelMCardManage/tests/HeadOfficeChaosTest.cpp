// A seeded run of clerks at two branches that share cards with head office
// and at a shop of its own on the same PostgreSQL server, making money
// operations of every kind while the server stops and starts, its
// connections are ended and COMMITs break, at moments drawn from the seed.
// The second branch's clerk works in a process of its own at the same time
// as the first's, on the same cards, and reports cards lost, voids and
// restores them among its saves. After each round, once both branches have
// synchronised: no balance or points at head office are below zero, every
// save a clerk was told of is there once (and none that a clerk was told
// failed), and every copy of a card at a branch is head office's. At the end
// every journal row's old figure and amount make its new one, and the
// journals that see every change of a card are unbroken chains. Head office
// makes a card type and a card each round, which both branches take in and
// use, and changes a member's data; the first branch's clerk changes
// members' data too. At the end head office voids one of the cards while the
// other branch's top-up of it waits in that branch's queue, which lands on
// the voided card and is named; and the first branch moves: its folder is
// copied with a top-up waiting, another waits at the old place after the
// copy, the copy takes the branch over, the old place hands over what it
// kept, and the new place's journals hold every operation of the branch.
// Every card row is then head office's, column for column, on every side.
//
// The run is short by default; RETAIL_CHAOS_OPERATIONS and RETAIL_CHAOS_SEED
// make a longer one, or another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BranchOperations.h"
#include "EarlierChain.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "QelMCardManage/SqlText.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/ProxyGlobal.h"
#include "host/WriteTransaction.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/SharingBranches.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

using QelMCardManage::MoneyOperation;
using QelMCardManage::MoneySaved;

constexpr int kBranches = 2;
constexpr int kOtherBranch = 1;         // the branch whose clerk works in a process of its own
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

constexpr const char* kChaosCards[] = {"C001", "O'NEIL", "C009"};
// The cards the other branch's clerk takes out of use and back.
constexpr const char* kChaosStatusCards[] = {"C001", "O'NEIL"};

enum class Disturbance { None, StopServer, StartServer, EndConnections, BreakCommit };
// The operations of each clerk between one stop of the server and the next.
constexpr int kRound = 12;

// The cards a clerk works on: the first `cards` of kChaosCards, then those
// head office made during the run.
std::string drawCard(std::mt19937& random, int cards, const std::vector<std::string>& made) {
    const auto at = random() % (static_cast<unsigned>(cards) + made.size());
    return at < static_cast<unsigned>(cards) ? kChaosCards[at] : made[at - static_cast<unsigned>(cards)];
}

std::vector<std::string> madeCardsOf(const char* list) {
    std::vector<std::string> made;
    std::string card;
    for (const char* c = list ? list : ""; *c; ++c) {
        if (*c != ',') card += *c;
        else if (!card.empty()) made.push_back(std::move(card)), card.clear();
    }
    if (!card.empty()) made.push_back(card);
    return made;
}

MoneyOperation drawOperation(std::mt19937& random, const std::string& card) {
    switch (random() % 7) {
        case 0: return branchops::topUp(card, 1 + static_cast<double>(random() % 5000) / 100);
        case 1: return branchops::topUp(card, -static_cast<double>(1 + random() % 2000) / 100);
        case 2: return branchops::award(card, 1 + random() % 30);
        case 3: return branchops::deduction(card, 1 + random() % 10);
        case 4: return branchops::conversion(card, 10, 1);
        case 5: return branchops::redemption(card, 5);
        default: return branchops::clearing(card);
    }
}

// A save as the windows make it; true when the clerk is told it is saved.
bool saveAsTheWindows(const MoneyOperation& operation) {
    QelMCardManage::HeadOfficeSender::sendQueue();
    try {
        const MoneySaved saved = QelMCardManage::SaveMoneyOperation(operation);
        QelMCardManage::HeadOfficeSender::sendQueue();
        return saved == MoneySaved::Now || saved == MoneySaved::Before;
    } catch (const automation::AutomationError&) {
        // Refused by head office or by a check, or the connection failed: told as a failure.
        return false;
    }
}

// A status change as the desk makes it; false when the desk's tier or head
// office refuses it, or the save failed (told as a failure).
bool changeStatusAsTheDesk(const std::string& card, const std::string& status, int16_t operate) {
    try {
        return branchops::changeStatusAsTheDesk(card, status, operate);
    } catch (const automation::AutomationError&) {
        return false;
    }
}

// ---- the other branch's clerk, in a process of its own ----------------------------

// A round of the clerk: saves of every kind on the cards, and among them a
// card reported lost or voided, or restored, where head office answers (the
// desk asks first). Each save's identifier and outcome go to the output, a
// line each; the clerk says it is ready on the progress pipe once it waits
// only for the race's gate.
TEST(HeadOfficeChaosBranch, Run) {
    const char* login = std::getenv("CHAOS_BRANCH_LOGIN");
    if (!login) GTEST_SKIP() << "runs only as the other branch's clerk of the head-office chaos run";
    ShopLogin clerk(login);
    std::mt19937 random(static_cast<unsigned>(std::stoul(std::getenv("CHAOS_BRANCH_SEED"))));
    const int operations = std::atoi(std::getenv("CHAOS_BRANCH_OPERATIONS"));
    const int cards = std::atoi(std::getenv("CHAOS_BRANCH_CARDS"));
    const std::vector<std::string> made = madeCardsOf(std::getenv("CHAOS_BRANCH_MADE"));
    std::ofstream out(std::getenv("CHAOS_BRANCH_OUT"));
    const int ready = ::open(std::getenv("CHAOS_BRANCH_READY"), O_WRONLY);
    testsupport::waitAtStartingGate();
    const char one = 1;
    if (::write(ready, &one, 1) != 1) ADD_FAILURE() << "readiness not told";
    ::close(ready);
    for (int i = 0; i < operations; ++i) {
        if (random() % 4 == 0) {
            const std::string card = kChaosStatusCards[random() % std::size(kChaosStatusCards)];
            const bool lost = random() % 2 == 0;
            if (!QelMCardManage::TestHeadOfficeLink()) continue;
            // Out of use: back in use; in use: lost or void. A card the
            // desk's tier finds otherwise since it looked is refused by it.
            if (!changeStatusAsTheDesk(card, "0", 5)) changeStatusAsTheDesk(card, lost ? "2" : "3", lost ? 4 : 6);
            continue;
        }
        const std::string card = drawCard(random, cards, made);
        const MoneyOperation operation = drawOperation(random, card);
        const bool saved = saveAsTheWindows(operation);
        out << operation.operationId << " " << saved << " " << operation.logText << "\n";
    }
}

// ---- the run --------------------------------------------------------------------------

// One operation a clerk asked for, and what the clerk was told.
struct Attempt {
    int shop = 0;
    MoneyOperation operation;
    bool saved = false;
};

class ChaosRun {
public:
    // The chain made now, or as the previous version left it
    // (EarlierChain.h), not opened by this version yet.
    ChaosRun(testsupport::PgCluster& server, unsigned seed, bool earlierVersion = false)
        : server_(server),
          seed_(seed),
          random_(seed),
          chain_(server, kBranches, earlierVersion ? memberRows() : chaosRows()),
          serverShop_((MemberTier::registerOnce(), testsupport::ServerDatabase::accountSet(server, chaosRows()))),
          folder_("chaos-run") {
        if (earlierVersion) loadEarlierChain(chain_);
        for (int shop = 0; shop <= kServerShop; ++shop) sources_.push_back(freshSource());
    }

    // The previous version's files opened by this one: each branch as
    // retail-host opens it, head office at a branch's first contact, then
    // each branch's first sync. Branch 03 goes first, and a clerk there
    // clears C052's mobile. Head office goes away as soon as it took the
    // first of what branch 02 kept waiting (the top-up of C012, which lands
    // on C013, the card branch 03 moved the member to), before branch 02's
    // journal row of it follows: the follow is owed, and made at the next
    // sync. Each first alignment takes head office's member data where the
    // money is the same (C017 moved to, C051 renamed, C052's mobile, C060
    // issued) and sets aside only a card whose money differs, never telling
    // the clerk to pay out what head office holds.
    void upgrade() {
        for (int branch = 0; branch < kBranches; ++branch) {
            schema::upgradeAccountSet(chain_.branch(branch).db());
            EXPECT_EQ(countOf(onShop(branch),
                              "select count(*) from t_SystemProfile where FCategory = 'VIP' and FKey = "
                              "'CardFiguresAlignedBefore'"),
                      1)
                << "branch " << branch;
        }
        {
            ShopLogin clerk(login(kOtherBranch), freshSource());
            enrol();
            EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
            EXPECT_EQ(QelMCardManage::HeadOfficeCards::bringIn().failure, "");
            expectTheSameCardsAligned(QelMCardManage::HeadOfficeAlignment::bringInLine({}));
            auto shop = host::AccountSet::open(QelMCardManage::GetPropsString());
            const std::string cleared = "update T_Pos_VipRecord set mobile = null where FCardId = 'C052'";
            host::WriteTransaction unit(shop);
            host::runSql(*shop, cleared);
            QelMCardManage::HeadOfficeQueue::add(*shop, cleared, -1, {}, "C052");
            unit.commit();
        }
        {
            ShopLogin clerk(login(0), freshSource());
            enrol();
            const std::string topUp = "select FCardId from T_Pos_AddMoneyList where FOperationID = '" +
                                      onShop(0)("select FOperationID from T_Pos_HeadOfficeQueue order by FQueueID")
                                          .lastResultSet()
                                          ->at(0, 0)
                                          .toText() +
                                      "'";
            sqldb::PgConnection::breakNextCommit(
                chain_.headOffice().name(), sqldb::PgConnection::CommitBreak::AfterAnswer, [this] { server_.stop(); });
            auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
            EXPECT_EQ(sent.sent, 1) << sent.failure;
            EXPECT_EQ(sent.waiting, 1);
            EXPECT_EQ(sent.followsOwed, 1);
            EXPECT_EQ(onShop(0)(topUp).lastResultSet()->at(0, 0).toText(), "C012") << "as the branch wrote it, for now";
            server_.start();
            sent = QelMCardManage::HeadOfficeSender::sendQueue();
            EXPECT_EQ(sent.waiting, 0) << sent.failure;
            EXPECT_EQ(sent.followsOwed, 0) << sent.followFailure;
            for (const auto& side : {onShop(0), onHeadOffice()})
                EXPECT_EQ(side(topUp).lastResultSet()->at(0, 0).toText(), "C013");
            EXPECT_EQ(QelMCardManage::HeadOfficeCards::bringIn().failure, "");
            EXPECT_EQ(QelMCardManage::HeadOfficeCopyIn::bringIn().failure, "");
            expectTheSameCardsAligned(QelMCardManage::HeadOfficeAlignment::bringInLine({}));
        }
        synchronise();
        checkRound();
    }

    // Each round of kRound operations has its disturbances at moments drawn
    // from the seed: the server stops and starts again, the connections end,
    // and the next COMMIT breaks, on head office or on the shop of its own,
    // before or after it reached the server. The other branch's clerk works
    // through the round at the same time.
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
        for (int round = 0; round * kRound < operations; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            makeAtHeadOffice(round);
            // The first branch's clerk changes a member's data each round, the
            // one head office changed among them.
            changeMemberData(kChaosCards[(round + 1) % 2]);
            OtherBranch other(*this, round);
            const int end = std::min(operations, (round + 1) * kRound);
            for (int i = round * kRound; i < end; ++i) {
                disturb(plan[static_cast<size_t>(i)]);
                // The change of card, once, at a branch, while head office answers.
                if (i == operations / 2 && server_.running() && armed_.empty()) changeCard(0);
                else clerkSaves(random_() % 2 ? 0 : kServerShop);
            }
            other.finish();
            synchronise();
            checkRound();
        }
    }

    // The server back; every clerk told of a failure tries again (the same
    // operation); the branches synchronise.
    void settle() {
        voidWhileTheOtherBranchsTopUpWaits();
        moveTheFirstBranch();
        synchronise();
        for (auto& attempt : attempts_)
            if (!attempt.saved && attempt.shop != kOtherBranch) save(attempt, /*fresh=*/true);
        synchronise();
        checkRound();
    }

    void check() {
        for (int shop = 0; shop <= kServerShop; ++shop)
            EXPECT_EQ(branchops::unbalancedRows(onShop(shop)), "") << "shop " << shop;
        EXPECT_EQ(branchops::unbalancedRows(onHeadOffice()), "");
        for (const auto& card : everyCard()) EXPECT_EQ(branchops::brokenChain(onHeadOffice(), card), "") << card;
        for (const char* card : kChaosCards) EXPECT_EQ(branchops::brokenChain(onShop(kServerShop), card), "") << card;
        // Every operation head office holds for the moved branch is in its
        // new place's journals.
        auto heldForBranch = onHeadOffice()(
            "select o.FOperationID from T_Pos_VipOperation o where o.FBranchNo = '02' and exists (select 1 from "
            "T_Pos_AddMoneyList j where j.FOperationID = o.FOperationID union all select 1 from T_Pos_VipGiftList g "
            "where g.FOperationID = o.FOperationID)");
        const auto* held = heldForBranch.lastResultSet();
        ASSERT_NE(held, nullptr);
        EXPECT_GT(held->rowCount(), 0u);
        for (size_t r = 0; r < held->rowCount(); ++r)
            EXPECT_EQ(countOf(onShop(0), "select count(*) from T_Pos_VipOperation where FOperationID = '" +
                                             held->at(r, 0).toText() + "'"),
                      1)
                << held->at(r, 0).toText();
        int saved = 0;
        for (const auto& attempt : attempts_) saved += attempt.saved;
        std::printf(
            "[ chaos ] seed %u: %zu operations, %d saved, %d server stops, %d connection ends, %d broken "
            "commits, %d members' data changed at the branch\n",
            seed_, attempts_.size(), saved, stops_, ends_, breaks_, memberEdits_);
    }

private:
    // The other branch's clerk through one round, in a process of its own
    // started before the round and waited for after it.
    class OtherBranch {
    public:
        OtherBranch(ChaosRun& run, int round)
            : run_(run),
              out_(run.folder_.path() / ("round-" + std::to_string(round))),
              readyPath_((run.folder_.path() / ("ready-" + std::to_string(round))).string()),
              race_("HeadOfficeChaosBranch.Run") {
            EXPECT_EQ(::mkfifo(readyPath_.c_str(), 0600), 0);
            // Opened both ways, so that it never ends before the clerk opens it.
            ready_ = ::open(readyPath_.c_str(), O_RDWR);
            race_.add({{"CHAOS_BRANCH_LOGIN", run.login(kOtherBranch)},
                       {"CHAOS_BRANCH_SEED", std::to_string(run.seed_ * 7919u + static_cast<unsigned>(round))},
                       {"CHAOS_BRANCH_OPERATIONS", std::to_string(kRound)},
                       {"CHAOS_BRANCH_CARDS", run.cardChanged_ ? "3" : "2"},
                       {"CHAOS_BRANCH_MADE", run.madeList()},
                       {"CHAOS_BRANCH_OUT", out_.string()},
                       {"CHAOS_BRANCH_READY", readyPath_}});
            racing_ = std::thread([this] { ended_ = race_.run(); });
            // The round starts once the clerk works; a clerk that never gets
            // there ends the wait at a limit only a fault reaches.
            pollfd waiting{ready_, POLLIN, 0};
            char one = 0;
            EXPECT_TRUE(::poll(&waiting, 1, 120000) == 1 && ::read(ready_, &one, 1) == 1) << "the other clerk starts";
        }
        ~OtherBranch() {
            if (racing_.joinable()) racing_.join();
            ::close(ready_);
        }

        // Waits for the clerk; its saves join the run's.
        void finish() {
            racing_.join();
            EXPECT_EQ(ended_, std::vector<int>{0}) << "the other branch's clerk ends well";
            std::ifstream in(out_);
            for (std::string id, saved, what; in >> id >> saved && std::getline(in, what);) {
                Attempt attempt{kOtherBranch};
                attempt.operation.operationId = id;
                attempt.operation.logText = what;
                attempt.saved = saved == "1";
                run_.attempts_.push_back(attempt);
            }
        }

    private:
        ChaosRun& run_;
        std::filesystem::path out_;
        std::string readyPath_;
        testsupport::ProcessRace race_;
        int ready_ = -1;
        std::thread racing_;
        std::vector<int> ended_;
    };

    std::string login(int shop) const {
        if (shop == 0 && !movedLogin_.empty()) return movedLogin_;
        if (shop < kBranches) return chain_.loginProperties(shop);
        return "ConnectString={" + serverShop_.connectString() +
               "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
               "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    }
    static std::shared_ptr<ZarGlobal::CDataSource> freshSource() { return std::make_shared<ZarGlobal::CDataSource>(); }

    branchops::Query onShop(int shop) {
        if (shop == 0 && !movedFile_.empty())
            return [this](const std::string& sql) {
                sqldb::Database moved(movedFile_);
                return moved.execute(sql, std::vector<sqldb::Value>{});
            };
        if (shop < kBranches) return branchops::onBranch(chain_, shop);
        return [this](const std::string& sql) { return serverShop_.run(sql); };
    }
    branchops::Query onHeadOffice() { return branchops::onHeadOffice(chain_); }
    static int64_t countOf(const branchops::Query& run, const std::string& sql) {
        auto rows = run(sql);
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
    // the test's own takes it, so that the rest of the run meets none. It is
    // a transaction of the test's connection itself (one begun inside a batch
    // of the engine would end at a savepoint, past the break), on a
    // connection made afresh (one from before the server's last start would
    // fail before its COMMIT and leave the break armed).
    void disarm() {
        for (auto* database : armed_) {
            database->close();
            try {
                auto& connection = database->connection();
                connection.beginTransaction();
                connection.run("select 1");
                connection.commitTransaction();
            } catch (...) {
                automation::TrapError();
            }
            database->close();
        }
        armed_.clear();
    }

    // The server back, and each branch as "retail-host sync" leaves it: what
    // waits sent, every copy that differs brought in line.
    void synchronise() {
        if (!server_.running()) server_.start();
        disarm();
        // Every branch's changes reach head office before any copy is
        // compared with it; as `sync`, a branch's installation is known to
        // head office first.
        for (int branch = 0; branch < kBranches; ++branch) {
            ShopLogin clerk(login(branch), freshSource());
            enrol();
            const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
            EXPECT_EQ(sent.waiting, 0) << "branch " << branch << ": " << sent.failure;
        }
        for (int branch = 0; branch < kBranches; ++branch) {
            ShopLogin clerk(login(branch), freshSource());
            EXPECT_EQ(QelMCardManage::HeadOfficeCards::bringIn().failure, "") << "branch " << branch;
            EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({}).failure, "") << "branch " << branch;
        }
    }

    // A first alignment of the previous version's branch: only a card whose
    // money differs is set aside, in words that send no clerk to pay out
    // what head office holds; one whose member alone differs is aligned.
    static void expectTheSameCardsAligned(const QelMCardManage::HeadOfficeAlignment::InLine& inLine) {
        EXPECT_EQ(inLine.failure, "");
        for (const auto& card : inLine.setAside) {
            EXPECT_TRUE(card.balance != card.heldBalance || card.points != card.heldPoints) << card.card;
            const std::string told = QelMCardManage::HeadOfficeAlignment::describe(card);
            EXPECT_EQ(told.find("请为会员退款"), std::string::npos) << told;
            for (const char* same : {"C017", "C051", "C052", "C060"}) EXPECT_NE(card.card, same);
        }
    }

    // Head office's cards.
    std::vector<std::string> everyCard() {
        std::vector<std::string> cards;
        auto read = onHeadOffice()("select FCardId from T_Pos_VipRecord order by FCardId");
        const auto* rows = read.lastResultSet();
        for (size_t r = 0; rows && r < rows->rowCount(); ++r) cards.push_back(rows->at(r, 0).toText());
        return cards;
    }

    void checkRound() {
        EXPECT_EQ(countOf(onHeadOffice(),
                          "select count(*) from T_Pos_VipRecord where dbo.f_decrypt(FResidualAmt) "
                          "< 0 or isnull(FAccNum, 0) - isnull(FDecNum, 0) < 0"),
                  0)
            << "no balance or points below zero at head office";
        for (const auto& attempt : attempts_) {
            const std::string counted = "select count(*) from T_Pos_VipOperation where FOperationID = " +
                                        QelMCardManage::SqlString(attempt.operation.operationId);
            EXPECT_EQ(countOf(onShop(attempt.shop), counted), attempt.saved ? 1 : 0)
                << attempt.operation.logText << " at shop " << attempt.shop;
            if (attempt.shop < kBranches) {
                EXPECT_EQ(countOf(onHeadOffice(), counted), attempt.saved ? 1 : 0)
                    << attempt.operation.logText << " at head office";
            }
        }
        for (int branch = 0; branch < kBranches; ++branch)
            for (const auto& card : everyCard())
                EXPECT_EQ(branchops::memberOf(onShop(branch), card), branchops::memberOf(onHeadOffice(), card))
                    << "branch " << branch << " card " << card;
    }

    void clerkSaves(int shop) {
        // Without the server the shop of its own cannot be logged in to.
        if (shop == kServerShop && !server_.running()) return;
        if (shop == 0 && random_() % 5 == 0) {
            changeMemberData(drawCard(random_, cardChanged_ ? 3 : 2, made_));
            return;
        }
        // The shop of its own has none of head office's cards.
        const std::string card = shop == kServerShop ? kChaosCards[random_() % (cardChanged_ ? 3 : 2)]
                                                     : drawCard(random_, cardChanged_ ? 3 : 2, made_);
        Attempt attempt{shop};
        {
            ShopLogin clerk(login(shop), sources_[static_cast<size_t>(shop)]);
            attempt.operation = drawOperation(random_, card);
        }
        save(attempt, false);
        attempts_.push_back(attempt);
    }

    // Saves as the windows do. A failure leaves the clerk's window to be
    // opened again (a fresh data source).
    void save(Attempt& attempt, bool fresh) {
        auto& source = sources_[static_cast<size_t>(attempt.shop)];
        if (fresh) source = freshSource();
        ShopLogin clerk(login(attempt.shop), source);
        attempt.saved = saveAsTheWindows(attempt.operation);
        if (!attempt.saved) source = freshSource();
    }

    // Head office makes a card type and a card of it, which the branches
    // have not seen: their windows and sync take them in.
    void makeAtHeadOffice(int round) {
        if (!server_.running()) return;
        const std::string type = "H" + std::to_string(round % 10), card = "HQ" + std::to_string(round);
        chain_.headOffice().run(
            "if not exists (select 1 from T_Pos_VipType where FTypeId = '" + type +
            "') insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('" + type +
            "', '总部类别', '0', '1', '1')\ninsert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, "
            "FCardStatus, FResidualAmt, FAccNum) values ('" +
            card + "', '" + type + "', '', '2099-12-31', '0', '" + MemberCardCodec::EncryptAmount("500") +
            "', 500)\nupdate T_Pos_VipRecord set FVipName = '总部" + std::to_string(round) + "', mobile = '1390000" +
            std::to_string(round) + "', FVipAdd = '总部改的地址' where FCardId = " +
            QelMCardManage::SqlString(kChaosCards[round % 2]) + "\nselect 1");
        made_.push_back(card);
    }

    // The clerk of the first branch changes a member's name and memo, as the
    // card editor does: at the branch and, in the same transaction, queued
    // for head office.
    void changeMemberData(const std::string& card) {
        ShopLogin clerk(login(0), sources_[0]);
        auto shop = host::AccountSet::open(QelMCardManage::GetPropsString());
        const std::string change = "update T_Pos_VipRecord set FVipName = " +
                                   QelMCardManage::SqlString("分店" + std::to_string(++memberEdits_)) +
                                   ", memo = '分店改的备注' where FCardId = " + QelMCardManage::SqlString(card);
        {
            host::WriteTransaction unit(shop);
            host::runSql(*shop, change);
            QelMCardManage::HeadOfficeQueue::add(*shop, change, -1, {}, card);
            unit.commit();
        }
        QelMCardManage::HeadOfficeSender::sendQueue();
    }

    // As the start and `sync` do: head office knows this installation of the branch.
    static void enrol() {
        auto headOffice = QelMCardManage::OpenHeadOfficeConnectionToEnrol();
        if (!headOffice) return;
        QelMCardManage::CatchUpHeadOffice(*headOffice);
        EXPECT_EQ(QelMCardManage::BranchInstallation::confirm(headOffice, "HQ/CENTRAL"), "");
        headOffice->close();
    }

    // The first branch moves for good: a top-up waits in its queue when its
    // folder is copied, another at the old place after the copy. The copy
    // takes the branch over and sends the first; the old place, refused,
    // hands over the second (head office holds the first already); the new
    // place copies it in. From here on the branch is the new place.
    void moveTheFirstBranch() {
        // A card of head office's in use that both branches hold.
        makeAtHeadOffice(static_cast<int>(made_.size()) + 1);
        synchronise();
        const std::string card = made_.back(), oldLogin = login(0);
        server_.stop();
        auto waitAt = [&](const std::string& at, double amount) {
            Attempt waits{0};
            ShopLogin clerk(at, freshSource());
            waits.operation = branchops::topUp(card, amount);
            waits.saved = saveAsTheWindows(waits.operation);
            EXPECT_TRUE(waits.saved) << "a top-up waits at the first branch";
            attempts_.push_back(waits);
        };
        waitAt(oldLogin, 11.11);
        chain_.branch(0).close();
        const auto file = chain_.branch(0).path();
        movedFile_ = (file.parent_path() / "moved.db").string();
        // The folder as a copy of it holds the account set: the file with
        // what its write-ahead log holds.
        sqldb::Database(file.string()).exec("PRAGMA wal_checkpoint(TRUNCATE)");
        std::filesystem::copy_file(file, movedFile_);
        if (std::filesystem::exists(file.string() + "-wal"))
            std::filesystem::copy_file(file.string() + "-wal", movedFile_ + "-wal");
        std::string moved = oldLogin;
        moved.replace(moved.find(file.string()), file.string().size(), movedFile_);
        waitAt(oldLogin, 22.22);
        server_.start();
        {
            ShopLogin clerk(moved, freshSource());
            auto headOffice = QelMCardManage::OpenHeadOfficeConnectionToEnrol();
            ASSERT_TRUE(headOffice) << QelMCardManage::LastHeadOfficeLinkFailure();
            QelMCardManage::CatchUpHeadOffice(*headOffice);
            QelMCardManage::BranchInstallation::takeOver(
                headOffice, "HQ/CENTRAL", QelMCardManage::BranchInstallation::heldKey(*headOffice), "administrator");
            headOffice->close();
            const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
            EXPECT_EQ(sent.sent, 1) << sent.failure;
            EXPECT_EQ(sent.waiting, 0);
        }
        {
            ShopLogin clerk(oldLogin, freshSource());
            EXPECT_FALSE(QelMCardManage::OpenHeadOfficeConnection()) << "the old place is refused";
            const auto handed = QelMCardManage::HeadOfficeSender::handOver();
            EXPECT_EQ(handed.sent, 1) << handed.failure;
            EXPECT_EQ(handed.alreadyHeld, 1);
            EXPECT_EQ(handed.waiting, 0);
        }
        movedLogin_ = moved;
        ShopLogin clerk(moved, freshSource());
        const auto copied = QelMCardManage::HeadOfficeCopyIn::bringIn();
        EXPECT_EQ(copied.failure, "");
        EXPECT_GE(copied.copied, 1);
    }
    std::string madeList() const {
        std::string list;
        for (const auto& card : made_) list += (list.empty() ? "" : ",") + card;
        return list;
    }

    // The other branch tops up a card head office made while head office is
    // away; the first branch voids the card meanwhile. The top-up waits in
    // the other branch's queue, lands on the voided card at head office as
    // the branch made it, and the branch's sync names it.
    void voidWhileTheOtherBranchsTopUpWaits() {
        if (made_.empty()) return;
        synchronise();
        const std::string card = made_.front();
        server_.stop();
        Attempt waits{kOtherBranch};
        {
            ShopLogin clerk(login(kOtherBranch), freshSource());
            waits.operation = branchops::topUp(card, 12.34);
            waits.saved = saveAsTheWindows(waits.operation);
        }
        EXPECT_TRUE(waits.saved) << "a top-up waits in the other branch's queue";
        attempts_.push_back(waits);
        server_.start();
        {
            ShopLogin clerk(login(0), freshSource());
            EXPECT_TRUE(changeStatusAsTheDesk(card, "3", 6)) << automation::Err().description();
        }
        ShopLogin clerk(login(kOtherBranch), freshSource());
        EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
        const auto landed = QelMCardManage::OutOfUseLandings::bringIn();
        ASSERT_EQ(landed.landings.size(), 1u) << landed.failure;
        EXPECT_EQ(landed.landings[0].card, card);
        EXPECT_EQ(landed.landings[0].amount, "12.34");
        EXPECT_EQ(landed.landings[0].branch, testsupport::SharingBranches::branchNumber(kOtherBranch));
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
    unsigned seed_;
    std::mt19937 random_;
    testsupport::SharingBranches chain_;
    testsupport::ServerDatabase serverShop_;
    testsupport::TemporaryDirectory folder_;
    std::vector<std::shared_ptr<ZarGlobal::CDataSource>> sources_;
    std::vector<Attempt> attempts_;
    bool cardChanged_ = false;
    std::vector<std::string> made_;  // the cards head office made during the run
    std::vector<testsupport::ServerDatabase*> armed_;
    std::vector<Disturbance> waiting_;
    int stops_ = 0, ends_ = 0, breaks_ = 0, memberEdits_ = 0;
    // The first branch's new place once it moved (its account set and login).
    std::string movedFile_, movedLogin_;
};

TEST(HeadOfficeChaos, ASeededRunWithTheServerComingAndGoingLeavesEveryCopyAndJournalWhole) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    ChaosRun run(server, static_cast<unsigned>(fromEnvironment("RETAIL_CHAOS_SEED", 42)));
    run.operate(fromEnvironment("RETAIL_CHAOS_OPERATIONS", kRound));
    run.settle();
    run.check();
}

// A chain the previous version made and used, opened by this one: its
// upgrade, then the same seeded run over it (a round of each branch's work
// with the server coming and going, the void, the move), every card equal
// everywhere and every journal whole at the end.
TEST(HeadOfficeChaos, AChainOfThePreviousVersionUpgradedAndWorkedOnLeavesEveryCardAndJournalWhole) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    ChaosRun run(server, static_cast<unsigned>(fromEnvironment("RETAIL_CHAOS_SEED", 42)), /*earlierVersion=*/true);
    run.upgrade();
    run.operate(fromEnvironment("RETAIL_CHAOS_OPERATIONS", kRound));
    run.settle();
    run.check();
}

}  // namespace
