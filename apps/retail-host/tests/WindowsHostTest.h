#pragma once
// The host's forms as windows in this process, under Qt's offscreen
// platform: `retail-host run WHAT --windows` on a copy of the demo shop,
// with widget events (or any step) played one per idle step of the windows,
// then every dialog answered and every form closed as a person would.
#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FormRun.h"
#include "HostProgram.h"
#include "HostProgramTest.h"
#include "Prompter.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/WindowGeometry.h"
#include "uiqt/WindowsFrontEnd.h"

namespace hosttest {

class WindowsHostTest : public HostProgramTest {
protected:
    explicit WindowsHostTest(std::string_view prefix) : HostProgramTest(prefix) {}

    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        writeDemoSettings();
        copyDemoShop();
        retailhost::HostProgram::setUp();
        // This test program links the front end itself (the program loads it as a module).
        retailhost::FormRun::setWindowsRunner(
            [](const std::function<void()>& start) { return uiqt::runWindows(start); });
    }
    void TearDown() override { retailhost::FormRun::setWindowsRunner({}); }

    // `open` (which shows the first form) with the windows as the driver,
    // the queued steps played as by runInWindows.
    void openInWindows(const std::function<void()>& open) {
        prepareWindows();
        try {
            uiqt::runWindows(open);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the windows stopped: " << e.what();
            ui::app().reset();
        }
        finishWindows();
    }

    // runInWindows(what) ends 0 with every queued step played (call it
    // inside ASSERT_NO_FATAL_FAILURE where checks follow it).
    void playedThrough(const std::string& what) {
        ASSERT_EQ(runInWindows(what), 0) << output;
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
    }

    // `retail-host WHAT --windows` ("run 20100108", "run base 48", "run item
    // 02.00007") in this process on `shopFolder` (the test's shop when empty),
    // logged in as the demo user.
    int runInWindows(const std::string& what, const std::filesystem::path& shopFolder = {}) {
        std::vector<std::string> words{"retail-host"};
        std::istringstream split(what);
        for (std::string w; split >> w;) words.push_back(w);
        for (const char* w : {"--windows", "--user", "demo", "--shop"}) words.emplace_back(w);
        words.push_back((shopFolder.empty() ? shop : shopFolder).string());
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        const retailhost::CommandLine o = retailhost::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        std::istringstream in("Pa55-w0rd!\n" + moreInput);
        std::ostringstream out;
        retailhost::Prompter prompter(in, out, false);
        const char* settingsBefore = std::getenv("RETAIL_SETTINGS_FILE");
        std::string keep = settingsBefore ? settingsBefore : "";
        ::setenv("RETAIL_SETTINGS_FILE", settingsFile().c_str(), 1);
        retailhost::FormRun::chooseFrontEnd(o.frontEnd, false);
        prepareWindows();
        int rc = -1;
        try {
            retailhost::HostProgram program(o, prompter);
            // Without a command, the program's menu (as main runs it).
            rc = o.command == retailhost::CommandLine::Command::Run ? program.run() : program.open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": the windows stopped: " << e.what();
            ui::app().reset();  // the forms left open go, for the next run
        }
        finishWindows();
        retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Terminal, false);
        if (settingsBefore) ::setenv("RETAIL_SETTINGS_FILE", keep.c_str(), 1);
        else ::unsetenv("RETAIL_SETTINGS_FILE");
        output = out.str();
        return rc;
    }

    void prepareWindows() {
        uiqt::setWindowsPreparation([this](uiqt::WindowsFrontEnd& w) {
            windows = &w;
            w.setIdleLimit(10000);
            w.setIdleHook([this] { return playNext(); });
        });
    }
    void finishWindows() {
        uiqt::setWindowsPreparation({});
        windows = nullptr;
    }

    // Queues a step (a widget event, a check) for the next idle step.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }

    // Runs before each queued step; true when it acted itself (the loop
    // comes back before the next step).
    std::function<bool()> beforeEachStep;
    // The steps wait, the windows running, until it holds.
    std::function<bool()> ready;

    bool playNext() {
        if (ready && !ready()) return false;
        if (beforeEachStep && beforeEachStep()) return true;
        if (!steps.empty()) {
            auto next = std::move(steps.front());
            steps.pop_front();
            next();
            return true;
        }
        // Then close what is open: a dialog by its Yes or OK (or its Cancel), a
        // form by its close box. (A button's own click: the test library's
        // mouse clicks count their time up to an overflow over many windows.)
        // A window that keeps asking (a Yes that saves what its save refuses)
        // fails the test, and the windows are left to their idle limit,
        // instead of answering it for ever.
        if (++closings_ > MaxClosings) {
            if (closings_ == MaxClosings + 1)
                ADD_FAILURE() << "the windows still ask after " << MaxClosings << " closings";
            return false;
        }
        if (QWidget* d = windows->dialogWindow()) {
            for (const char* name : {"Yes", "OK", "Cancel"})
                if (auto* b = d->findChild<QPushButton*>(name)) {
                    b->click();
                    return true;
                }
        }
        ui::Form* f = ui::app().activeForm();
        // A window shown without taking the focus (a progress window) is closed too.
        for (const auto& shown : ui::app().forms())
            if (!f && shown->isLoaded() && shown->visible()) f = shown.get();
        if (QWidget* w = f ? windows->windowOf(*f) : nullptr) {
            w->close();
            return true;
        }
        return false;
    }

    ui::Form& activeForm() {
        ui::Form* f = ui::app().activeForm();
        if (!f) throw std::runtime_error("no form is active");
        return *f;
    }
    QWidget& widgetNamed(const std::string& name, int index = -1) {
        QWidget* w = windows->widgetOf(activeForm().control(name, index));
        if (!w) throw std::runtime_error("no widget for " + name);
        return *w;
    }

    // A person's left click at `at` (pixels in `window`): the widget drawn
    // there takes it, whichever control that is.
    static void clickAt(QWidget& window, QPoint at) {
        QWidget* hit = window.childAt(at);
        if (!hit) hit = &window;
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, at));
    }
    // A click in the middle of where the active form's model places the
    // control (an input box: its edit field); a control drawn elsewhere, or
    // under another, fails the test instead of taking the click.
    void clickDrawn(const std::string& name, int index = -1) {
        ui::Form& f = activeForm();
        const ui::Control& c = f.control(name, index);
        const ui::Rect r = ui::windowRect(c), outer = ui::windowRect(f);
        const QPoint at((r.left + r.right) / 2 - outer.left - ui::FormFrame,
                        (r.top + r.bottom) / 2 - outer.top - ui::FormFrame - (f.hasTitleBar() ? ui::FormCaption : 0));
        QWidget& window = *windows->windowOf(f);
        QWidget* own = windows->widgetOf(c);
        QWidget* hit = window.childAt(at);
        if (!own || !hit || (hit != own && !own->isAncestorOf(hit))) {
            ADD_FAILURE() << c.displayName() << " is not what the window draws where the model places it";
            return;
        }
        clickAt(window, at);
    }
    // A click on a cell (`col`, `row` from 1) of a grid where it is drawn.
    void clickCell(const std::string& name, int index, int col, int row) {
        auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(activeForm().control(name, index)));
        ASSERT_NE(view, nullptr) << name << " is no grid";
        const QPoint inView = view->visualRect(view->model()->index(row - 1, col - 1)).center();
        clickAt(*view->window(), view->viewport()->mapTo(view->window(), inView));
    }
    // A click on a button of the open message box where it is drawn.
    void clickAnswer(const char* button) {
        QWidget* box = windows->dialogWindow();
        ASSERT_NE(box, nullptr) << "no message box to answer " << button;
        auto* b = box->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << "the message box has no " << button;
        clickAt(*box, b->mapTo(box, b->rect().center()));
    }
    // Keys typed where the keyboard focus is in the active window.
    void typeKeys(const QString& text) {
        QWidget* focus = windows->windowOf(activeForm())->focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
        QTest::keyClicks(focus, text);
    }
    void pressKey(Qt::Key key) {
        QWidget* focus = windows->windowOf(activeForm())->focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(focus, key);
    }

    uiqt::WindowsFrontEnd* windows = nullptr;
    std::deque<std::function<void()>> steps;
    // What runInWindows types at the terminal after the password (the menu's choices).
    std::string moreInput;
    static constexpr int MaxClosings = 200;
    int closings_ = 0;  // the windows closed by playNext() once the steps ran out
};

}  // namespace hosttest
