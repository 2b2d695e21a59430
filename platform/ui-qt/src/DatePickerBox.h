#pragma once
// The date picker as a window: the check box at its left where the picker
// has one, the date in an edit field with the field under the cursor
// selected, and the calendar's button at its right. Keys typed in the field
// go to the picker's model (which types, steps and moves between the date's
// fields); a click into the text chooses the field there; the button opens
// the calendar (a window under the box, src/CalendarPopup.h) while the
// model says it is open.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace ui {
class DateTimePicker;
}

namespace uiqt {

class CalendarPopup;

class DatePickerBox : public QWidget {
public:
    DatePickerBox(QWidget* parent, ui::DateTimePicker& picker);
    ~DatePickerBox() override;
    // Brings the text, the selected field, the check box and the calendar
    // in line with the model.
    void sync(ui::DateTimePicker& picker);
    QLineEdit& edit() const { return *edit_; }
    QCheckBox& check() const { return *check_; }
    QToolButton& button() const { return *button_; }
    // The open calendar's window (nullptr while it is closed).
    QWidget* calendarWindow() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    // A click into the text at a character position, while the picker lives.
    std::function<void(int)> clickText_;
    QCheckBox* check_;
    QLineEdit* edit_;
    QToolButton* button_;
    QPointer<CalendarPopup> calendar_;
};

}  // namespace uiqt
