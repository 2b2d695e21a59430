#pragma once
// The tests' hold on the windows front end: a fresh runtime (virtual time)
// driven by the front end under Qt's offscreen platform, and a queue of
// widget events that the front end plays one per idle step, so that
// windows opened by an event (a modal form, a message box) take the next.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "layoutcheck/LayoutCheck.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "uiqt/DrawnFormCheck.h"
#include "uiqt/WindowsFrontEnd.h"

namespace uiqttest {

inline bool offscreenChosen() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}

class WindowsTest : public ::testing::Test {
protected:
    WindowsTest() {
        windows.setIdleLimit(3000);  // a window nobody closes fails the test instead of hanging it
        windows.setIdleHook([this] {
            if (steps.empty()) return false;
            auto next = std::move(steps.front());
            steps.pop_front();
            next();
            return true;
        });
        ui::app().setDriver(&windows);
    }
    ~WindowsTest() override { ui::app().setDriver(nullptr); }

    // Queues a widget event (or any check) for the next idle step.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    // Runs the front end's loop until `done` holds (or the idle limit passes).
    void runUntil(const std::function<bool()>& done) { ui::app().runLoop(done, "the test"); }
    void runQueued() {
        runUntil([this] { return steps.empty(); });
        windows.repaintNow();
    }

    QWidget& widget(const ui::Control& c) {
        QWidget* w = windows.widgetOf(c);
        if (!w) throw std::runtime_error("no widget for " + c.displayName());
        return *w;
    }
    QWidget& window(const ui::Form& f) {
        QWidget* w = windows.windowOf(f);
        if (!w) throw std::runtime_error("no window for " + f.name());
        return *w;
    }
    // The faults of the form's layout, then of its window drawn in `shot`.
    std::vector<std::string> faultsOf(ui::Form& f, const QImage& shot) {
        auto faults = layoutcheck::layoutFaults(f);
        for (auto& d : uiqt::differencesFromModel(windows, f, shot)) faults.push_back(std::move(d));
        return faults;
    }

    bool offscreen_ = offscreenChosen();  // before the front end makes Qt's application
    ui::Session session;
    uiqt::WindowsFrontEnd windows;
    std::deque<std::function<void()>> steps;
};

}  // namespace uiqttest
