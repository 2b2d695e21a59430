// What a clerk meets in a window by hand: a date picker that takes typed
// dates, its keys and its drop-down calendar; a disabled button drawn as
// disabled; a status bar's panels at their widths; a window that opens in
// the middle of the screen.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include "DatePickerBox.h"
#include "WindowTestSupport.h"
#include "automation/Convert.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/StatusBar.h"
#include "ui/TextBox.h"

namespace {

// Drives date pickers, buttons, a status bar and a centred form through their Qt widgets, and
// checks that the runtime's controls and the drawn widgets agree. PeriodForm supplies the
// controls, and the ByHand fixture turns them into widgets, calendar cells and pixel values. The
// modal test queues its steps with then() before show(), which returns once the cancel button has
// unloaded the form. The other tests show the form without a modal run and call repaintNow()
// before they look up a widget, because that call makes the windows and brings them up to date.
class PeriodForm : public ui::Form {
public:
    PeriodForm() : Form("PeriodForm") {
        setCaption("过滤");
        // Sizes are in twips, 15 to a pixel here: 6000 by 2400 is a client area of 400 by 160
        // pixels.
        setClientArea(6000, 2400);
        dtpBegin.move(1200, 120, 2600, 315);
        dtpBegin.setFormat(3);
        dtpBegin.setCustomFormat("yyyy-MM-dd HH:mm:ss");
        dtpBegin.setValue(automation::Variant(automation::makeDate(2024, 1, 31, 9, 30, 0)));
        dtpBegin.onChange([this] { ++changes; });
        dtpUsed.move(1200, 600, 2600, 315);
        dtpUsed.setCheckBox(true);
        txtNote.move(1200, 1080, 2600, 315);
        cmdLost.setCaption("挂失");
        cmdLost.move(1200, 1800, 1095, 360);
        // Disabled before the form is first shown, so the first drawing already has to use the
        // disabled colour.
        cmdLost.setEnabled(false);
        cmdCancel.setCaption("取消");
        cmdCancel.move(2500, 1800, 1095, 360);
        cmdCancel.onClick([this] { unload(); });
        sbar.setHeight(300);
        // One call is enough for two panels: the loop below reaches panel 2, and the status bar
        // test counts exactly two labels. Panel numbers start at 1.
        sbar.addPanel();
        for (int i = 1; i <= 2; ++i) sbar.panel(automation::Variant(i)).setText("面板" + std::to_string(i));
        // 1800 twips are 120 pixels and 4200 are 280, which together fill the 400 pixels of the
        // client width.
        sbar.panel(automation::Variant(1)).setWidth(1800);
        sbar.panel(automation::Variant(2)).setWidth(4200);
    }
    // These initializers run after the Form base is built and before the constructor's body, so
    // the body can set up controls that already exist.
    ui::DateTimePicker& dtpBegin = add<ui::DateTimePicker>("dtpBegin");
    ui::DateTimePicker& dtpUsed = add<ui::DateTimePicker>("dtpUsed");
    ui::TextBox& txtNote = add<ui::TextBox>("txtNote");
    ui::CommandButton& cmdLost = add<ui::CommandButton>("cmdLost");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::StatusBar& sbar = add<ui::StatusBar>("sbar");
    int changes = 0;
};

class ByHand : public uiqttest::WindowsTest {
protected:
    // The cast to a reference throws std::bad_cast if the control was given another kind of
    // widget, so the test fails there.
    uiqt::DatePickerBox& box(const ui::DateTimePicker& p) { return dynamic_cast<uiqt::DatePickerBox&>(widget(p)); }
    // The cell of `day` in the open calendar's month (days of the months
    // around it that the calendar shows never reach 15).
    static QPoint dayInCalendar(QTableView& days, int day) {
        // The first match by rows wins. That is right for 15, but a day such as 30 could be found
        // among the previous month's last days.
        for (int row = 0; row < days.model()->rowCount(); ++row)
            for (int col = 0; col < days.model()->columnCount(); ++col) {
                const QModelIndex i = days.model()->index(row, col);
                // The rectangle is in the viewport's coordinates, so the click has to go to
                // days.viewport() and not to the table.
                if (days.model()->data(i).toString() == QString::number(day)) return days.visualRect(i).center();
            }
        // ADD_FAILURE does not stop the test. The null point returned makes QTest click the middle
        // of the widget instead.
        ADD_FAILURE() << "the calendar shows no day " << day;
        return {};
    }
    // The darkest pixel drawn in the middle of a widget (its text, not its frame).
    static int darkestGrey(QWidget& w) {
        const QImage shot = w.grab().toImage();
        int darkest = 255;
        // The middle half each way: a button of 73 by 24 pixels is read from column 18 to 53 and
        // row 6 to 17.
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
            for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        return darkest;
    }
};

TEST_F(ByHand, ADateIsTypedSteppedAndPickedFromTheCalendarInTheWindow) {
    auto f = std::make_shared<PeriodForm>();
    // Set in the first step, since the widget does not exist until the form is shown; the later
    // steps share it by reference.
    QLineEdit* edit = nullptr;
    then([&] {
        edit = &box(f->dtpBegin).edit();
        // A click into the text chooses the field under the mouse.
        const QPoint at(edit->width() / 2, edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    });
    then([&] {
        EXPECT_TRUE(f->dtpBegin.hasFocus());
        EXPECT_EQ(edit->selectionStart(), f->dtpBegin.selStart());
        EXPECT_EQ(edit->selectedText().size(), 2);  // the day (or hour) under the mouse
        // With everything selected, the text typed in the next step replaces the whole date.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    });
    then([&] {
        EXPECT_EQ(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, "2020-01-01 00:00:00");
    });
    then([&] {
        EXPECT_EQ(f->dtpBegin.text(), "2020-01-01 00:00:00");
        EXPECT_EQ(edit->text(), QString("2020-01-01 00:00:00"));
        // Home goes to the first field, the year, so Down turns 2020 into 2019 and leaves the
        // other fields alone.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Down);
    });
    then([&] {
        EXPECT_EQ(edit->text(), QString("2019-01-01 00:00:00"));
        EXPECT_EQ(edit->selectedText(), QString("2019"));
        // The calendar's button drops the calendar down under the box.
        QTest::mouseClick(&box(f->dtpBegin).button(), Qt::LeftButton);
    });
    then([&] {
        QWidget* calendar = box(f->dtpBegin).calendarWindow();
        // A failed ASSERT leaves only this lambda; the steps queued after it are not cancelled by
        // it.
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->geometry().top(), edit->mapToGlobal(QPoint(0, edit->height())).y());
        EXPECT_EQ(window(*f).focusWidget(), edit);  // the box keeps the keys
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, dayInCalendar(*days, 15));
    });
    then([&] {
        // Picking a day changes the day alone, keeps the time and closes the calendar.
        EXPECT_EQ(f->dtpBegin.text(), "2019-01-15 00:00:00");
        EXPECT_EQ(box(f->dtpBegin).calendarWindow(), nullptr);
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    });
    then([&] {
        EXPECT_NE(box(f->dtpBegin).calendarWindow(), nullptr);
        // The keys go to the edit, which kept the focus: Right moves from 15 to 16, and Return
        // takes that day and closes the calendar.
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(f->dtpBegin.text(), "2019-01-16 00:00:00");
        EXPECT_EQ(box(f->dtpBegin).calendarWindow(), nullptr);
        QTest::mouseClick(&widget(f->cmdCancel), Qt::LeftButton);
    });
    f->show(ui::vbModal);
    // A lower bound: the typing, the step down and the two picks all change the date, and how
    // often typing reports is left open.
    EXPECT_GE(f->changes, 3);
}

TEST_F(ByHand, APickersCheckBoxClearsItsDateWhichIsThenDrawnAsNotInUse) {
    auto f = std::make_shared<PeriodForm>();
    f->show();
    windows.repaintNow();
    QCheckBox& check = box(f->dtpUsed).check();
    ASSERT_TRUE(check.isVisible());
    EXPECT_TRUE(check.isChecked());
    const QColor inUse = box(f->dtpUsed).edit().palette().color(QPalette::Text);
    then([&] { QTest::mouseClick(&check, Qt::LeftButton); });
    // No modal show() runs here, so the queued click has to be run explicitly.
    runQueued();
    EXPECT_TRUE(f->dtpUsed.value().isNull());
    EXPECT_FALSE(check.isChecked());
    EXPECT_NE(box(f->dtpUsed).edit().palette().color(QPalette::Text), inUse);
    EXPECT_EQ(box(f->dtpUsed).edit().text(), QString::fromStdString(f->dtpUsed.shownText()));
}

TEST_F(ByHand, ADisabledButtonIsDrawnWithTheDisabledTextColour) {
    auto f = std::make_shared<PeriodForm>();
    f->show();
    windows.repaintNow();
    auto& lost = static_cast<QPushButton&>(widget(f->cmdLost));
    auto& cancel = static_cast<QPushButton&>(widget(f->cmdCancel));
    ASSERT_FALSE(lost.isEnabled());
    const QColor disabled = lost.palette().color(QPalette::Disabled, QPalette::ButtonText);
    // If the two colours were equal, the pixel checks below could not tell a disabled button from
    // an enabled one.
    EXPECT_NE(disabled, lost.palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_LT(darkestGrey(cancel), 64);                         // black ink
    EXPECT_NEAR(darkestGrey(lost), qGray(disabled.rgb()), 24);  // the disabled ink, nothing darker
    // Enabled again by the form, it is drawn as the others.
    ui::app().userAction([&] { f->cmdLost.setEnabled(true); });
    windows.repaintNow();
    EXPECT_LT(darkestGrey(lost), 64);
}

TEST_F(ByHand, AStatusBarDrawsItsPanelsAtTheirWidths) {
    auto f = std::make_shared<PeriodForm>();
    f->show();
    windows.repaintNow();
    // Direct children only, so a label nested deeper would not be counted as a panel.
    const auto panels = widget(f->sbar).findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->text(), QString::fromUtf8("面板1"));
    EXPECT_EQ(panels[1]->text(), QString::fromUtf8("面板2"));
    EXPECT_EQ(panels[0]->geometry(), QRect(0, 0, 120, 20));
    // The second panel starts where the first ends, at 120 pixels.
    EXPECT_EQ(panels[1]->geometry(), QRect(120, 0, 280, 20));
    ui::app().userAction([&] { f->sbar.panel(automation::Variant(1)).setWidth(3000); });
    windows.repaintNow();
    // 3000 / 15 = 200. The labels found earlier are read again, so a redraw must move them and not
    // replace them.
    EXPECT_EQ(panels[1]->geometry().left(), 200);
}

TEST_F(ByHand, AFormThatOpensCentredOpensInTheMiddleOfTheScreen) {
    auto f = std::make_shared<PeriodForm>();
    f->setStartUpPosition(ui::vbStartUpScreen);
    f->show();
    windows.repaintNow();
    const QRect screen = window(*f).screen()->availableGeometry();
    const QPoint middle = window(*f).frameGeometry().center();
    // The distances across and down are added: 12 and 8 pixels off still pass, 12 and 9 do not.
    EXPECT_LE((middle - screen.center()).manhattanLength(), 20) << "at " << middle.x() << "," << middle.y();
    // The runtime placed it in the middle of its own screen too.
    EXPECT_GT(f->left(), 0);
}

}  // namespace
