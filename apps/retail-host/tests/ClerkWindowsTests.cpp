// The host's windows as a clerk works them by hand, under Qt's offscreen
// platform on the demo shop: a report period typed into its date picker and
// picked from its drop-down calendar gives the rows of the script's "set";
// what is typed into the member-card editor (a modal window opened by a
// click) is drawn as it is typed; the member-card list's status bar, grid
// columns and editor keep the sizes their design gives them, and centred
// windows open in the middle of the screen. A display that does not answer
// ends a run with windows with a message instead of the toolkit's abort.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FormRun.h"
#include "WindowsHostTest.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/Script.h"
#include "uiqt/DrawnFormCheck.h"

namespace {

namespace fs = std::filesystem;

class ClerkWindowsInTheHost : public hosttest::WindowsHostTest {
protected:
    ClerkWindowsInTheHost() : WindowsHostTest("retail-host-clerk") {}

    // A step as the script would take it (what the test does not look at by hand).
    void script(const std::string& command) {
        then([command] { ui::ScriptInterpreter().run(command); });
    }
    std::string caption(const std::string& control) { return activeForm().control(control).captionText(); }
    // The calendar dropped down under a date picker, if one is open.
    static QWidget* openCalendar() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "uiqtCalendar" && w->isVisible()) return w;
        return nullptr;
    }
    // The middle of the window is the middle of the screen.
    void expectCentred(const std::string& form) {
        QWidget& w = *windows->windowOf(activeForm());
        EXPECT_EQ(activeForm().name(), form);
        const QPoint offCentre = w.frameGeometry().center() - w.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 20)
            << form << " opens " << offCentre.x() << "," << offCentre.y() << " off the middle of the screen";
    }
};

TEST_F(ClerkWindowsInTheHost, AReportPeriodTypedAndPickedFromTheCalendarGivesTheRowsOfTheScriptsSet) {
    std::string endTyped, shownByHand;
    then([&] { clickDrawn("DtpBDate"); });
    then([&] { QTest::keyClick(windows->windowOf(activeForm())->focusWidget(), Qt::Key_A, Qt::ControlModifier); });
    then([&] { typeKeys("2020-01-01 00:00:00"); });
    // The end: two weeks back in its calendar, dropped down by its button,
    // and the day clicked there.
    then([&] {
        auto* button = widgetNamed("DtpEDate").findChild<QToolButton*>();
        ASSERT_NE(button, nullptr) << "the end date has no calendar button";
        QTest::mouseClick(button, Qt::LeftButton);
    });
    then([&] { pressKey(Qt::Key_Up); });
    then([&] { pressKey(Qt::Key_Up); });
    then([&] {
        QWidget* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr) << "no calendar dropped down";
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
    });
    then([&] {
        EXPECT_EQ(openCalendar(), nullptr);
        EXPECT_EQ(activeForm().control("DtpBDate").valueText(), "2020-01-01 00:00:00");
        endTyped = activeForm().control("DtpEDate").valueText();
    });
    script("click VyxRptFilter OK");
    then([&] { shownByHand = caption("lblPage"); });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
    steps.clear();
    ASSERT_EQ(endTyped.size(), 19u) << endTyped;

    std::string shownByScript;
    script("set DtpBDate \"2020-01-01 00:00:00\"");
    script("set DtpEDate \"" + endTyped + "\"");
    script("click VyxRptFilter OK");
    then([&] { shownByScript = caption("lblPage"); });
    ASSERT_EQ(runInWindows("run rpt10801"), 0) << output;
    EXPECT_EQ(shownByHand, shownByScript);
    EXPECT_EQ(shownByHand.find("共 0 行"), std::string::npos) << shownByHand;
}

TEST_F(ClerkWindowsInTheHost, WhatIsTypedIntoTheCardEditorIsDrawnAsItIsTyped) {
    QImage empty;
    then([&] { QTest::mouseClick(widgetNamed("tblViewItem").findChild<QToolButton*>("iNew"), Qt::LeftButton); });
    then([&] {
        ASSERT_EQ(activeForm().name(), "frmMCEdit");
        empty = widgetNamed("InputTool", 0).grab().toImage();
        clickDrawn("InputTool", 0);
    });
    then([&] { typeKeys("8800009999"); });
    then([&] {
        QWidget& box = widgetNamed("InputTool", 0);
        EXPECT_NE(box.grab().toImage(), empty) << "the typed card number is not drawn";
        auto* edit = box.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString("8800009999"));
        pressKey(Qt::Key_Tab);
    });
    then([&] {
        // The cursor is drawn where the focus went.
        QWidget* focus = windows->windowOf(activeForm())->focusWidget();
        EXPECT_TRUE(focus && widgetNamed("InputTool", 1).isAncestorOf(focus));
        typeKeys("F0009999");
    });
    then([&] {
        EXPECT_EQ(widgetNamed("InputTool", 1).findChild<QLineEdit*>()->text(), QString("F0009999"));
        clickDrawn("cmdCancel");
    });
    then([&] {
        if (windows->dialogWindow()) clickAnswer("No");  // the new card is not saved
    });
    EXPECT_EQ(runInWindows("run 20100102"), 0) << output;
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
}

// The sizes, places and texts that the design gives the member-card
// windows and the report filter, each as the clerk sees it.
TEST_F(ClerkWindowsInTheHost, TheCardWindowsAndFiltersKeepTheirDesignedPlacesAndSizes) {
    then([&] {
        // The status bar's panels: 30, 30, 20 and 20 % of its width.
        QWidget& bar = widgetNamed("SBar");
        const auto panels = bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(panels.size(), 4);
        const int shares[] = {30, 30, 20, 20};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(panels[i]->width(), bar.width() * shares[i] / 100, 1) << "panel " << i + 1;
        EXPECT_EQ(panels[1]->text(), QString::fromUtf8(" F5-基本信息；F6-附加信息 "));
        // The card numbers and dates fit the columns made for them.
        EXPECT_EQ(
            uiqt::cutCells(*windows, activeForm().control("Ldg"),
                           {QString::fromUtf8("卡号"), QString::fromUtf8("卡面卡号"), QString::fromUtf8("起始日期")}),
            std::vector<std::string>{});
    });
    script("pick Ldg 2");
    script("click tblViewItem iEdit");
    then([&] {
        expectCentred("frmMCEdit");
        EXPECT_EQ(windows->windowOf(activeForm())->size(), QSize(7335 / 15, 5880 / 15));
        // The card type's name whole in its box, beside the lookup button.
        auto* edit = widgetNamed("InputTool", 2).findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_FALSE(edit->text().isEmpty());
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.rect = edit->rect();
        frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
        const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
        // Less the edit's own margin of 2 pixels each side.
        const int room = text.width() - edit->textMargins().left() - edit->textMargins().right() - 4;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room) << edit->text().toStdString();
    });
    EXPECT_EQ(runInWindows("run 20100102"), 0) << output;
    steps.clear();

    then([&] { expectCentred("frmFilter10901"); });
    EXPECT_EQ(runInWindows("run rpt10901"), 0) << output;
}

TEST_F(ClerkWindowsInTheHost, ADisplayThatDoesNotAnswerEndsTheRunWithAMessageNotAnAbort) {
    // A display no server listens on.
    int number = 99;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    runUnder = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + display;
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("显示器 " + display + " 没有应答，不能打开窗口")) << output;
    runUnder.clear();

    // Where windows are only the default, the forms stay in the terminal and the clerk is told.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string keptPlatform = platform ? platform : "";
    const char* before = std::getenv("DISPLAY");
    const std::string keptDisplay = before ? before : "";
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("DISPLAY", display.c_str(), 1);
    std::ostringstream told;
    retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Chosen, true, told);
    EXPECT_FALSE(retailhost::FormRun::windowsChosen());
    EXPECT_EQ(told.str(), "retail-host: 显示器 " + display + " 没有应答，窗体在终端里操作。\n");
    if (before) ::setenv("DISPLAY", keptDisplay.c_str(), 1);
    else ::unsetenv("DISPLAY");
    if (platform) ::setenv("QT_QPA_PLATFORM", keptPlatform.c_str(), 1);
    retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Terminal, false);
}

// A login without the right to a screen opened as windows sees the refusal
// as a message box naming the rights object, and no window opens behind it.
TEST_F(ClerkWindowsInTheHost, AScreenWithoutItsRightOpensNoWindow) {
    exec("delete from t_Group where FGroupID = 1 and FUserID = 1001");  // the demo login, no longer an administrator
    std::string told;
    bool formShown = true;
    then([&] {
        QWidget* box = windows->dialogWindow();
        ASSERT_NE(box, nullptr) << "no message box";
        for (const QLabel* label : box->findChildren<QLabel*>()) told += label->text().toStdString();
        formShown = false;
        for (const auto& f : ui::app().forms()) formShown = formShown || (f->isLoaded() && f->visible());
        clickAnswer("OK");
    });
    EXPECT_EQ(runInWindows("run approval"), 4) << output;
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(told.find("权限对象 3820/10"), std::string::npos) << told;
    EXPECT_FALSE(formShown);
}

}  // namespace
