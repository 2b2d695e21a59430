#pragma once
// The application's watch on presses while a popup is shown: a press (or
// double-click) outside every shown popup (and the windows its widgets
// open, as a calendar's month menu) closes them through their models;
// where one of them takes the closing press (PopupSurface), the press is
// taken here with the moves and the release that follow it, so nothing
// beneath sees the click. A double-click whose first click went to another
// window (a calendar that closed on it) is taken the same way: it is no
// double-click of what lies beneath.
#include <QObject>
#include <QPointer>
#include <QWindow>

namespace uiqt {

class OutsidePressFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool taking_ = false;  // a press was taken: its moves and release go nowhere
    QPointer<QWindow> pressedIn_;
};

}  // namespace uiqt
