#include "WindowKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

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
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

}  // namespace uiqt
