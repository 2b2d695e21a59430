#include "ui/Timer.h"

#include "automation/ClassInfo.h"
#include "ui/Application.h"

namespace ui {

Timer::Timer() : Control("Timer") { setTabStop(false); }

Timer::~Timer() { app().timerGone(*this); }

bool Timer::running() const { return enabled() && interval_ > 0 && form() && form()->isLoaded(); }

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    interval_ = ms;
    app().timerChanged(*this);
}

void Timer::setEnabled(bool v) {
    Control::setEnabled(v);
    app().timerChanged(*this);
}

void Timer::formLoaded() { app().timerChanged(*this); }
void Timer::formUnloaded() { app().timerGone(*this); }

int Timer::onTimer(std::function<void()> h) {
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
