/*
 * Draws a runtime popup list and turns Qt's mouse events into calls on its model, which is held
 * weakly and may be gone at any call. sync takes visibility, place and revision from the model and
 * asks for a repaint only when the revision has changed; paintEvent then reads the view afresh.
 * Input goes the other way through send and dismiss, which run the model's methods as user
 * actions.
 */
#include "PopupListWindow.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "QtLook.h"
#include "UserInput.h"
#include "ui/MessageHook.h"

namespace uiqt {

PopupListWindow::PopupListWindow(ui::PopupWindow& popup) : popup_(popup.weak_from_this()) {
    setObjectName("uiqtPopup");
    // Without tracking, Qt reports moves only while a button is held, and the model would get no
    // MouseMove from plain hovering.
    setMouseTracking(true);
    setFont(fontOf(popup.font()));
}

// The lock ends on return, so the pointer is good only while something else owns the popup.
// dismiss and send, which run user actions, hold their own shared pointer instead.
ui::PopupWindow* PopupListWindow::popup() const { return dynamic_cast<ui::PopupWindow*>(popup_.lock().get()); }

void PopupListWindow::sync(QPoint offset, const QWidget* form) {
    ui::PopupWindow* p = popup();
    if (!p || !p->shown()) {
        hide();
        return;
    }
    // Done before show(), and again on each sync, because belongTo does nothing while the form has
    // no native window.
    if (form) belongTo(*form);
    const ui::Rect r = p->rect();
    QRect g(r.left + offset.x(), r.top + offset.y(), r.width(), r.height());
    if (geometry() != g) setGeometry(g);
    if (revision_ != p->revision()) {
        revision_ = p->revision();
        update();
    }
    if (!isVisible()) show();
}

void PopupListWindow::dismiss() {
    // Keeps the model alive until this function returns, even if the action makes its owner drop
    // it.
    auto keep = popup_.lock();
    auto* p = dynamic_cast<ui::PopupWindow*>(keep.get());
    if (p && p->shown()) runUserAction([p] { p->userClickOutside(); });
}

void PopupListWindow::paintEvent(QPaintEvent*) {
    ui::PopupWindow* p = popup();
    if (!p) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto& view = p->view();
    const int border = ui::PopupWindow::BorderWidth / 2;
    const int width = p->clientWidth() - (view.scroll.visible ? ui::PopupWindow::ScrollBarWidth : 0);
    // A row is as high as the font's size and a pixel over and under it (the
    // list measures so), lower than the font's line with its gaps: the
    // characters' square stands in the middle of the row, so that no row's
    // characters run into the next row or, the last, into the border.
    const QFontMetricsF metrics(font());
    const int size = QFontInfo(font()).pixelSize();
    // With a row height of 14, a size of 12, an ascent of 14 and a descent of 4, this is 1 +
    // round(9.33) = 10 pixels below the row's top.
    const int baseline = (view.rowHeight - size) / 2 +
                         qRound(size * metrics.ascent() / std::max(1.0, metrics.ascent() + metrics.descent()));
    for (size_t i = 0; i < view.rows.size(); ++i) {
        QRect row(border, border + static_cast<int>(i) * view.rowHeight, width, view.rowHeight);
        const bool selected = static_cast<int>(i) == view.selected;
        if (selected) painter.fillRect(row, palette().highlight());
        painter.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
        QString text;
        // Two spaces go between cells, but none before the first text, so empty leading cells
        // leave no gap.
        for (const auto& cell : view.rows[i]) text += (text.isEmpty() ? "" : "  ") + qtText(cell);
        painter.save();
        painter.setClipRect(row);
        painter.drawText(QPoint(row.left() + 2, row.top() + baseline), text);
        painter.restore();
    }
    if (view.scroll.visible) {
        QRect bar(border + width, border, ui::PopupWindow::ScrollBarWidth, p->clientHeight());
        painter.fillRect(bar, palette().button());
        // The range plus one page. For a bar 100 high, min 0, max 40 and largeChange 10, the span
        // is 50 and the thumb 20; value 20 puts it 40 down, and value 40 puts it 80 down, flush
        // with the end.
        const int span = std::max(1, view.scroll.max - view.scroll.min + view.scroll.largeChange);
        const int thumb = std::max(8, bar.height() * view.scroll.largeChange / span);
        const int at = bar.top() + (bar.height() - thumb) * (view.scroll.value - view.scroll.min) /
                                       std::max(1, view.scroll.max - view.scroll.min);
        painter.fillRect(QRect(bar.left() + 2, at, bar.width() - 4, thumb), palette().dark());
    }
}

void PopupListWindow::send(uint32_t message, QMouseEvent* e, int buttons) {
    auto keep = popup_.lock();
    auto* p = dynamic_cast<ui::PopupWindow*>(keep.get());
    if (!p) return;
    const int border = ui::PopupWindow::BorderWidth / 2;
    // The model counts from inside the border, so the same half border that paintEvent adds is
    // taken off here.
    const QPoint at = e->position().toPoint() - QPoint(border, border);
    const auto& view = p->view();
    const int width = p->clientWidth() - (view.scroll.visible ? ui::PopupWindow::ScrollBarWidth : 0);
    // Only the press is turned into a scroll; moves and releases over the bar still go to
    // userMouse.
    if (view.scroll.visible && at.x() >= width && message == ui::wm::LButtonDown) {
        // A press on the scroll bar moves it there.
        const int range = view.scroll.max - view.scroll.min;
        const int value = view.scroll.min + range * at.y() / std::max(1, p->clientHeight());
        runUserAction([&] { p->userScroll(value); });
        return;
    }
    runUserAction([&] { p->userMouse(message, at.x(), at.y(), buttons); });
}

void PopupListWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) send(ui::wm::LButtonDown, e);
}
void PopupListWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) send(ui::wm::LButtonUp, e);
}
// Qt sends this in place of the second press, so the model gets LButtonDblClk there and not
// another LButtonDown.
void PopupListWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) send(ui::wm::LButtonDblClk, e);
}
void PopupListWindow::mouseMoveEvent(QMouseEvent* e) {
    send(ui::wm::MouseMove, e, (e->buttons() & Qt::LeftButton) ? 1 : 0);
}

}  // namespace uiqt
