#pragma once
// A date picker's drop-down calendar: a popup under its box (the box keeps
// the keys, which move the calendar's day in the model); a day clicked is
// the picker's userPickDay, a press outside closes it as the calendar's
// button does, and goes no further.
#include <QCalendarWidget>

#include <functional>

#include "PopupSurface.h"

namespace ui {
class DateTimePicker;
}

namespace uiqt {

class CalendarPopup : public PopupSurface {
public:
    explicit CalendarPopup(ui::DateTimePicker& picker);
    // Shows the model's day below `box` (in screen coordinates).
    void showUnder(const QWidget& box, const ui::DateTimePicker& picker);
    QCalendarWidget& calendar() const { return *calendar_; }
    void dismiss() override;
    bool takesClosingPress() const override { return true; }

private:
    QCalendarWidget* calendar_;
    QDate modelDay_;
    std::function<void()> closeUp_;
};

}  // namespace uiqt
