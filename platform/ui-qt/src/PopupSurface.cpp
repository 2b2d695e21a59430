/*
 * Keeps a process-wide list of popup windows, which the constructor and destructor maintain and
 * shownSurfaces filters by visibility. The list does not own its entries. The windows show without
 * activating, and are raised when shown and by raiseShown, except on the offscreen platform.
 */
#include "PopupSurface.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace uiqt {

namespace {

std::vector<PopupSurface*>& surfaces() {
    static std::vector<PopupSurface*> all;
    return all;
}

// Qt's offscreen platform has no stacking to keep.
bool stacks() { return QGuiApplication::platformName() != "offscreen"; }

}  // namespace

PopupSurface::PopupSurface() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    surfaces().push_back(this);
}

PopupSurface::~PopupSurface() { std::erase(surfaces(), this); }

void PopupSurface::belongTo(const QWidget& form) {
    QWindow* owner = form.window()->windowHandle();
    // A form without a native window yet has no handle to own the popup, so the call must be
    // repeated once it has one.
    if (!owner) return;
    winId();  // the native window, whose owner is set
    if (windowHandle()->transientParent() != owner) windowHandle()->setTransientParent(owner);
}

std::vector<PopupSurface*> PopupSurface::shownSurfaces() {
    std::vector<PopupSurface*> shown;
    for (PopupSurface* s : surfaces())
        if (s->isVisible()) shown.push_back(s);
    return shown;
}

void PopupSurface::raiseShown() {
    if (!stacks()) return;
    for (PopupSurface* s : shownSurfaces()) s->raise();
}

void PopupSurface::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (stacks()) raise();
}

}  // namespace uiqt
