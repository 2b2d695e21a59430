#pragma once
// A timer: raises Timer every Interval milliseconds of the timers' time of
// the process's clock (vb::Clock) while Enabled and its form is loaded. A
// test's fixture moves the clock on (Application::advanceClock), a script's
// "wait" lets the timers' time pass (Application::letTimersRun), and each
// timer fires when it falls due.
#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class Timer : public Control {
public:
    bool windowless() const override { return true; }
    Timer();
    ~Timer() override;
    const automation::ClassInfo& classInfo() const override;

    int interval() const { return interval_; }
    void setInterval(int ms);
    void setEnabled(bool v) override;
    bool isEnabled() const { return enabled(); }
    bool running() const;
    int onTimer(automation::Callback<void()> handler);

    void formLoaded() override;
    void formUnloaded() override;

private:
    void reschedule();
    void wake();
    int interval_ = 0;
    int64_t wakeUp_ = 0;  // the clock's wake-up id, 0 when none
};

}  // namespace ui
