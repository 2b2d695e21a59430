// Dialogs opened by form code appear as windows over the form and give the
// form the answer clicked: a message box with the runtime's buttons and
// icon, an input box, a picker of several rows; a modal form opened from a
// form takes the input until it closes.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "WindowTestSupport.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

namespace {

// Opens message, input, picker and file dialogs from a form's buttons, answers them through their
// windows and checks what the form code gets back. Each handler of AskingForm waits in its dialog
// call and adds to answers only after it returns, so the list follows the order in which the
// dialogs were answered. The tests queue their steps before show(ui::vbModal): one step opens a
// dialog, later ones inspect and answer it, and a last click on cmdClose unloads the form so that
// show() can return. The DialogWindows fixture finds the widgets of the newest dialog not yet
// answered.
class AskingForm : public ui::Form {
public:
    AskingForm() : Form("AskingForm") {
        setCaption("询问");
        move(0, 0, 5000, 2500);
        cmdAsk.move(120, 120, 1200, 375);
        cmdName.move(1400, 120, 1200, 375);
        cmdPick.move(2700, 120, 1200, 375);
        cmdClose.move(120, 700, 1200, 375);
        // The button's number is kept as text, so that it fits in one list with the texts of the
        // other dialogs.
        cmdAsk.onClick(
            [this] { answers.push_back(std::to_string(ui::MsgBox("保存修改吗？", ui::vbYesNo + ui::vbQuestion))); });
        // The third argument is the text the box opens with; cancelling gives an empty text, which
        // is recorded too.
        cmdName.onClick([this] { answers.push_back(ui::InputBox("会员姓名:", "输入", "张三")); });
        cmdPick.onClick([this] {
            ui::DialogRequest r;
            r.kind = ui::DialogKind::Picker;
            r.title = "选择卡类型";
            r.choices = {"储值卡", "积分卡", "折扣卡"};
            r.multiSelect = true;
            auto a = ui::ShowDialog(r);
            std::string picks;
            // Row numbers count from 0 and are joined without a separator, so rows 0 and 2 give
            // "02". This is readable only while there are at most ten rows.
            for (int p : a.picks) picks += std::to_string(p);
            answers.push_back(picks + " " + a.text);
        });
        cmdFile.move(2700, 700, 1200, 375);
        // A cancelled file dialog also adds an entry, an empty text.
        cmdFile.onClick([this] { answers.push_back(ui::ShowOpenFile("导入", "Excel (*.xls)|*.xls")); });
        cmdClose.onClick([this] { unload(); });
    }
    ui::CommandButton& cmdAsk = add<ui::CommandButton>("cmdAsk");
    ui::CommandButton& cmdName = add<ui::CommandButton>("cmdName");
    ui::CommandButton& cmdPick = add<ui::CommandButton>("cmdPick");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");
    ui::CommandButton& cmdFile = add<ui::CommandButton>("cmdFile");
    std::vector<std::string> answers;
};

class DialogWindows : public uiqttest::WindowsTest {
protected:
    // Asks anew at each call, because every dialog has its own window. Throwing names the cause
    // when a step runs with no dialog open, where a null pointer would crash.
    QWidget& dialog() {
        QWidget* d = windows.dialogWindow();
        if (!d) throw std::runtime_error("no dialog window is open");
        return *d;
    }
    // Finds a descendant by its Qt object name, and the type must match as well:
    // in<QPushButton>("No") does not find a label named "No".
    template <class T>
    T& in(const char* name) {
        auto* w = dialog().findChild<T*>(name);
        if (!w) throw std::runtime_error(std::string("the dialog has no ") + name);
        return *w;
    }
};

TEST_F(DialogWindows, MessageInputAndPickerBoxesReturnTheAnswerClicked) {
    auto f = std::make_shared<AskingForm>();
    then([&] { QTest::mouseClick(&widget(f->cmdAsk), Qt::LeftButton); });
    then([&] {
        EXPECT_EQ(in<QLabel>("text").text(), QString::fromUtf8("保存修改吗？"));
        EXPECT_FALSE(in<QLabel>("icon").pixmap().isNull());
        EXPECT_EQ(in<QPushButton>("Yes").text(), QString::fromUtf8("是(&Y)"));
        // The form named no default button, so the first one, Yes, is it.
        EXPECT_TRUE(in<QPushButton>("Yes").isDefault());
        QTest::keyClick(&dialog(), Qt::Key_Escape);  // a Yes/No box must be answered
    });
    // This also shows that Escape left the box open: had it closed, in() would throw here.
    then([&] { QTest::mouseClick(&in<QPushButton>("No"), Qt::LeftButton); });
    then([&] { QTest::mouseClick(&widget(f->cmdName), Qt::LeftButton); });
    then([&] {
        auto& input = in<QLineEdit>("input");
        EXPECT_EQ(input.text(), QString::fromUtf8("张三"));
        // The box opens with a name in it, which would otherwise stay in the answer.
        input.clear();
        QTest::keyClicks(&input, "Wang");
        QTest::mouseClick(&in<QPushButton>("OK"), Qt::LeftButton);
    });
    then([&] { QTest::mouseClick(&widget(f->cmdPick), Qt::LeftButton); });
    then([&] {
        auto& list = in<QListWidget>("choices");
        // Checked before the rows are used, since item() gives null past the end of the list.
        ASSERT_EQ(list.count(), 3);
        list.item(0)->setSelected(true);
        list.item(2)->setSelected(true);
        QTest::mouseClick(&in<QPushButton>("OK"), Qt::LeftButton);
    });
    then([&] { QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton); });
    f->show(ui::vbModal);

    // No from the message box, the typed name, then the picker's entry: rows 0 and 2 as "02", a
    // space and the text of the first chosen row.
    EXPECT_EQ(f->answers, (std::vector<std::string>{std::to_string(ui::vbNo), "Wang", "02 储值卡"}));
    ASSERT_EQ(ui::app().dialogLog().size(), 3u);  // the runtime's record of each, as under a script
    EXPECT_EQ(ui::app().dialogLog()[0].answer.button, ui::vbNo);
}

// A message box takes a button's letter typed alone (是(&Y): "y"); an input
// box takes the letters as text.
TEST_F(DialogWindows, AMessageBoxAnswersTheLettersOfItsButtonsTypedAlone) {
    auto f = std::make_shared<AskingForm>();
    then([&] { QTest::mouseClick(&widget(f->cmdAsk), Qt::LeftButton); });
    // The key goes to the Yes button without Alt, yet the answer must be No: the letter decides,
    // not the button that receives it.
    then([&] { QTest::keyClick(&in<QPushButton>("Yes"), Qt::Key_N); });
    then([&] { QTest::mouseClick(&widget(f->cmdAsk), Qt::LeftButton); });
    then([&] { QTest::keyClick(&in<QPushButton>("Yes"), Qt::Key_Y); });
    then([&] { QTest::mouseClick(&widget(f->cmdName), Qt::LeftButton); });
    // The same two letters that answered the message boxes must arrive here as plain text.
    then([&] { QTest::keyClicks(&in<QLineEdit>("input"), "ny"); });
    then([&] { QTest::keyClick(&in<QLineEdit>("input"), Qt::Key_Return); });
    then([&] { QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton); });
    f->show(ui::vbModal);
    EXPECT_EQ(f->answers, (std::vector<std::string>{std::to_string(ui::vbNo), std::to_string(ui::vbYes), "ny"}));
}

TEST_F(DialogWindows, ACancelledInputBoxGivesAnEmptyText) {
    auto f = std::make_shared<AskingForm>();
    then([&] { QTest::mouseClick(&widget(f->cmdName), Qt::LeftButton); });
    then([&] { QTest::keyClick(&dialog(), Qt::Key_Escape); });
    then([&] { QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton); });
    f->show(ui::vbModal);
    // One empty entry, not an empty list: the handler went on after the cancel and recorded its
    // result.
    EXPECT_EQ(f->answers, std::vector<std::string>{""});
}

TEST_F(DialogWindows, AModalFormOverAFormTakesTheInputUntilItCloses) {
    auto owner = std::make_shared<AskingForm>();
    auto inner = std::make_shared<AskingForm>();
    // This handler is added to the one from the constructor, which still runs first, so the
    // message box has to be answered before the inner form opens.
    owner->cmdAsk.onClick([&] { inner->show(ui::vbModal); });
    then([&] { QTest::mouseClick(&widget(owner->cmdAsk), Qt::LeftButton); });
    then([&] { QTest::mouseClick(&in<QPushButton>("No"), Qt::LeftButton); });  // the owner's own box comes first
    then([&] {
        EXPECT_TRUE(window(*inner).isVisible());
        // Application modal, so Qt keeps input from the owner's window while the inner form is
        // open.
        EXPECT_EQ(window(*inner).windowModality(), Qt::ApplicationModal);
        QTest::mouseClick(&widget(inner->cmdClose), Qt::LeftButton);
    });
    then([&] {
        // Unloading drops the form's window from the front end's map, so the lookup gives null
        // although the form object still lives.
        EXPECT_EQ(windows.windowOf(*inner), nullptr);  // unloaded: its window went
        QTest::mouseClick(&widget(owner->cmdClose), Qt::LeftButton);
    });
    owner->show(ui::vbModal);
    // The shared pointer keeps the form object alive after its unloading, so it can still be
    // asked.
    EXPECT_FALSE(inner->isLoaded());
}

TEST_F(DialogWindows, DialogsCaptionTheirOwnButtonsInTheLanguageTheHostSet) {
    struct Case {
        const char* language;
        const char* yes;
        const char* no;
        const char* ok;
        const char* cancel;
        const char* open;
        const char* fileName;
        const char* nameColumn;  // Qt's own text, from Qt's translations
    };
    const Case cases[] = {
        {"chs", "是(&Y)", "否(&N)", "确定", "取消", "打开(&O)", "文件名:", "名称"},
        {"en", "&Yes", "&No", "OK", "Cancel", "&Open", "File name:", "Name"},
    };
    // The queued lambdas hold c and f by reference. That works because show() runs them within the
    // same pass of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before any dialog opens, because the front end loads Qt's translations for the
        // current language as each dialog opens.
        ui::app().setLanguage(c.language);
        auto f = std::make_shared<AskingForm>();
        then([&] { QTest::mouseClick(&widget(f->cmdAsk), Qt::LeftButton); });
        then([&] {
            EXPECT_EQ(in<QPushButton>("Yes").text(), QString::fromUtf8(c.yes));
            EXPECT_EQ(in<QPushButton>("No").text(), QString::fromUtf8(c.no));
            QTest::mouseClick(&in<QPushButton>("Yes"), Qt::LeftButton);
        });
        then([&] { QTest::mouseClick(&widget(f->cmdName), Qt::LeftButton); });
        then([&] {
            EXPECT_EQ(in<QPushButton>("OK").text(), QString::fromUtf8(c.ok));
            EXPECT_EQ(in<QPushButton>("Cancel").text(), QString::fromUtf8(c.cancel));
            QTest::mouseClick(&in<QPushButton>("Cancel"), Qt::LeftButton);
        });
        then([&] { QTest::mouseClick(&widget(f->cmdFile), Qt::LeftButton); });
        then([&] {
            // The file dialog is a child inside the dialog window, so it is searched for by type
            // and its labels are read from Qt's own object.
            auto* files = dialog().findChild<QFileDialog*>();
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->labelText(QFileDialog::Accept), QString::fromUtf8(c.open));
            EXPECT_EQ(files->labelText(QFileDialog::FileName), QString::fromUtf8(c.fileName));
            EXPECT_EQ(files->labelText(QFileDialog::Reject), QString::fromUtf8(c.cancel));
            auto* list = files->findChild<QTreeView*>("treeView");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.nameColumn));
            QTest::keyClick(&dialog(), Qt::Key_Escape);
        });
        then([&] { QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton); });
        f->show(ui::vbModal);
        // Yes from the message box, then an empty text each for the cancelled input box and the
        // file dialog closed with Escape.
        EXPECT_EQ(f->answers, (std::vector<std::string>{std::to_string(ui::vbYes), "", ""}));
    }
}

}  // namespace
