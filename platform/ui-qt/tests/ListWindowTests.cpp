// Grids and lists as item views: a ledger of 100,000 rows asks the form for
// the rows shown and makes no widget per row; a spreadsheet cell typed into
// in the window ends as the script's typing ends, and so does a selection
// dragged with the mouse inside the cell being changed; the name-list popup is a
// window that never takes the focus; a preview shows the printout's pages.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>

#include "WindowTestSupport.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/LedgerGrid.h"
#include "ui/PopupWindow.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"
#include "ui/WindowGeometry.h"

namespace {

// Far above the limit of 200 row requests checked below, so reading the whole list even once would
// fail the test.
constexpr int kLongListRows = 100000;

// One form serves all the tests here, both scripted and in a window. Buttons print and close,
// typing in txtFind raises the popup, and rowTexts and picked record what the callbacks saw.
class ListsForm : public ui::Form {
public:
    ListsForm() : Form("ListsForm") {
        setCaption("会员卡列表");
        move(0, 0, 9000, 6000);
        ldgCards.move(120, 120, 6000, 3000);
        ldgCards.setCols(3);
        ldgCards.setFixedRows(1);
        // The extra row is the fixed header, so the grid has 100,001 rows while the list has
        // 100,000.
        ldgCards.setRows(kLongListRows + 1);
        // Rows arrive counted from 1 with the header first, and "|" parts the cells. Row 1 gives
        // the titles, row 2 gives card C1, and row 100001 gives C100000. Each call is counted, so
        // the test can tell how much of the list was read.
        ldgCards.onGetRowText([this](int row, std::string& text, int32_t&) {
            ++rowTexts;
            text = row == 1 ? "卡号|姓名|余额"
                            : "C" + std::to_string(row - 1) + "|会员" + std::to_string(row - 1) + "|0.00";
        });
        grdEdit.move(120, 3300, 6000, 1200);
        grdEdit.setMaxCols(2);
        grdEdit.setMaxRows(3);
        txtFind.move(6300, 120, 2400, 315);
        cmdPrint.move(6300, 600, 1200, 375);
        cmdPrint.onClick([this] { grdEdit.printSheet(true); });
        cmdClose.move(6300, 1100, 1200, 375);
        cmdClose.onClick([this] { unload(); });
        // A popup name list under the box, as the lookup libraries place one.
        txtFind.onChange([this] {
            // This runs on each change of the text, so the place and the rows are set afresh each
            // time. The box's rectangle is read at that moment, as the window may have moved
            // since.
            ui::Rect box = ui::windowRect(txtFind);
            popup->place(box.left, box.bottom, 200, 60);
            ui::PopupWindow::View v;
            v.rows = {{"00001", "张三"}, {"00002", "李四"}, {"00003", "王五"}};
            v.selected = 0;
            v.totalRows = 3;
            // Must agree with the 18 that the MouseUp handler divides by; three rows take 54 of
            // the popup's height of 60.
            v.rowHeight = 18;
            popup->setView(v);
        });
        // The fourth argument is the click's height within the popup, and whole division turns it
        // into a row counted from 0: 28 / 18 is 1, the second name. The view is read after hide(),
        // so the rows have to outlast the hiding.
        popup->on("MouseUp", [this](std::span<automation::Variant> args) {
            const int row = args[3].toLong() / 18;
            popup->hide();
            picked = popup->view().rows[static_cast<size_t>(row)][1];
        });
    }
    // The popup's handler captures this form, so the popup is taken down while the form's members
    // still exist.
    ~ListsForm() override { popup->hide(); }
    ui::LedgerGrid& ldgCards = add<ui::LedgerGrid>("ldgCards");
    ui::SpreadGrid& grdEdit = add<ui::SpreadGrid>("grdEdit");
    ui::TextBox& txtFind = add<ui::TextBox>("txtFind");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");
    std::shared_ptr<ui::PopupWindow> popup = std::make_shared<ui::PopupWindow>();
    int rowTexts = 0;
    std::string picked;
};

class ListWindows : public uiqttest::WindowsTest {};

// The editable grid's cells after the same actions as a script, run on a form of its own.
std::vector<std::vector<std::string>> scriptedEditTable(const char* script) {
    // The session has to exist before the modal show, which runs the script and returns once its
    // "close" has unloaded the form. The session also takes over the driver, so callers set it
    // back to `windows` before opening their own form.
    ui::Session s(script);
    auto f = std::make_shared<ListsForm>();
    f->show(ui::vbModal);
    return f->grdEdit.table();
}

TEST_F(ListWindows, ALongLedgerIsReadAsFarAsItIsShown) {
    auto f = std::make_shared<ListsForm>();
    f->show();
    windows.repaintNow();
    QImage shot = window(*f).grab().toImage();
    auto& view = static_cast<QTableView&>(widget(f->ldgCards));
    // The model leaves the header row out of its rows and gives it as header data instead, so
    // model row 0 is the grid's row 2.
    EXPECT_EQ(view.model()->rowCount(), kLongListRows);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("姓名"));
    // Model row 99999 is grid row 100001, whose text is numbered one less: 100000. Reading the far
    // end also shows that the last row can be reached without the ones before it.
    EXPECT_EQ(view.model()->index(kLongListRows - 1, 1).data().toString(), QString::fromUtf8("会员100000"));
    // The count covers everything so far: showing, repainting, grabbing, the title and the last
    // row.
    EXPECT_LT(f->rowTexts, 200);  // the rows in sight, not the list
    // findChildren searches all levels, so a widget made per visible cell would show up here too.
    EXPECT_LT(view.findChildren<QWidget*>().size(), 40);

    // A click on a row is the user's pick of that row.
    then([&] {
        QRect r = view.visualRect(view.model()->index(4, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
    });
    // The form was shown without vbModal, so no modal loop runs the queued click; it has to be run
    // here.
    runQueued();
    EXPECT_EQ(f->ldgCards.currentRow(), 6);  // the header row, then rows 1.. of the list
}

TEST_F(ListWindows, ACellTypedIntoInTheWindowEndsAsTheScriptsTyping) {
    // The script names a cell by column and then row, from 1, while the model takes row and then
    // column, from 0: "2 1" is index(0, 1) below.
    const auto scripted = scriptedEditTable(R"(
        cell grdEdit 2 1
        type 张三
        key {ENTER}
        close
    )");
    ui::app().setDriver(&windows);
    auto f = std::make_shared<ListsForm>();
    then([&] {
        auto& view = static_cast<QTableView&>(widget(f->grdEdit));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(0, 1)).center());
    });
    then([&] {
        // One key event carries both characters and no key code, so the grid must take the event's
        // text whole and not work from the key.
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("张三"));
        QCoreApplication::sendEvent(&widget(f->grdEdit), &chinese);
    });
    then([&] { QTest::keyClick(&widget(f->grdEdit), Qt::Key_Return); });
    // The window's text is checked before the click on cmdClose, which unloads the form and lets
    // the modal show return. The form object lives on in `f`, so its table can still be compared
    // afterwards.
    then([&] {
        auto& view = static_cast<QTableView&>(widget(f->grdEdit));
        EXPECT_EQ(view.model()->index(0, 1).data().toString(), QString::fromUtf8("张三"));
        QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton);
    });
    f->show(ui::vbModal);
    EXPECT_EQ(f->grdEdit.table(), scripted);
}

TEST_F(ListWindows, AMouseSelectionInTheCellBeingChangedIsTheScriptsSelection) {
    // The selection runs backwards, from 4 to 1, as the mouse drag below does. It covers "bcd" of
    // "abcd", so typing X leaves "aX".
    const auto scripted = scriptedEditTable(R"(
        cell grdEdit 2 1
        type abcd
        selecttext grdEdit 4 1
        type X
        key {ENTER}
        close
    )");
    ui::app().setDriver(&windows);
    auto f = std::make_shared<ListsForm>();
    // The widgets are looked up at each call because they do not exist until the form is shown,
    // after these lambdas are made.
    auto view = [&]() -> QTableView& { return static_cast<QTableView&>(widget(f->grdEdit)); };
    auto editor = [&]() -> QLineEdit& { return *view().findChild<QLineEdit*>("cellEditor"); };
    then([&] {
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {},
                          view().visualRect(view().model()->index(0, 1)).center());
    });
    then([&] { QTest::keyClicks(&widget(f->grdEdit), "abcd"); });
    then([&] {
        ASSERT_TRUE(editor().isVisible());
        EXPECT_EQ(editor().text(), "abcd");
        // Dragged from the end of the text back to between "a" and "b".
        const int y = editor().height() / 2;
        // The press lands near the editor's right edge, past the text, which puts the caret at 4.
        // The release is one "a" wide from the left, plus 2 pixels of margin, which puts it at 1.
        const QPoint end(editor().width() - 2, y), afterA(2 + editor().fontMetrics().horizontalAdvance("a"), y);
        QTest::mousePress(&editor(), Qt::LeftButton, {}, end);
        // A move has no button as its cause but must report the left one as held; otherwise the
        // line edit would not extend the selection.
        QMouseEvent move(QEvent::MouseMove, QPointF(afterA), editor().mapToGlobal(QPointF(afterA)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor(), &move);
        QTest::mouseRelease(&editor(), Qt::LeftButton, {}, afterA);
    });
    then([&] {
        // The model keeps the selection by its lower end whichever way it was dragged: from 4 back
        // to 1 is start 1, length 3.
        EXPECT_EQ(f->grdEdit.editorBuffer().selStart(), 1);
        EXPECT_EQ(f->grdEdit.editorBuffer().selLength(), 3);
        EXPECT_EQ(editor().selectedText(), "bcd");  // drawn back from the model
        QTest::keyClicks(&widget(f->grdEdit), "X");
    });
    then([&] { QTest::keyClick(&widget(f->grdEdit), Qt::Key_Return); });
    then([&] {
        EXPECT_FALSE(editor().isVisible());
        QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton);
    });
    f->show(ui::vbModal);
    EXPECT_EQ(f->grdEdit.table(), scripted);
    // Equal tables alone would also pass if both roads went wrong alike, so the result is checked
    // by value too.
    EXPECT_EQ(f->grdEdit.getText(2, 1), "aX");
}

TEST_F(ListWindows, TheNameListPopupNeverTakesTheFocusAndTakesTheClick) {
    auto f = std::make_shared<ListsForm>();
    // The typed letter only serves to raise the change event that places the popup.
    then([&] { QTest::keyClicks(&widget(f->txtFind), "z"); });
    then([&] {
        QWidget* popup = windows.popupWindow();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window(*f).focusWidget(), &widget(f->txtFind));
        // Under its box.
        QPoint boxBottom = widget(f->txtFind).mapToGlobal(QPoint(0, widget(f->txtFind).height()));
        EXPECT_EQ(popup->mapToGlobal(QPoint(0, 0)), boxBottom);
        // A height of 28 falls in the middle of the second row, so the handler picks index 1, the
        // name expected at the end.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 1 + 18 + 9));
    });
    then([&] {
        EXPECT_EQ(windows.popupWindow(), nullptr);
        QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton);
    });
    // Though written after the queued steps, this runs before them: they wait for the modal show
    // below.
    f->txtFind.setFocus();
    f->show(ui::vbModal);
    EXPECT_EQ(f->picked, "李四");
}

TEST_F(ListWindows, APrintPreviewShowsThePrintoutsPages) {
    auto f = std::make_shared<ListsForm>();
    // The cells are filled before the form is shown, so that the printout has a text to look for.
    f->grdEdit.setText(1, 1, automation::Variant(std::string("00001")));
    f->grdEdit.setText(2, 1, automation::Variant(std::string("张三")));
    then([&] { QTest::mouseClick(&widget(f->cmdPrint), Qt::LeftButton); });
    then([&] {
        QWidget* preview = windows.previewWindow();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(preview->findChild<QPlainTextEdit*>()->toPlainText().contains(QString::fromUtf8("张三")));
        // The form's button is clicked while the preview is still open, so the preview must not
        // block the form; without this click the modal show would not return.
        QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton);
    });
    f->show(ui::vbModal);
}

}  // namespace
