#include "OutsidePressFilter.h"

#include <QMouseEvent>
#include <QWidget>

#include "PopupSurface.h"

namespace uiqt {

namespace {

// Whether `window` is a popup's, or a window one of its widgets opened (a
// calendar's month menu): a press there is inside the popup.
bool insidePopup(QWidget* window) {
    for (QWidget* w = window; w; w = w->parentWidget())
        if (dynamic_cast<PopupSurface*>(w->window())) return true;
    return false;
}

}  // namespace

bool OutsidePressFilter::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands a mouse event to the window first, then to the widget in it.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            QWindow* in = window->windowHandle();
            if (event->type() == QEvent::MouseButtonDblClick && in != pressedIn_) {
                taking_ = true;
                return true;
            }
            pressedIn_ = in;
            if (insidePopup(window)) return false;
            bool take = false;
            for (PopupSurface* p : PopupSurface::shownSurfaces()) {
                take = take || p->takesClosingPress();
                p->dismiss();
            }
            if (!take) return false;
            // A second click made quickly is no double-click beneath either.
            pressedIn_ = nullptr;
            taking_ = true;
            return true;
        }
        case QEvent::MouseMove: return taking_;
        case QEvent::MouseButtonRelease:
            if (!taking_) return false;
            taking_ = false;
            return true;
        default: return false;
    }
}

}  // namespace uiqt
