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
constexpr auto Z = TransMode::NotAnMTSObject;

// Constant rows, so that the table is data rather than code that builds it.
struct Scenario {
    const char* name;
    const char* plan;            // PlanText: "R(a, call U(b, abort))"
    const char* kept;            // rows another connection sees afterwards
    int error = 0;               // what the outermost call raises
    const char* note = nullptr;  // what a Count step saw or the error caught inside, if any
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name << ' ' << s.plan; }

const Scenario scenarios[] = {
    {"RequiresCompleted", "R(a, complete)", "a"},
    {"RequiresNeverCompleted", "R(a)", ""},
    {"RequiresCompletedThenAborted", "R(a, complete, abort)", ""},
    {"RequiresCompletedThenRaising", "R(a, complete, raise)", "", 5},
    {"NoTransactionsWritesAtOnce", "N(a, abort)", "a"},
    {"UsesOutermostHasNoTransaction", "U(a, abort)", "a"},
    {"PlainClassIsNotWatched", "-(a)", "a"},
    {"JoinedCallsLastMarkCounts", "R(a, abort, call R(b, complete))", "a b"},
    {"JoinedAbortAfterOuterComplete", "R(a, complete, call U(b, abort))", ""},
    {"OuterCompleteAfterJoinedAbort", "R(a, call U(b, abort), complete)", "a b"},
    {"JoinedRaiseCaughtByOuter", "R(a, catching U(b, raise), complete)", "a b", 0, "caught 5"},
    {"BaseLendsItsConnectionToTransaction", "N(a, call R(b))", "a"},
    {"LentTransactionCommits", "N(call R(b, complete), a)", "a b"},
    {"SecondNestedTransactionOwnConnection", "N(call R(b, complete), call R(c))", "b"},
    {"UsesBaseLendsToRequires", "U(a, call R(b))", "a"},
    {"RequiresNewCommitsApart", "R(call W(b, complete), a)", "b"},
    {"RequiresNewAndOuterBothCommit", "R(call W(b, complete), a, complete)", "a b"},
    {"RequiresNewRollsBackAlone", "R(call W(b), a, complete)", "a"},
    {"RequiresNewInsideBegunTransactionRefused", "R(a, catching W(b, complete), complete)", "a", 0, "caught 100"},
    {"NestedReaderDoesNotWaitForTheWriter", "R(a, call Z(count), complete)", "a", 0, "saw 0"},
    {"UnitSeesItsOwnRows", "R(a, count, complete)", "a", 0, "saw 1"},
    {"PlainClassSharesTheCallersUnit", "R(a, complete, call -(b, abort))", ""},
    {"PlainClassCommitsWithTheCaller", "R(a, call -(b), complete)", "a b"},
    {"RaisingNestedUnitRollsBackAlone", "N(a, catching R(b, complete, raise), c)", "a c", 0, "caught 5"},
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
        PlanTier::create(PlanText::read(s.plan))->call("Run");
    } catch (const automation::AutomationError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, s.error);
    EXPECT_EQ(account->keptRows(), s.kept);
    EXPECT_EQ(PlanTier::context().notes, s.note ? std::vector<std::string>{s.note} : std::vector<std::string>{});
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
