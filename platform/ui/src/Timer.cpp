/*
 * Raises "Timer" repeatedly by chaining one-shot wake-ups on the shared clock. Changes to the
 * interval, the enabled state or the form's loading go through reschedule(), which cancels the
 * pending wake-up before it sets another.
 */
#include "ui/Timer.h"

#include "automation/ClassInfo.h"
#include "ui/Form.h"
#include "vb/Clock.h"

namespace ui {

Timer::Timer() : Control("Timer") { setTabStop(false); }

Timer::~Timer() {
    // The pending callback holds a bare this, so it must not outlive the timer.
    if (wakeUp_) vb::Clock::instance().cancel(wakeUp_);
}

void Timer::reschedule() {
    if (wakeUp_) vb::Clock::instance().cancel(wakeUp_);
    wakeUp_ = 0;
    // The interval is in milliseconds and the clock takes seconds: 250 becomes 0.25.
    if (running()) wakeUp_ = vb::Clock::instance().scheduleAfter(interval_ / 1000.0, [this] { wake(); });
}

void Timer::wake() {
    wakeUp_ = 0;
    if (!running()) return;
    // Armed before the event, so a handler that stops the timer cancels the next wake-up instead
    // of having it set again afterwards.
    reschedule();
    raise("Timer");
}

bool Timer::running() const { return enabled() && interval_ > 0 && form() && form()->isLoaded(); }

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    interval_ = ms;
    reschedule();
}

void Timer::setEnabled(bool v) {
    Control::setEnabled(v);
    reschedule();
}

void Timer::formLoaded() { reschedule(); }
void Timer::formUnloaded() { reschedule(); }

int Timer::onTimer(automation::Callback<void()> h) {
    return on("Timer", [h = std::move(h)](std::span<Variant>) { h(); });
}

const automation::ClassInfo& Timer::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Timer");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<Timer> c(i);
        c.property("Enabled", &Timer::isEnabled, &Timer::setEnabled).asDefault();
        c.property("Interval", &Timer::interval, &Timer::setInterval);
        return i;
    }();
    return info;
}

}  // namespace ui
