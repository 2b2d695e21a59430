#pragma once
// The time that timers run on. Tests use a manual clock and advance it;
// the application can be given any other clock (the process-wide settable
// clock of the VB runtime layer, through an adapter).
#include <memory>

#include "automation/Variant.h"

namespace ui {

class Clock {
public:
    virtual ~Clock() = default;
    virtual automation::Date now() const = 0;
    // Moves the clock on (a manual clock jumps; a real clock waits).
    virtual void advance(double milliseconds) = 0;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    // Starts at 2024-01-01 09:00:00.
    ManualClock();
    explicit ManualClock(automation::Date start) : now_(start) {}
    automation::Date now() const override { return now_; }
    void advance(double milliseconds) override;
    void set(automation::Date d) { now_ = d; }

private:
    automation::Date now_;
};

// The computer's clock.
class SystemClock : public Clock {
public:
    automation::Date now() const override;
    void advance(double milliseconds) override;
};

constexpr double MillisecondsPerDay = 86400000.0;

}  // namespace ui
