/*
 * Shows a date picker model as three child widgets plus a calendar popup. User input goes one way,
 * from clicks through onControl callbacks, and from the edit field through the shared input
 * filter, into the model. State comes back through sync(), which compares each widget with the
 * model and touches just what differs. The popup is created the first time it is needed and then
 * hidden and reused.
 */
#include "DatePickerBox.h"

#include <QMouseEvent>

#include "CalendarPopup.h"
#include "QtLook.h"
#include "UserInput.h"
#include "WidgetGraveyard.h"
#include "ui/DateTimePicker.h"

namespace uiqt {

DatePickerBox::DatePickerBox(QWidget* parent, ui::DateTimePicker& picker)
    : QWidget(parent),
      clickText_(onControl(picker, [](ui::DateTimePicker& p, int at) { p.userClickText(at); })),
      check_(new QCheckBox(this)),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    edit_->setFrame(true);
    edit_->setContextMenuPolicy(Qt::NoContextMenu);  // edits go through the model's keys
    edit_->setFocusPolicy(Qt::ClickFocus);
    // Focus given to the box lands in the edit field; the check box and button refuse focus, so
    // clicking them leaves it there.
    setFocusProxy(edit_);
    check_->setFocusPolicy(Qt::NoFocus);
    check_->hide();
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    UserInputFilter::instance().attach(*edit_, picker, ClickRoute::Focus);
    // Installed after the input filter, so it sees a click first: the
    // field under the mouse becomes the one typed into.
    edit_->installEventFilter(this);
    QObject::connect(button_, &QToolButton::clicked,
                     onControl(picker, [](ui::DateTimePicker& p, bool) { p.userDropDown(); }));
    QObject::connect(check_, &QCheckBox::clicked,
                     onControl(picker, [](ui::DateTimePicker& p, bool) { p.userToggleCheck(); }));
}

// The popup is constructed without this box as its parent, so it is handed over here explicitly.
DatePickerBox::~DatePickerBox() { buryWidget(calendar_.data()); }

QWidget* DatePickerBox::calendarWindow() const {
    return calendar_ && calendar_->isVisible() ? calendar_.data() : nullptr;
}

// Qt runs the filter installed last first, so returning true keeps an event from both the input
// filter and the line edit.
bool DatePickerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton) return false;  // the input filter's: the menu, or nothing
        clickText_(edit_->cursorPositionAt(mouse.position().toPoint()));
        return true;
    }
    // Swallowed so that the line edit cannot start a drag selection of its own over the model's
    // field.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) return true;
    return false;
}

void DatePickerBox::sync(ui::DateTimePicker& picker) {
    // isVisibleTo() ignores whether the box itself is on screen, so the comparison also holds
    // while a parent is hidden.
    if (check_->isVisibleTo(this) != picker.checkBox()) {
        check_->setVisible(picker.checkBox());
        // Showing or hiding the check box does not resize this widget, so resizeEvent() would not
        // lay it out again.
        arrange();
    }
    // setChecked() does not emit clicked, so this does not toggle the model back.
    if (check_->isChecked() != picker.checked()) check_->setChecked(picker.checked());
    const QString text = qtText(picker.shownText());
    // setText() drops the selection, so this must come before the selection is restored below.
    if (edit_->text() != text) edit_->setText(text);
    // A cleared box shows its last date as not in use.
    QPalette p = edit_->palette();
    const QColor ink = picker.checked() ? palette().color(QPalette::Active, QPalette::Text)
                                        : palette().color(QPalette::Disabled, QPalette::Text);
    if (p.color(QPalette::Text) != ink) {
        p.setColor(QPalette::Active, QPalette::Text, ink);
        p.setColor(QPalette::Inactive, QPalette::Text, ink);
        edit_->setPalette(p);
    }
    if (picker.hasFocus()) {
        if (edit_->selectionStart() != picker.selStart() || edit_->selectedText().size() != picker.selLength())
            edit_->setSelection(picker.selStart(), picker.selLength());
    } else if (edit_->hasSelectedText()) {
        edit_->deselect();
    }
    if (picker.droppedDown() && isVisible()) {
        if (!calendar_) calendar_ = new CalendarPopup(picker);
        calendar_->showUnder(*this, picker);
    } else if (calendar_ && calendar_->isVisible()) {
        calendar_->hide();
    }
}

void DatePickerBox::resizeEvent(QResizeEvent*) { arrange(); }

void DatePickerBox::hideEvent(QHideEvent*) {
    if (calendar_) calendar_->hide();
}

// At 100 by 20 with a check box, the edit gets x 20 to 80 and the button the last 20. At width 30
// the button shrinks to 10 and the edit to 0.
void DatePickerBox::arrange() {
    const int h = height();
    const int checkWidth = check_->isVisibleTo(this) ? std::min(h, width()) : 0;
    const int buttonWidth = std::min(h, width() - checkWidth);
    check_->setGeometry(2, 0, std::max(0, checkWidth - 2), h);
    edit_->setGeometry(checkWidth, 0, std::max(0, width() - checkWidth - buttonWidth), h);
    button_->setGeometry(width() - buttonWidth, 0, buttonWidth, h);
}

}  // namespace uiqt
