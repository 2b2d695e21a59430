// A stop asked by a signal, and what it knows of the save in flight: the
// program's farewell tells the clerk from these whether the save finished or
// was rolled back, so a state swapped here would tell the clerk the opposite.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/ErrorTrap.h"
#include "automation/StopRequest.h"

using namespace automation;

namespace {

// Stop request and transaction register are shared by the whole process, so the fixture clears
// them around each test. A connection is known only by an address, for which the elements of
// connections_ serve; the integers' values play no part.
class StopRequest : public ::testing::Test {
protected:
    void SetUp() override { clearStopRequest(); }
    // The transactions are ended first and the request cleared last: ending one that was open at a
    // stop counts as its rollback, and the clearing wipes that outcome too. Ending a connection
    // that has nothing open is harmless.
    void TearDown() override {
        // The connections' register is the program's own: leave no transaction open in it.
        for (const int& owner : connections_) transactionEnded(&owner, false);
        clearStopRequest();
    }
    // Takes 0 to 2; the index is not checked.
    const void* connection(int n) { return &connections_[static_cast<size_t>(n)]; }

private:
    // Never resized, so the addresses handed out stay valid and distinct for the whole test.
    std::vector<int> connections_ = std::vector<int>(3);
};

TEST_F(StopRequest, TheSaveInFlightIsTheFirstTransactionToEndAfterTheStop) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        SaveInFlight told;
    };
    const Case cases[] = {
        {"no stop", [&] { transactionBegun(connection(0)); }, SaveInFlight::None},
        {"no transaction open when the stop came",
         [&] {
             // The stop finds nothing open, so the transaction begun and committed after it is not
             // the save in flight.
             requestStop(SIGTERM);
             transactionBegun(connection(0));
             transactionEnded(connection(0), true);
         },
         SaveInFlight::None},
        {"open still",
         [&] {
             transactionBegun(connection(0));
             requestStop(SIGTERM);
         },
         SaveInFlight::Open},
        {"committed",
         [&] {
             transactionBegun(connection(0));
             requestStop(SIGTERM);
             transactionEnded(connection(0), true);
         },
         SaveInFlight::Finished},
        {"rolled back",
         [&] {
             transactionBegun(connection(0));
             requestStop(SIGHUP);
             transactionEnded(connection(0), false);
         },
         SaveInFlight::RolledBack},
        {"ended before the stop",
         [&] {
             transactionBegun(connection(0));
             transactionEnded(connection(0), true);
             requestStop(SIGINT);
         },
         SaveInFlight::None},
        {"an end of a connection that began nothing is no end",
         [&] {
             // Connection 0 is open at the stop; the end reported for connection 1 matches no
             // begin, so the answer stays Open instead of becoming Finished.
             transactionBegun(connection(0));
             requestStop(SIGTERM);
             transactionEnded(connection(1), true);
         },
         SaveInFlight::Open},
        {"only the first end counts",
         [&] {
             // Both are open at the stop. Connection 1 ends first, by rollback, and settles the
             // answer; the later commit of connection 0 does not turn it into Finished.
             transactionBegun(connection(0));
             transactionBegun(connection(1));
             requestStop(SIGTERM);
             transactionEnded(connection(1), false);
             transactionEnded(connection(0), true);
         },
         SaveInFlight::RolledBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture object, so gtest does not clean up between them. Without
        // this call a transaction left open by one case, as in "open still", would leak into the
        // next.
        TearDown();
        c.steps();
        EXPECT_EQ(saveInFlight(), c.told);
    }
}

TEST_F(StopRequest, TheFirstSignalIsKeptAndStopsTheWorkAtItsNextCheck) {
    EXPECT_EQ(stopRequested(), 0);
    EXPECT_NO_THROW(stopIfRequested("nothing asked"));

    // The second signal must not replace the first, so SIGHUP is what both stopRequested and the
    // exception report.
    requestStop(SIGHUP);
    requestStop(SIGTERM);
    EXPECT_EQ(stopRequested(), SIGHUP);
    try {
        stopIfRequested("制卡中止,共生成了3张会员卡");
        ADD_FAILURE() << "the work went on after the stop";
    } catch (const StopRequested& stop) {
        EXPECT_EQ(stop.signal(), SIGHUP);
        EXPECT_STREQ(stop.what(), "制卡中止,共生成了3张会员卡");
    }
    // No handler makes it an error to go on after.
    EXPECT_THROW(
        {
            try {
                // Throwing did not use up the request: this second check throws again, and
                // TrapError passes the stop on instead of turning it into an error state.
                stopIfRequested();
            } catch (...) {
                TrapError();
            }
        },
        StopRequested);

    // Only clearing ends the request; after it the same check returns normally.
    clearStopRequest();
    EXPECT_EQ(stopRequested(), 0);
    EXPECT_NO_THROW(stopIfRequested());
}

}  // namespace
