#pragma once
// The runtime's popup windows (a popup name list under its box) as popups
// that never take the focus: the box keeps the keys, the mouse reaches the
// popup as the runtime's mouse messages, and a press outside it as the
// runtime's press outside (on which its owner closes it).
#include <memory>

#include "PopupSurface.h"
#include "ui/PopupWindow.h"

namespace uiqt {

class PopupListWindow : public PopupSurface {
public:
    explicit PopupListWindow(ui::PopupWindow& popup);
    ui::PopupWindow* popup() const;
    // Placed where the runtime put it: its screen rectangle moved by the
    // offset of the runtime's screen from Qt's (the form windows' places),
    // over `form`, the window of the form it serves.
    void sync(QPoint offset, const QWidget* form);
    void dismiss() override;
    bool takesClosingPress() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void send(uint32_t message, QMouseEvent* e, int buttons = 0);
    std::weak_ptr<automation::Object> popup_;
    int revision_ = -1;
};

}  // namespace uiqt
