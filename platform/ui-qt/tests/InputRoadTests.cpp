// Input in a window takes the script's road: the same clicks, keys and typed
// text (an input method's Chinese included) raise the same events in the
// same order as the script of those actions, and the widgets show what the
// model then holds.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QWheelEvent>

#include "WindowTestForms.h"
#include "WindowTestSupport.h"

namespace {

using uiqttest::LoggedForm;

class InputRoad : public uiqttest::WindowsTest {
protected:
    void typeThroughInputMethod(QWidget& w, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(&w, &e);
    }
};

// The same actions as a script, run on a form of its own.
std::vector<std::string> scriptedLog(const char* script) {
    ui::Session s(script);
    auto f = std::make_shared<LoggedForm>();
    f->show(ui::vbModal);
    return f->log;
}

TEST_F(InputRoad, ClicksKeysAndTypedTextRaiseWhatTheScriptRaises) {
    const auto expected = scriptedLog(R"(
        focus txtName
        type Ab!c
        key {BS}
        type 中文
        key {TAB}
        type 42
        click chkVip
        key {ENTER}
    )");
    ui::app().setDriver(&windows);  // the script's session took it

    auto f = std::make_shared<LoggedForm>();
    then([&] { QTest::mouseClick(&widget(f->txtName), Qt::LeftButton); });
    then([&] { QTest::keyClicks(&widget(f->txtName), "Ab!c"); });
    then([&] { QTest::keyClick(&widget(f->txtName), Qt::Key_Backspace); });
    then([&] { typeThroughInputMethod(widget(f->txtName), QString::fromUtf8("中文")); });
    then([&] {
        // What the window shows is the model's: the refused "!" is not there.
        EXPECT_EQ(static_cast<QLineEdit&>(widget(f->txtName)).text(), QString::fromUtf8("Ab中文"));
        EXPECT_EQ(static_cast<QLineEdit&>(widget(f->txtName)).cursorPosition(), 4);
        QTest::keyClick(&widget(f->txtName), Qt::Key_Tab);
    });
    then([&] {
        EXPECT_EQ(window(*f).focusWidget(), &widget(f->txtCode));  // the model moved the focus; the window follows
        QTest::keyClicks(&widget(f->txtCode), "42");
    });
    then([&] { QTest::mouseClick(&widget(f->chkVip), Qt::LeftButton); });
    then([&] { QTest::keyClick(&widget(f->chkVip), Qt::Key_Return); });
    f->show(ui::vbModal);

    EXPECT_EQ(f->log, expected);
    EXPECT_EQ(f->log.back(), "save Ab中文/42");
}

TEST_F(InputRoad, AClickElsewhereIsRefusedWhereValidateRefusesTheMove) {
    auto f = std::make_shared<LoggedForm>();
    then([&] { QTest::mouseClick(&widget(f->txtCode), Qt::LeftButton); });
    then([&] {
        EXPECT_EQ(window(*f).focusWidget(), &widget(f->txtName));
        QTest::mouseClick(&widget(f->cmdSave), Qt::LeftButton);  // Validate refuses: no save
    });
    then([&] { QTest::keyClicks(&widget(f->txtName), "Li"); });
    then([&] { QTest::mouseClick(&widget(f->cmdSave), Qt::LeftButton); });
    f->txtName.setFocus();
    f->show(ui::vbModal);
    EXPECT_EQ(f->log, (std::vector<std::string>{"validate refused", "validate refused", "press 76", "name L",
                                                "press 105", "name Li", "validate ok", "save Li/"}));
}

// No text reaches a box past its form: not the X selection a middle click
// would paste, not a text dropped on it, not a wheel turned over it.
TEST_F(InputRoad, NoTextReachesABoxByTheMiddleButtonADropOrTheWheel) {
    auto f = std::make_shared<LoggedForm>();
    QGuiApplication::clipboard()->setText("dropped", QClipboard::Selection);
    then([&] {
        QTest::mouseClick(&widget(f->txtName), Qt::MiddleButton);
        auto* data = new QMimeData;
        data->setText("dropped");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget(f->txtName), &enter);
        EXPECT_FALSE(enter.isAccepted()) << "the box took a drag";
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget(f->txtName), &drop);
        EXPECT_FALSE(drop.isAccepted()) << "the box took a drop";
        delete data;
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget(f->txtName), &wheel);
    });
    then([&] {
        EXPECT_EQ(f->txtName.text(), "");
        EXPECT_EQ(static_cast<QLineEdit&>(widget(f->txtName)).text(), "") << "the window shows a text the form lacks";
        f->unload();
    });
    f->show(ui::vbModal);
    EXPECT_EQ(f->log, std::vector<std::string>{});
}

TEST_F(InputRoad, TheCloseBoxAsksTheFormAndKeepsItWhenRefused) {
    auto f = std::make_shared<LoggedForm>();
    int asked = 0;
    f->onQueryUnload([&](bool& cancel, int mode) {
        EXPECT_EQ(mode, ui::vbFormControlMenu);
        cancel = ++asked == 1;
    });
    then([&] { window(*f).close(); });
    then([&] {
        EXPECT_TRUE(window(*f).isVisible());
        window(*f).close();
    });
    f->show(ui::vbModal);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(f->isLoaded());
}

}  // namespace
