#include "realdisplay/ServerInput.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace realdisplay {

constexpr const char* MarkAtom = "_RETAIL_TEST_INPUT_MARK";

// Sees the marks arrive among the events Qt reads from the server; Qt
// hands its input on to the widgets before it reads further.
class MarkWatch : public QAbstractNativeEventFilter {
public:
    explicit MarkWatch(uint32_t atom) : atom_(atom) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (m->type != atom_) return false;
        seen = std::max(seen, m->data.data32[0]);
        return true;  // ours alone: Qt would call it unhandled
    }
    uint32_t seen = 0;

private:
    uint32_t atom_;
};

namespace {

// Errors of the server (a window gone) are no reason to end the test program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// What the windows asked of the server so far (a window shown, moved or
// given the focus) is done before anything is sent: a round trip on the
// windows' own connection.
void windowsRequestsDone() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return;
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

struct ServerInput::Connection {
    Display* display = nullptr;
    Atom markAtom = 0;
    uint32_t sent = 0;
    std::unique_ptr<MarkWatch> watch;
    std::unique_ptr<QWidget> receiver;  // a window of the program's own that the marks go to

    ~Connection() {
        if (watch && qGuiApp) qGuiApp->removeNativeEventFilter(watch.get());
        if (display) XCloseDisplay(display);
    }
    void flush() { XFlush(display); }
    void button(bool down, unsigned int which = 1) { XTestFakeButtonEvent(display, which, down, CurrentTime); }
    void moveTo(QPoint at) {
        windowsRequestsDone();
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    }
    // The pointer moved there from a little way off: a press after it is
    // no second click of a press before it (Qt pairs presses in one place).
    void comeTo(QPoint at) {
        moveTo(at + QPoint(at.x() > 40 ? -30 : 30, at.y() > 40 ? -30 : 30));
        moveTo(at);
    }
    void keyCode(KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down, CurrentTime); }
    KeyCode codeOf(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (!code) throw std::runtime_error("the X server has no key for keysym " + std::to_string(sym));
        return code;
    }
    void modifiers(Qt::KeyboardModifiers m, bool down) {
        const std::pair<Qt::KeyboardModifier, KeySym> keys[] = {
            {Qt::ShiftModifier, XK_Shift_L}, {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L}};
        for (const auto& [modifier, sym] : keys)
            if (m & modifier) keyCode(codeOf(sym), down);
    }
};

ServerInput::ServerInput() : x_(std::make_unique<Connection>()) {
    XSetErrorHandler(ignoreErrors);
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) throw std::runtime_error("no X server answers on DISPLAY");
    int event, error, major, minor;
    if (!XTestQueryExtension(x_->display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
    x_->markAtom = XInternAtom(x_->display, MarkAtom, False);
    // Every pointer move reaches the windows, so that a click coming from
    // elsewhere is a click of its own.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

ServerInput::~ServerInput() = default;

void ServerInput::moveTo(QPoint at) {
    x_->moveTo(at);
    x_->flush();
}

void ServerInput::press(QPoint at) {
    x_->comeTo(at);
    x_->button(true);
    x_->flush();
}

void ServerInput::release(QPoint at) {
    x_->moveTo(at);
    x_->button(false);
    x_->flush();
}

void ServerInput::click(QPoint at, Qt::KeyboardModifiers modifiers) {
    x_->comeTo(at);
    x_->modifiers(modifiers, true);
    x_->button(true);
    x_->button(false);
    x_->modifiers(modifiers, false);
    x_->flush();
}

void ServerInput::rightClick(QPoint at, Qt::KeyboardModifiers modifiers) {
    x_->comeTo(at);
    x_->modifiers(modifiers, true);
    x_->button(true, 3);
    x_->button(false, 3);
    x_->modifiers(modifiers, false);
    x_->flush();
}

void ServerInput::wheel(QPoint at, int notches) {
    x_->moveTo(at);
    // X tells the wheel as buttons 4 (up) and 5 (down), a click a notch.
    for (int i = 0; i < std::abs(notches); ++i) {
        x_->button(true, notches > 0 ? 4 : 5);
        x_->button(false, notches > 0 ? 4 : 5);
    }
    x_->flush();
}

void ServerInput::doubleClick(QPoint at) {
    x_->comeTo(at);
    for (int i = 0; i < 2; ++i) {
        x_->button(true);
        x_->button(false);
    }
    x_->flush();
}

void ServerInput::drag(QPoint from, QPoint to) {
    x_->comeTo(from);
    x_->button(true);
    // Through the middle, as a hand moves: the press's window sees a move.
    x_->moveTo((from + to) / 2);
    x_->moveTo(to);
    x_->button(false);
    x_->flush();
}

void ServerInput::key(const char* name, Qt::KeyboardModifiers modifiers) {
    windowsRequestsDone();
    const KeySym sym = XStringToKeysym(name);
    if (sym == NoSymbol) throw std::runtime_error(std::string("no X key is named ") + name);
    const KeyCode code = x_->codeOf(sym);
    x_->modifiers(modifiers, true);
    x_->keyCode(code, true);
    x_->keyCode(code, false);
    x_->modifiers(modifiers, false);
    x_->flush();
}

void ServerInput::type(std::string_view text) {
    windowsRequestsDone();
    for (char c : text) {
        // A printable ASCII character is its own keysym.
        const KeySym sym = static_cast<unsigned char>(c);
        const KeyCode code = x_->codeOf(sym);
        const bool shifted = XkbKeycodeToKeysym(x_->display, code, 0, 0) != sym;
        if (shifted) x_->modifiers(Qt::ShiftModifier, true);
        x_->keyCode(code, true);
        x_->keyCode(code, false);
        if (shifted) x_->modifiers(Qt::ShiftModifier, false);
    }
    x_->flush();
}

void ServerInput::mark() {
    if (!x_->watch) {
        x_->watch = std::make_unique<MarkWatch>(static_cast<uint32_t>(x_->markAtom));
        qGuiApp->installNativeEventFilter(x_->watch.get());
        x_->receiver = std::make_unique<QWidget>();
    }
    windowsRequestsDone();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(x_->receiver->winId());
    e.xclient.message_type = x_->markAtom;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(++x_->sent);
    // No event mask: the window's own client (the windows' program) gets it.
    XSendEvent(x_->display, e.xclient.window, False, 0, &e);
    x_->flush();
}

bool ServerInput::arrived() const { return x_->watch && x_->watch->seen >= x_->sent; }

void ServerInput::close(const QWidget& window) {
    windowsRequestsDone();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window.winId());
    e.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_->display, e.xclient.window, False, NoEventMask, &e);
    x_->flush();
}

}  // namespace realdisplay
