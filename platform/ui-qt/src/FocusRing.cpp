/*
 * Draws a frame in the highlight colour around a scroll area while it has the focus, as a child
 * laid over it. An event filter on the view keeps it at the view's size, on top, and repainted
 * when the focus changes.
 */
#include "FocusRing.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace uiqt {

FocusRing::FocusRing(QAbstractScrollArea& view) : QWidget(&view), view_(view) {
    setObjectName("focusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(view.rect());
    view.installEventFilter(this);
    raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_) return false;
    switch (event->type()) {
        case QEvent::Resize:
            setGeometry(view_.rect());
            raise();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            raise();
            update();
            break;
        default: break;
    }
    // False lets the view still handle the event itself.
    return false;
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (!view_.hasFocus()) return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 1));
    // Less one each way, since a one-pixel outline is drawn one pixel beyond the rectangle's width
    // and height.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace uiqt
