// A stop asked from outside (a signal) while a transaction runs: the
// transaction goes on to its end, and what became of it is known on the
// way out.
#include <gtest/gtest.h>

#include <signal.h>

#include "AdoTestSupport.h"
#include "automation/StopRequest.h"

using namespace adotest;

namespace {

class StopDuringTransaction : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        automation::clearStopRequest();
        cn->execute("create table t_Saved (FValue integer)");
    }
    void TearDown() override { automation::clearStopRequest(); }
    long saved() { return cn->execute("select count(*) from t_Saved")->value(0).toLong(); }
};

TEST_F(StopDuringTransaction, TheSaveInFlightIsFinishedOrRolledBackAndSaysWhich) {
    using automation::SaveInFlight;
    struct Case {
        const char* what;
        bool inTransaction;
        bool commit;
        SaveInFlight expected;
        long rows;
    };
    const Case cases[] = {
        {"nothing open", false, true, SaveInFlight::None, 1},
        {"committed after the signal", true, true, SaveInFlight::Finished, 1},
        {"rolled back by its guard", true, false, SaveInFlight::RolledBack, 0},
    };
    for (const Case& c : cases) {
        // A transaction dropped with its connection before the signal (the database rolled it back) is not in flight.
        connect()->beginTrans();
        cn->execute("delete from t_Saved");
        if (c.inTransaction) cn->beginTrans();
        cn->execute("insert into t_Saved values (1)");
        automation::requestStop(SIGINT);
        EXPECT_EQ(automation::saveInFlight(), c.inTransaction ? SaveInFlight::Open : SaveInFlight::None) << c.what;
        // The work goes on to its end: the signal interrupts nothing.
        if (c.inTransaction) {
            // A nested level ends nothing.
            cn->beginTrans();
            cn->commitTrans();
            EXPECT_EQ(automation::saveInFlight(), SaveInFlight::Open) << c.what;
            if (c.commit) cn->commitTrans();
            else cn->rollbackTrans();
        }
        EXPECT_EQ(automation::saveInFlight(), c.expected) << c.what;
        // Later transactions do not change what the one in flight became.
        cn->beginTrans();
        cn->rollbackTrans();
        EXPECT_EQ(automation::saveInFlight(), c.expected) << c.what;
        EXPECT_EQ(automation::stopRequested(), SIGINT);
        EXPECT_THROW(automation::stopIfRequested("stopped"), automation::SessionStop) << c.what;
        EXPECT_EQ(saved(), c.rows) << c.what;
        automation::clearStopRequest();
        EXPECT_NO_THROW(automation::stopIfRequested());
    }
}

}  // namespace
