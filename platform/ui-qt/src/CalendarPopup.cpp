#include "CalendarPopup.h"

#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

#include "UserInput.h"
#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/DateTimePicker.h"

namespace uiqt {

namespace {

QDate qtDate(automation::Date d) {
    const automation::DateParts p = automation::splitDate(d);
    return QDate(p.year, p.month, p.day);
}

}  // namespace

CalendarPopup::CalendarPopup(ui::DateTimePicker& picker)
    : calendar_(new QCalendarWidget(this)), closeUp_(onControl(picker, [](ui::DateTimePicker& p) {
          if (p.droppedDown()) p.userDropDown();
      })) {
    setObjectName("uiqtCalendar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    // The box keeps the keyboard: nothing in the calendar takes the focus.
    calendar_->setFocusPolicy(Qt::NoFocus);
    for (auto* child : calendar_->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    // The calendar's year box turns its page only when it finishes editing,
    // which a box without the focus never does: a day clicked after its
    // arrows would be of the year it showed before. The page follows each
    // step of the box instead.
    if (auto* year = calendar_->findChild<QSpinBox*>("qt_calendar_yearedit"))
        QObject::connect(year, &QSpinBox::valueChanged,
                         [this](int y) { calendar_->setCurrentPage(y, calendar_->monthShown()); });
    QObject::connect(calendar_, &QCalendarWidget::clicked, onControl(picker, [](ui::DateTimePicker& p, QDate day) {
                         p.userPickDay(day.year(), day.month(), day.day());
                     }));
    // A page turned (the arrows, the month menu, the year) takes the lit
    // day along to the same day of the month shown, as the keys do: Enter
    // takes the day the calendar shows lit.
    QObject::connect(calendar_, &QCalendarWidget::currentPageChanged,
                     onControl(picker, [](ui::DateTimePicker& p, int year, int month) {
                         if (p.droppedDown()) p.userTurnCalendarPage(year, month);
                     }));
}

void CalendarPopup::dismiss() { closeUp_(); }

void CalendarPopup::showUnder(const QWidget& box, const ui::DateTimePicker& picker) {
    const QLocale locale = ui::app().language() == "en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                        : QLocale(QLocale::Chinese, QLocale::China);
    if (calendar_->locale() != locale) calendar_->setLocale(locale);
    calendar_->setDateRange(qtDate(picker.minDate().toDate()), qtDate(picker.maxDate().toDate()));
    // The model's day, and its month, once it moves: the calendar's own
    // arrows page through the months in between.
    const QDate day = qtDate(picker.calendarDay());
    if (day != modelDay_) {
        modelDay_ = day;
        calendar_->setSelectedDate(day);
        calendar_->setCurrentPage(day.year(), day.month());
    }
    belongTo(box);
    const QSize size = sizeHint();
    const QRect place(box.mapToGlobal(QPoint(0, box.height())), size);
    if (geometry() != place) setGeometry(place);
    if (!isVisible()) show();
}

}  // namespace uiqt
