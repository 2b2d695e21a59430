#pragma once
// A timer: raises Timer every Interval milliseconds of the application's
// clock while Enabled and its form is loaded. Tests move a manual clock on
// (Application::advanceClock, the script's "wait"); each timer fires when
// it falls due.
#include "ui/Control.h"

namespace ui {

class Timer : public Control {
public:
    Timer();
    ~Timer() override;
    const automation::ClassInfo& classInfo() const override;

    int interval() const { return interval_; }
    void setInterval(int ms);
    void setEnabled(bool v) override;
    bool isEnabled() const { return enabled(); }
    bool running() const;
    int onTimer(std::function<void()> handler);

    // Used by the application.
    double due() const { return due_; }
    void setDue(double ms) { due_ = ms; }
    void fire() { raise("Timer"); }

    void formLoaded() override;
    void formUnloaded() override;

private:
    int interval_ = 0;
    double due_ = 0;
};

}  // namespace ui
