// Units of work on a real account set: stub middle tiers declaring each
// TransMode, created through the object factory, call each other, mark
// their units and raise; another connection then shows which rows stayed.
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "PlanTier.h"
#include "StubTier.h"
#include "automation/Registry.h"
#include "host/WriterConnections.h"

using host::TransMode;

namespace {

constexpr auto R = TransMode::RequiresTransaction;
constexpr auto U = TransMode::UsesTransaction;
constexpr auto N = TransMode::NoTransactions;
constexpr auto Z = TransMode::NotAnMTSObject;
constexpr auto W = TransMode::RequiresNewTransaction;
const std::optional<TransMode> Plain;  // a class without TransMode

struct Scenario {
    const char* name;
    std::shared_ptr<const Plan> plan;
    const char* kept;                // rows another connection sees afterwards
    int error = 0;                   // what the outermost call raises
    std::vector<std::string> notes;  // what Count steps saw, errors caught inside
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name; }

const Scenario scenarios[] = {
    {"RequiresCompleted", tier(R, {ins("a"), complete()}), "a"},
    {"RequiresNeverCompleted", tier(R, {ins("a")}), ""},
    {"RequiresCompletedThenAborted", tier(R, {ins("a"), complete(), abort_()}), ""},
    {"RequiresCompletedThenRaising", tier(R, {ins("a"), complete(), raise_()}), "", 5},
    {"NoTransactionsWritesAtOnce", tier(N, {ins("a"), abort_()}), "a"},
    {"UsesOutermostHasNoTransaction", tier(U, {ins("a"), abort_()}), "a"},
    {"PlainClassIsNotWatched", tier(Plain, {ins("a")}), "a"},
    {"JoinedCallsLastMarkCounts", tier(R, {ins("a"), abort_(), call(tier(R, {ins("b"), complete()}))}), "a b"},
    {"JoinedAbortAfterOuterComplete", tier(R, {ins("a"), complete(), call(tier(U, {ins("b"), abort_()}))}), ""},
    {"OuterCompleteAfterJoinedAbort", tier(R, {ins("a"), call(tier(U, {ins("b"), abort_()})), complete()}), "a b"},
    {"JoinedRaiseCaughtByOuter",
     tier(R, {ins("a"), callCatching(tier(U, {ins("b"), raise_()})), complete()}),
     "a b",
     0,
     {"caught 5"}},
    {"BaseLendsItsConnectionToTransaction", tier(N, {ins("a"), call(tier(R, {ins("b")}))}), "a"},
    {"LentTransactionCommits", tier(N, {call(tier(R, {ins("b"), complete()})), ins("a")}), "a b"},
    {"SecondNestedTransactionOwnConnection",
     tier(N, {call(tier(R, {ins("b"), complete()})), call(tier(R, {ins("c")}))}), "b"},
    {"UsesBaseLendsToRequires", tier(U, {ins("a"), call(tier(R, {ins("b")}))}), "a"},
    {"RequiresNewCommitsApart", tier(R, {call(tier(W, {ins("b"), complete()})), ins("a")}), "b"},
    {"RequiresNewAndOuterBothCommit", tier(R, {call(tier(W, {ins("b"), complete()})), ins("a"), complete()}), "a b"},
    {"RequiresNewRollsBackAlone", tier(R, {call(tier(W, {ins("b")})), ins("a"), complete()}), "a"},
    {"RequiresNewInsideBegunTransactionRefused",
     tier(R, {ins("a"), callCatching(tier(W, {ins("b"), complete()})), complete()}),
     "a",
     0,
     {"caught 100"}},
    {"NestedReaderDoesNotWaitForTheWriter",
     tier(R, {ins("a"), call(tier(Z, {count()})), complete()}),
     "a",
     0,
     {"saw 0"}},
    {"UnitSeesItsOwnRows", tier(R, {ins("a"), count(), complete()}), "a", 0, {"saw 1"}},
    {"PlainClassSharesTheCallersUnit", tier(R, {ins("a"), complete(), call(tier(Plain, {ins("b"), abort_()}))}), ""},
    {"PlainClassCommitsWithTheCaller", tier(R, {ins("a"), call(tier(Plain, {ins("b")})), complete()}), "a b"},
    {"RaisingNestedUnitRollsBackAlone",
     tier(N, {ins("a"), callCatching(tier(R, {ins("b"), complete(), raise_()})), ins("c")}),
     "a c",
     0,
     {"caught 5"}},
};

class NestingScenarios : public testing::TestWithParam<Scenario> {
protected:
    static void SetUpTestSuite() { account = new AccountSetFixture(); }
    static void TearDownTestSuite() {
        delete account;
        account = nullptr;
    }
    void SetUp() override {
        account->clearRows();
        registry.add(PlanTier::ProgId, [] { return std::make_shared<PlanTier>(); });
        PlanTier::context() = {account->loginProperties(), nullptr, {}};
    }

    static AccountSetFixture* account;
    automation::Registry::Override registry;
    RegisteredDataSource data;
};

AccountSetFixture* NestingScenarios::account = nullptr;

TEST_P(NestingScenarios, KeepWhatTheirUnitsCommit) {
    const Scenario& s = GetParam();
    int error = 0;
    try {
        PlanTier::create(s.plan)->call("Run");
    } catch (const automation::AutomationError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, s.error);
    EXPECT_EQ(account->keptRows(), s.kept);
    EXPECT_EQ(PlanTier::context().notes, s.notes);
    EXPECT_EQ(data.source->callDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(TransModes, NestingScenarios, testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NestingOnSqlite, AWriteBesideTheWriterFailsInsteadOfWaiting) {
    AccountSetFixture account;
    automation::Registry::Override registry;
    registry.add(PlanTier::ProgId, [] { return std::make_shared<PlanTier>(); });
    RegisteredDataSource data;
    PlanTier::context() = {account.loginProperties(), nullptr, {}};
    // The nested state has a connection of its own and no transaction: its
    // write meets the enclosing unit's write lock and gives up after a short
    // wait instead of the long one of a connection without time limit.
    PlanTier::create(tier(R, {ins("a"), callCatching(tier(Z, {ins("b")})), complete()}))->call("Run");
    ASSERT_EQ(PlanTier::context().notes.size(), 1u);
    EXPECT_EQ(PlanTier::context().notes[0].rfind("caught ", 0), 0u);
    EXPECT_EQ(account.keptRows(), "a");
}

TEST(NestingOnSqlite, TheUnitsWriterIsPublishedWhileItsTransactionIsOpen) {
    AccountSetFixture account;
    automation::Registry::Override registry;
    RegisteredDataSource data;
    std::shared_ptr<ado::Connection> seen;
    registry.add("Test.Writer", [&] {
        return makeStubTier(R, [&] {
            data.source->setDsn(account.loginProperties());
            EXPECT_EQ(host::WriterConnections::find(account.file().string()), nullptr);
            auto cn = data.source->connection();
            seen = host::WriterConnections::find(account.file().string());
            EXPECT_EQ(seen, cn);
            data.source->setComplete();
        });
    });
    host::ProxyGlobal::instance()->createInstance("Test.Writer")->call("Run");
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(host::WriterConnections::find(account.file().string()), nullptr);
}

}  // namespace
