#pragma once
// The forms as windows (Qt 6 Widgets): the graphical front end of the forms
// runtime, beside the terminal front end. It is the runtime's driver: a
// modal form or dialog waits in the runtime's loop, and each step of that
// loop runs Qt's event loop once, so modal showing nests Qt's loop and
// DoEvents, posted work and timers run from it on the runtime's clock.
//
// What the user does in a window goes into the forms through the entry
// points the script driver uses (keys through app().pressKey, clicks
// through userClick and the like, all as app().userAction), so a window
// behaves as a script of the same actions. The windows are drawn from the
// model and drawn again when the runtime tells of a change
// (app().addChangeListener); components know nothing of this library.
//
//   if (uiqt::displayAvailable()) {
//       uiqt::runWindows([] { std::make_shared<frmEditor>()->show(ui::vbModal); });
//   }
//
// Errors: a stop of the runtime's driver (ui::ScriptFailure, ui::InputEnded)
// raised inside a Qt event handler is carried out of Qt's loop and thrown
// again from step(), never through Qt's frames. An error of a user action
// itself (a disabled control clicked) beeps.
//
// Ownership: the front end owns its windows; a form's window goes when the
// form unloads. One QApplication per process, made by the first front end
// when the program has none (the platform from QT_QPA_PLATFORM, e.g.
// "offscreen" for tests and benchmarks).
#include <functional>
#include <memory>

#include "ui/Driver.h"

class QWidget;

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace uiqt {

// Whether windows can be shown: a display is named (DISPLAY or
// WAYLAND_DISPLAY) or a Qt platform is chosen (QT_QPA_PLATFORM).
bool displayAvailable();

class WindowsFrontEnd : public ui::Driver {
public:
    WindowsFrontEnd();
    ~WindowsFrontEnd() override;
    WindowsFrontEnd(const WindowsFrontEnd&) = delete;
    WindowsFrontEnd& operator=(const WindowsFrontEnd&) = delete;

    // Draws what changed, then runs Qt's event loop once (waiting for an
    // event). False when an idle limit is set and passed (see below).
    bool step() override;
    void dialogOpened(const ui::DialogRequest& request) override;
    void beeped() override;

    // Brings every window in line with its form now (step() does it before
    // it waits).
    void repaintNow();

    // The window of a form, the widget of a control, the open dialog's and
    // the last print preview's window; nullptr when there is none.
    QWidget* windowOf(const ui::Form& form) const;
    QWidget* widgetOf(const ui::Control& control) const;
    QWidget* dialogWindow() const;
    QWidget* previewWindow() const;
    QWidget* popupWindow() const;
    // The notice shown while the program waits for another writer (a busy
    // cursor with it); nullptr when it waits for nobody.
    QWidget* waitNotice() const;

    // Called before each wait, after the windows are drawn: true when it
    // did something (a test's next widget event), and the loop runs again
    // without waiting. It may nest (a click that opens a modal form).
    void setIdleHook(std::function<bool()> hook);
    // Milliseconds without any change told by the runtime (nor a step of
    // the idle hook) after which step() answers false (0: never), so that
    // a test whose windows nobody closes fails instead of hanging.
    void setIdleLimit(int milliseconds);
    int beeps() const { return beeps_; }

private:
    // Where the window system gives the keyboard to another of these windows
    // than the one the keys belong to (the open dialog's, else the active
    // form's), that one asks for it: two windows shown at once (a report's
    // viewer and its filter over it) may be activated in the other order.
    void keepKeyboard();
    struct State;
    std::unique_ptr<State> state_;
    int beeps_ = 0;
};

// Runs `start` (which shows the first form) with the windows front end as
// the driver, then Qt's loop until no form is shown; the driver in place
// before comes back. Returns 0.
int runWindows(const std::function<void()>& start);
// Called with each front end that runWindows makes, before `start` runs:
// a test of a program reaches the program's windows through it (its idle
// hook). Empty by default.
void setWindowsPreparation(std::function<void(WindowsFrontEnd&)> prepare);

}  // namespace uiqt
