#include <gtest/gtest.h>

#include "TestSupport.h"
#include "automation/Convert.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"

using automation::formatGeneralDate;
using automation::makeDate;
using vb::Clock;

TEST(Clock, FollowsTheComputerUntilSet) {
    auto before = vb::Now();
    EXPECT_FALSE(Clock::instance().isVirtual());
    EXPECT_GT(vb::Year(before), 2000);
    {
        Clock::Scope scope(makeDate(2024, 5, 1, 8, 30, 0));
        EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-01 08:30:00");
        EXPECT_EQ(formatGeneralDate(vb::Today()), "2024-05-01");
        EXPECT_EQ(formatGeneralDate(vb::TimeOfDay()), "08:30:00");
        EXPECT_DOUBLE_EQ(vb::Timer(), 8.5 * 3600);
        Clock::instance().advance(0.25);
        EXPECT_DOUBLE_EQ(vb::Timer(), 8.5 * 3600 + 0.25);
        Clock::instance().advance(16 * 3600);  // past midnight
        EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-02 00:30:00");
        EXPECT_EQ(errorOf([] { Clock::instance().advance(-1); }), automation::err::InvalidCall);
        {
            Clock::Scope inner(makeDate(2030, 1, 1));
            EXPECT_EQ(vb::Year(vb::Now()), 2030);
        }
        EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-02 00:30:00");  // the outer scope's time again
    }
    EXPECT_FALSE(Clock::instance().isVirtual());
    EXPECT_GE(vb::Now().serial, before.serial);
}

TEST(Clock, WakeUpsRunAtTheirOwnTimes) {
    Clock::Scope scope(makeDate(2024, 5, 1, 8, 0, 0));
    Clock& clock = Clock::instance();
    std::vector<double> ticks;  // Timer seen by a repeating 100 ms timer
    std::function<void()> tick = [&] {
        ticks.push_back(vb::Timer() - 8 * 3600);
        clock.scheduleAfter(0.1, tick);
    };
    clock.scheduleAfter(0.1, tick);
    std::vector<std::string> order;
    clock.scheduleAfter(0.25, [&] { order.push_back("once"); });
    int64_t cancelled = clock.scheduleAfter(0.2, [&] { order.push_back("cancelled"); });
    clock.cancel(cancelled);
    int moves = 0;
    clock.addListener([&](automation::Date) { ++moves; });

    clock.advance(1.0);
    ASSERT_EQ(ticks.size(), 10u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.1 * static_cast<double>(i + 1), 1e-6);
    EXPECT_EQ(order, std::vector<std::string>{"once"});
    EXPECT_EQ(moves, 12);  // each wake-up's time, and the end
    ASSERT_TRUE(clock.nextDue().has_value());
    EXPECT_EQ(formatGeneralDate(*clock.nextDue()), "2024-05-01 08:00:01");

    // runDue runs what is due now without moving the clock.
    clock.scheduleAfter(0, [&] { order.push_back("now"); });
    EXPECT_EQ(clock.runDue(), 1);
    EXPECT_EQ(order.back(), "now");
}

// Time let pass for the timers runs their wake-ups at their own times of the
// timers (Timer reads them), and moves no date.
TEST(Clock, TimePassedForTheTimersMovesNoDate) {
    Clock::Scope scope(makeDate(2024, 5, 1, 8, 0, 0));
    Clock& clock = Clock::instance();
    std::vector<double> ticks;
    std::function<void()> tick = [&] {
        ticks.push_back(vb::Timer() - 8 * 3600);
        clock.scheduleAfter(0.5, tick);
    };
    clock.scheduleAfter(0.5, tick);
    clock.passForTimers(2.0);
    EXPECT_EQ(ticks, (std::vector<double>{0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-01 08:00:00");
    // The next wake-up is told in the dates' time: half a second from now.
    EXPECT_NEAR((clock.nextDue()->serial - vb::Now().serial) * 86400, 0.5, 1e-6);
    clock.passForTimers(40 * 86400.0 / 1000);  // what a clerk's "wait" could ask, in small
    EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-01 08:00:00");
    EXPECT_EQ(errorOf([&] { clock.passForTimers(-1); }), automation::err::InvalidCall);
    // A test's own advance still moves both.
    clock.advance(60);
    EXPECT_EQ(formatGeneralDate(vb::Now()), "2024-05-01 08:01:00");
}
