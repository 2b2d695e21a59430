#include "WindowKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace uiqt {

bool hasKeyboard(const QWidget& window) {
    return window.windowHandle() && QGuiApplication::focusWindow() == window.windowHandle();
}

void takeKeyboard(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle) {
        window.activateWindow();
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The server refuses the keyboard to a window it does not show yet: Qt
    // asks once the window is shown.
    if (!x11 || !handle->isExposed()) {
        handle->requestActivate();
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Where the server gives the window the keyboard already and Qt still
    // names another window (it missed the change while two windows came up
    // at once), a request for the same window changes nothing and tells
    // nothing: the keyboard goes through no window first, so that the server
    // tells Qt where it lands.
    xcb_get_input_focus_reply_t* now = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (now && now->focus == id) xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, XCB_NONE, XCB_CURRENT_TIME);
    std::free(now);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace uiqt
