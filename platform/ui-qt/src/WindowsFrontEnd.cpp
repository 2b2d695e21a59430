#include "uiqt/WindowsFrontEnd.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <map>
#include <vector>

#include "DialogWindow.h"
#include "FormWindow.h"
#include "OutsidePressFilter.h"
#include "PopupListWindow.h"
#include "PopupSurface.h"
#include "PrintPreviewWindow.h"
#include "QtLook.h"
#include "QtTranslations.h"
#include "UserInput.h"
#include "WaitNotice.h"
#include "WidgetGraveyard.h"
#include "WindowKeyboard.h"
#include "automation/ClerkStep.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/PopupWindow.h"
#include "ui/TextMetrics.h"
#include "ui/TypedWork.h"
#include "ui/WindowGeometry.h"

namespace uiqt {

namespace {

QApplication& qtApplication() {
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static int argc = 1;
    static char name[] = "retail";
    static char* argv[] = {name, nullptr};
    static QApplication* made = new QApplication(argc, argv);  // lives as long as the process
    return *made;
}

bool nonEmptyEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool displayAvailable() {
    return nonEmptyEnvironment("DISPLAY") || nonEmptyEnvironment("WAYLAND_DISPLAY") ||
           nonEmptyEnvironment("QT_QPA_PLATFORM");
}

struct WindowsFrontEnd::State {
    std::map<const ui::Form*, std::unique_ptr<FormWindow>> windows;
    std::vector<QPointer<DialogWindow>> dialogs;
    std::map<const ui::PopupWindow*, QPointer<PopupListWindow>> popups;
    QPointer<PrintPreviewWindow> preview;
    size_t printoutsSeen = 0;
    int listener = 0;
    int depth = 0;      // steps running, nested ones included
    bool dirty = true;  // the runtime told of a change not drawn yet
    std::function<bool()> idleHook;
    int idleLimit = 0;
    QElapsedTimer sinceChange;  // since the runtime last told of a change (or the idle hook acted)
    QTimer clockTick;
    OutsidePressFilter outsidePresses;
    WaitNotice waitNotice;
    automation::WaitShower shownBefore;  // the shower of waits before these windows'

    void forget(const ui::Form* f) {
        windows.erase(f);  // buries the window: a handler inside it may still run
    }
    void forgetAll() {
        windows.clear();
        for (auto& d : dialogs) buryWidget(d.data());
        dialogs.clear();
        for (auto& [p, w] : popups) buryWidget(w.data());
        popups.clear();
        printoutsSeen = 0;
    }
};

WindowsFrontEnd::WindowsFrontEnd() : state_(std::make_unique<State>()) {
    qtApplication().installEventFilter(&state_->outsidePresses);
    installFontSubstitutes();
    // Layouts and their check measure captions as these windows draw them.
    ui::setDrawingTextMeasure([](const ui::StdFont& font, std::string_view text) {
        const QFont f = fontOf(font);
        return ui::TextExtent{QFontMetrics(f).horizontalAdvance(qtText(std::string(text))), std::max(1, f.pixelSize())};
    });
    state_->listener = ui::app().addChangeListener([this](ui::FormsChange change, ui::Form* f) {
        if (change == ui::FormsChange::Unloaded) state_->forget(f);
        if (change == ui::FormsChange::Reset) state_->forgetAll();
        state_->dirty = true;
        state_->sinceChange.restart();
    });
    state_->sinceChange.start();
    // The clipboard is the window system's: what the boxes copy reaches the
    // person's other programs, and what those copy can be pasted.
    ui::clipboard().setBackend([] { return utf8Of(QGuiApplication::clipboard()->text()); },
                               [](const std::string& text) { QGuiApplication::clipboard()->setText(qtText(text)); });
    // The runtime's timers run from its loop: the tick wakes the loop while
    // nothing else happens, so a due timer does not wait for the next key.
    state_->clockTick.setInterval(50);
    state_->clockTick.start();
    // A wait for another writer is shown over the window the person works in.
    state_->shownBefore = automation::setWaitShower([this](automation::Waiting state) {
        auto& notice = state_->waitNotice;
        if (state == automation::Waiting::Ended) return notice.end();
        if (state == automation::Waiting::Going) return notice.keepDrawn();
        QWidget* over = dialogWindow();
        if (!over)
            if (ui::Form* f = ui::app().activeForm()) over = windowOf(*f);
        notice.begin(over);
    });
}

WindowsFrontEnd::~WindowsFrontEnd() {
    automation::setWaitShower(std::move(state_->shownBefore));
    ui::setDrawingTextMeasure({});
    ui::clipboard().setBackend({}, {});
    ui::app().removeChangeListener(state_->listener);
    state_->forgetAll();
    buryWidget(state_->preview.data());
    emptyWidgetGraveyard();
}

QWidget* WindowsFrontEnd::windowOf(const ui::Form& form) const {
    auto it = state_->windows.find(&form);
    return it == state_->windows.end() ? nullptr : it->second->window();
}

QWidget* WindowsFrontEnd::widgetOf(const ui::Control& control) const {
    const ui::Form* f = control.form();
    auto it = f ? state_->windows.find(f) : state_->windows.end();
    return it == state_->windows.end() ? nullptr : it->second->widgetOf(control);
}

QWidget* WindowsFrontEnd::dialogWindow() const {
    for (auto it = state_->dialogs.rbegin(); it != state_->dialogs.rend(); ++it)
        if (*it && !(*it)->answered()) return it->data();
    return nullptr;
}

QWidget* WindowsFrontEnd::previewWindow() const { return state_->preview.data(); }

QWidget* WindowsFrontEnd::waitNotice() const { return state_->waitNotice.shown(); }

QWidget* WindowsFrontEnd::popupWindow() const {
    for (const auto& [p, w] : state_->popups)
        if (w && w->isVisible()) return w.data();
    return nullptr;
}

void WindowsFrontEnd::keepKeyboard() {
    QWindow* now = QGuiApplication::focusWindow();
    QWidget* keys = dialogWindow();
    if (!keys)
        if (ui::Form* f = ui::app().activeForm()) keys = windowOf(*f);
    if (!now || !keys || !keys->isVisible() || keys->windowHandle() == now) return;
    // Only from another form's or dialog's window: not from another program,
    // a drop-down list of Qt's or the print preview.
    bool ours = false;
    for (const auto& [form, window] : state_->windows) ours = ours || window->window()->windowHandle() == now;
    for (const auto& d : state_->dialogs) ours = ours || (d && d->windowHandle() == now);
    // A message box answered a moment ago may still hold it while it goes.
    for (QWidget* w : QApplication::topLevelWidgets())
        ours = ours || (w->windowHandle() == now && dynamic_cast<DialogWindow*>(w));
    if (ours) takeKeyboard(*keys);
}

void WindowsFrontEnd::setIdleHook(std::function<bool()> hook) { state_->idleHook = std::move(hook); }
void WindowsFrontEnd::setIdleLimit(int milliseconds) { state_->idleLimit = milliseconds; }

void WindowsFrontEnd::repaintNow() {
    auto& s = *state_;
    s.dirty = false;
    for (const auto& f : ui::app().forms())
        if (f->isLoaded() && f->visible() && !s.windows.count(f.get()))
            s.windows.emplace(f.get(), std::make_unique<FormWindow>(*f));
    std::erase_if(s.windows, [](const auto& window) { return !window.second->form(); });
    // In the runtime's order of the forms, the active form last: the window
    // system takes the window shown last for the one on top, and a modal
    // form shown before the form it covers would be blocked by it.
    ui::Form* active = ui::app().activeForm();
    auto syncWindowOf = [&s](const ui::Form* f) {
        auto it = s.windows.find(f);
        if (it != s.windows.end()) it->second->sync();
    };
    for (const auto& f : ui::app().forms())
        if (f.get() != active) syncWindowOf(f.get());
    if (active) syncWindowOf(active);
    std::erase_if(s.dialogs, [](const QPointer<DialogWindow>& d) {
        if (d && !d->answered()) return false;
        buryWidget(d.data());
        return true;
    });

    // Popups are placed on the runtime's screen; the form windows are
    // where the window system put them.
    QPoint offset;
    QWidget* activeWindow = nullptr;
    if (ui::Form* f = ui::app().activeForm())
        if (QWidget* w = windowOf(*f)) {
            activeWindow = w;
            const ui::Rect client = ui::windowRect(*f);
            offset = w->mapToGlobal(QPoint(0, 0)) -
                     QPoint(client.left + ui::FormFrame,
                            client.top + ui::FormFrame + (f->hasTitleBar() ? ui::FormCaption : 0));
        }
    std::vector<ui::PopupWindow*> shown = ui::PopupWindow::shownPopups();
    for (auto it = s.popups.begin(); it != s.popups.end();) {
        if (!it->second || std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
            buryWidget(it->second.data());
            it = s.popups.erase(it);
        } else {
            ++it;
        }
    }
    for (ui::PopupWindow* p : shown) {
        auto& w = s.popups[p];
        if (!w) w = new PopupListWindow(*p);
        w->sync(offset, activeWindow);
    }
    // A popup stays above its form, which may have raised itself just now.
    PopupSurface::raiseShown();

    auto& printouts = ui::app().printouts();
    for (; s.printoutsSeen < printouts.size(); ++s.printoutsSeen) {
        if (!printouts[s.printoutsSeen].preview) continue;
        buryWidget(s.preview.data());
        s.preview = new PrintPreviewWindow(printouts[s.printoutsSeen]);
        s.preview->show();
    }
}

bool WindowsFrontEnd::step() {
    auto& s = *state_;
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(s.depth);
    // Only the outermost step runs outside every Qt event handler.
    if (s.depth == 1) emptyWidgetGraveyard();
    if (auto stop = takePendingStop()) std::rethrow_exception(stop);
    if (s.dirty) repaintNow();
    keepKeyboard();
    if (s.idleHook && s.idleHook()) {
        s.sinceChange.restart();
        if (auto stop = takePendingStop()) std::rethrow_exception(stop);
        return true;
    }
    // The clock's tick wakes the wait at least every 50 ms, so the limit is
    // checked however quiet it is.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (auto stop = takePendingStop()) std::rethrow_exception(stop);
    return s.idleLimit <= 0 || s.sinceChange.elapsed() < s.idleLimit;
}

void WindowsFrontEnd::dialogOpened(const ui::DialogRequest& request) {
    repaintNow();  // the forms behind it as they are now
    useQtTranslations(ui::app().language());
    auto* d = new DialogWindow(request, ui::app().dialogLog().size() - 1);
    state_->dialogs.emplace_back(d);
    d->show();
    if (QGuiApplication::platformName() != "offscreen") d->raise();
    takeKeyboard(*d);
}

void WindowsFrontEnd::beeped() {
    ++beeps_;
    QApplication::beep();
}

namespace {
std::function<void(WindowsFrontEnd&)>& windowsPreparation() {
    static std::function<void(WindowsFrontEnd&)> prepare;
    return prepare;
}
}  // namespace

void setWindowsPreparation(std::function<void(WindowsFrontEnd&)> prepare) { windowsPreparation() = std::move(prepare); }

int runWindows(const std::function<void()>& start) {
    WindowsFrontEnd windows;
    if (windowsPreparation()) windowsPreparation()(windows);
    ui::Driver* previous = ui::app().driver();
    ui::app().setDriver(&windows);
    struct Restore {
        ui::Driver* previous;
        ~Restore() { ui::app().setDriver(previous); }
    } restore{previous};
    try {
        start();
        ui::app().runLoop(
            [] {
                for (const auto& f : ui::app().forms())
                    if (f->isLoaded() && f->visible()) return false;
                return true;
            },
            "the windows");
    } catch (const ui::InputEnded&) {
        // The end of the input ends the windows' run: the stop has reached
        // the one who runs them, and says what typed work it drops.
        if (const int signal = automation::stopRequested()) throw ui::stopNamingTypedWork({signal, {}});
        return 0;
    } catch (const automation::StopRequested& stop) {
        throw ui::stopNamingTypedWork(stop);
    }
    return 0;
}

}  // namespace uiqt
