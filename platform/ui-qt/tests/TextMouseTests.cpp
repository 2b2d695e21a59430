// The mouse in a box's text in the window: a click puts the caret at the
// character it lands on, a drag and a Shift+click select, and what is typed
// next goes there; the model holds the caret and the selection and the
// window draws them back, in every kind of box a person types into.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "WindowTestSupport.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/IntText3D.h"
#include "ui/TextBox.h"

namespace {

class BoxesForm : public ui::Form {
public:
    BoxesForm() : Form("BoxesForm") {
        setClientArea(6000, 3000);
        txt.move(120, 120, 2400, 315);
        ipt.move(120, 600, 2400, 315);
        num.move(120, 1080, 2400, 315);
        cbo.move(120, 1560, 2400, 315);
        other.move(3000, 120, 2400, 315);
        txt.setText("12345");
        ipt.setText("12345");
        num.setValue(12345);
        cbo.setText("12345");
    }
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::InputTool& ipt = add<ui::InputTool>("ipt");
    ui::IntText3D& num = add<ui::IntText3D>("num");
    ui::ComboBox& cbo = add<ui::ComboBox>("cbo");
    ui::TextBox& other = add<ui::TextBox>("other");
};

class TextMouse : public uiqttest::WindowsTest {
protected:
    QLineEdit& field(const ui::Control& c) {
        QWidget& w = widget(c);
        if (auto* line = dynamic_cast<QLineEdit*>(&w)) return *line;
        if (auto* combo = dynamic_cast<QComboBox*>(&w)) return *combo->lineEdit();
        return *w.findChild<QLineEdit*>();
    }
    // Where a click puts the caret before character `at` (right of the text past its end).
    static QPoint before(QLineEdit& line, int at) {
        const int y = line.height() / 2;
        int first = -1, last = -1;
        for (int x = 0; x < line.width(); ++x)
            if (line.cursorPositionAt(QPoint(x, y)) == at) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_GE(first, 0) << "no place goes before character " << at;
        return QPoint((first + last) / 2, y);
    }
    void type(ui::Form& f, const char* keys) { QTest::keyClicks(window(f).focusWidget(), keys); }
    // Pressed at one place, moved with the button down and released at another.
    static void drag(QLineEdit& line, QPoint from, QPoint to) {
        QTest::mousePress(&line, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), line.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&line, &move);
        QTest::mouseRelease(&line, Qt::LeftButton, {}, to);
    }
};

TEST_F(TextMouse, AClickADragAndAShiftClickPutWhatIsTypedWhereThePersonChose) {
    for (const char* name : {"txt", "ipt", "num", "cbo"}) {
        SCOPED_TRACE(name);
        auto f = std::make_shared<BoxesForm>();
        const ui::Control& box = f->control(name);
        auto text = [&] { return field(box).text().toStdString(); };
        then([&] { QTest::mouseClick(&field(box), Qt::LeftButton, {}, before(field(box), 2)); });
        then([&] {
            EXPECT_TRUE(box.hasFocus());
            type(*f, "9");
        });
        then([&] {
            EXPECT_EQ(text(), "129345");
            // Dragged from before the 4 back to after the 1.
            QLineEdit& line = field(box);
            drag(line, before(line, 4), before(line, 1));
        });
        then([&] {
            EXPECT_EQ(field(box).selectedText(), QString("293"));  // the model's selection, drawn
            EXPECT_EQ(field(box).cursorPosition(), 1);
            type(*f, "0");
        });
        then([&] {
            EXPECT_EQ(text(), "1045");
            QTest::mouseClick(&field(box), Qt::LeftButton, {}, before(field(box), 1));
        });
        then([&] {
            QLineEdit& line = field(box);
            QTest::mouseClick(&line, Qt::LeftButton, Qt::ShiftModifier, QPoint(line.width() - 4, line.height() / 2));
        });
        then([&] { type(*f, "7"); });
        then([&] {
            EXPECT_EQ(text(), "17");
            window(*f).close();
        });
        f->show(ui::vbModal);
    }
}

// A character beyond the first 65536 (an emoji) is one character in the
// model and two units in the window: a click after it, the caret drawn after
// what is typed there, and a selection over it all land on whole characters.
TEST_F(TextMouse, ACharacterOfTwoUnitsInTheWindowIsOneForTheCaretAndTheSelection) {
    auto f = std::make_shared<BoxesForm>();
    f->txt.setText("a\U0001F600b");
    then([&] { QTest::mouseClick(&field(f->txt), Qt::LeftButton, {}, before(field(f->txt), 3)); });  // before the b
    then([&] { type(*f, "X"); });
    then([&] {
        EXPECT_EQ(f->txt.text(), "a\U0001F600Xb");
        EXPECT_EQ(field(f->txt).cursorPosition(), 4) << "the caret is drawn after the X";
        drag(field(f->txt), before(field(f->txt), 1), before(field(f->txt), 3));
    });
    then([&] {
        EXPECT_EQ(field(f->txt).selectedText(), QString::fromUcs4(U"\U0001F600", 1));
        EXPECT_EQ(field(f->txt).cursorPosition(), 3);
        type(*f, "Y");
    });
    then([&] {
        EXPECT_EQ(f->txt.text(), "aYXb");
        window(*f).close();
    });
    f->show(ui::vbModal);
}

// A several-line box holds a line break as CR LF, its window as one
// character: a click on the second line puts what is typed there, and the
// caret is drawn where the typing went.
TEST_F(TextMouse, ASeveralLineBoxDrawsTheCaretWhereTheTypingWentAfterALineBreak) {
    auto f = std::make_shared<BoxesForm>();
    f->txt.setMultiLine(true);
    f->txt.move(120, 120, 2400, 900);
    f->txt.setText("ab\r\ncd");
    auto edit = [&]() -> QPlainTextEdit& { return static_cast<QPlainTextEdit&>(widget(f->txt)); };
    then([&] {
        QPlainTextEdit& e = edit();
        QTextCursor beforeD(e.document());
        beforeD.setPosition(4);  // "ab\nc|d"
        QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, e.cursorRect(beforeD).center());
    });
    then([&] { type(*f, "X"); });
    then([&] {
        EXPECT_EQ(f->txt.text(), "ab\r\ncXd");
        EXPECT_EQ(edit().textCursor().position(), 5) << "the caret is drawn after the X";
        EXPECT_FALSE(edit().textCursor().hasSelection());
        window(*f).close();
    });
    f->show(ui::vbModal);
}

}  // namespace
