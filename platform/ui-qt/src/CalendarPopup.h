#pragma once
// A date picker's drop-down calendar: a frameless window under its box that
// never takes the focus (the box keeps the keys, which move the calendar's
// day in the model); a day clicked is the picker's userPickDay.
#include <QCalendarWidget>
#include <QWidget>

#include <memory>

namespace ui {
class DateTimePicker;
}

namespace uiqt {

class CalendarPopup : public QWidget {
public:
    explicit CalendarPopup(ui::DateTimePicker& picker);
    // Shows the model's day below `box` (in screen coordinates).
    void showUnder(const QWidget& box, const ui::DateTimePicker& picker);
    QCalendarWidget& calendar() const { return *calendar_; }

private:
    QCalendarWidget* calendar_;
    QDate modelDay_;
};

}  // namespace uiqt
