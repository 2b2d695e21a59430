// The spreadsheet grid in a window: frozen columns and rows stay where they
// are while the rest scrolls under them, and a click on a column title is
// the grid's header click (the form's Click(col, 0), the grid's sort), and a
// list cell's drop-down chooses an item as the script's "edit" does.
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "WindowTestSupport.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/SpreadGrid.h"

namespace {

constexpr int32_t kRed = 0x0000FF;  // OLE colours: 0x00BBGGRR
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;

class FrozenGridForm : public ui::Form {
public:
    FrozenGridForm() : Form("FrozenGridForm") {
        setCaption("价格");
        move(0, 0, 7000, 3600);
        grid.move(120, 120, 6000, 2400);
        grid.setMaxCols(20);
        grid.setMaxRows(60);
        grid.setColsFrozen(1);
        grid.setRowsFrozen(2);
        paint(1, -1, kRed);    // the frozen column
        paint(-1, 1, kGreen);  // the first frozen row
        paint(2, -1, kBlue);   // a column that scrolls
        paint(1, 2, kYellow);  // the corner
        for (int r = 1; r <= 5; ++r) {
            grid.setText(1, r, automation::Variant("item" + std::to_string(6 - r)));
            grid.setText(2, r, automation::Variant(std::to_string(r * 7 % 5)));
        }
        grid.onCellClick([this](int c, int r) { clicks.push_back(std::to_string(c) + "," + std::to_string(r)); });
    }
    void paint(int col, int row, int32_t color) {
        grid.setCol(col);
        grid.setRow(row);
        grid.setAddressedFormat("BackColor", color);
    }
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
    std::vector<std::string> clicks;
};

// A unit column of list cells, as the item price form has, with the events
// the form sees logged.
class UnitListForm : public ui::Form {
public:
    UnitListForm() : Form("UnitListForm") {
        move(0, 0, 7000, 3600);
        cmdClose.move(120, 3000, 1200, 375);
        cmdClose.onClick([this] { unload(); });
        grid.move(120, 120, 6000, 2400);
        grid.setMaxCols(2);
        grid.setMaxRows(3);
        grid.setCol(1);
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", ui::SpreadGrid::CellCombo);
        grid.setAddressedFormat("TypeComboBoxList", "个\t条" + std::string(150, ' ') + "|7|10\t箱");
        grid.setAddressedFormat("TypeComboBoxEditable", false);
        grid.setColWidth(1, 12);
        grid.onCellClick([this](int c, int r) { log.push_back("click " + cell(c, r)); });
        grid.onKeyDown(
            [this](int& k, int shift) { log.push_back("key " + std::to_string(k) + "/" + std::to_string(shift)); });
        grid.onCellChange([this](int c, int r) { log.push_back("change " + cell(c, r)); });
        grid.on("ComboSelChange", [this](std::span<automation::Variant> a) {
            log.push_back("chosen " + cell(a[0].toLong(), a[1].toLong()));
        });
    }
    std::string cell(int c, int r) const {
        return std::to_string(c) + "," + std::to_string(r) + " " + grid.getText(c, r);
    }
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");
    std::vector<std::string> log;
};

class GridWindows : public uiqttest::WindowsTest {
protected:
    QTableView& view(FrozenGridForm& f) { return static_cast<QTableView&>(widget(f.grid)); }
    // A point of a cell (1-based, as the grid counts) in its window before
    // any scrolling: near its bottom right, clear of the cell's text.
    QPoint placeOf(FrozenGridForm& f, int col, int row) {
        auto& v = view(f);
        return v.viewport()->mapTo(&window(f),
                                   v.visualRect(v.model()->index(row - 1, col - 1)).bottomRight() - QPoint(4, 4));
    }
    QColor drawnAt(FrozenGridForm& f, QPoint p) {
        QCoreApplication::processEvents();
        return window(f).grab().toImage().pixelColor(p);
    }
};

TEST_F(GridWindows, FrozenColumnsAndRowsStayInPlaceWhileTheRestScrolls) {
    auto f = std::make_shared<FrozenGridForm>();
    f->show();
    windows.repaintNow();
    const QPoint frozenCol = placeOf(*f, 1, 6), scrolling = placeOf(*f, 2, 6), frozenRow = placeOf(*f, 4, 1),
                 corner = placeOf(*f, 1, 2);
    EXPECT_EQ(drawnAt(*f, frozenCol), QColor(Qt::red));
    EXPECT_EQ(drawnAt(*f, scrolling), QColor(Qt::blue));
    EXPECT_EQ(drawnAt(*f, frozenRow), QColor(Qt::green));
    EXPECT_EQ(drawnAt(*f, corner), QColor(Qt::yellow));

    auto& v = view(*f);
    v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
    EXPECT_EQ(drawnAt(*f, frozenCol), QColor(Qt::red));
    EXPECT_NE(drawnAt(*f, scrolling), QColor(Qt::blue));  // column 2 slid under the frozen one
    EXPECT_EQ(drawnAt(*f, frozenRow), QColor(Qt::green));
    EXPECT_EQ(drawnAt(*f, corner), QColor(Qt::yellow));

    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
    EXPECT_EQ(drawnAt(*f, frozenRow), QColor(Qt::green));
    EXPECT_EQ(drawnAt(*f, corner), QColor(Qt::yellow));
    // The frozen column's rows scroll with the rest: another row's cell, still red.
    EXPECT_EQ(drawnAt(*f, frozenCol), QColor(Qt::red));

    // A grid that no longer freezes scrolls whole.
    f->grid.setColsFrozen(0);
    f->grid.setRowsFrozen(0);
    ui::app().userAction([] {});
    windows.repaintNow();
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
    EXPECT_NE(drawnAt(*f, frozenRow), QColor(Qt::green));
}

TEST_F(GridWindows, AColumnTitleClickedIsTheGridsHeaderClick) {
    auto f = std::make_shared<FrozenGridForm>();
    f->grid.setCol(-1);
    f->grid.setRow(-1);
    f->grid.setAddressedFormat("UserColAction", ui::SpreadGrid::UserColActionSort);
    auto clickTitle = [&](int col) {
        // Whatever widget is drawn there takes it: a frozen column's title is the frozen pane's.
        auto& v = view(*f);
        QPoint at = v.horizontalHeader()->mapTo(
            &window(*f),
            QPoint(v.columnViewportPosition(col - 1) + v.columnWidth(col - 1) / 2, v.horizontalHeader()->height() / 2));
        QWidget* target = window(*f).childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window(*f), at));
    };
    auto column = [&](int col) {
        std::vector<std::string> texts;
        for (int r = 1; r <= 5; ++r) texts.push_back(f->grid.getText(col, r));
        return texts;
    };
    f->show();
    then([&] { clickTitle(2); });
    runQueued();
    EXPECT_EQ(column(2), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"item1", "item3", "item5", "item2", "item4"}));
    auto& v = view(*f);
    EXPECT_EQ(v.model()->index(0, 0).data().toString(), "item1");  // the window shows the new order
    then([&] { clickTitle(1); });
    runQueued();
    EXPECT_EQ(column(1), (std::vector<std::string>{"item1", "item2", "item3", "item4", "item5"}));
    EXPECT_EQ(f->clicks, (std::vector<std::string>{"2,0", "1,0"}));
}

TEST_F(GridWindows, AListCellsDropDownChoosesTheItemAsTheScriptsEditDoes) {
    struct Way {
        const char* name;
        const char* scriptedDrop;  // what the form sees of the drop in a script
        std::function<void(QTableView&, QComboBox&)> drop;
    };
    const std::vector<Way> ways = {
        {"Alt+Down", "key %{DOWN}",
         [](QTableView& v, QComboBox&) { QTest::keyClick(&v, Qt::Key_Down, Qt::AltModifier); }},
        {"F4", "key {F4}", [](QTableView& v, QComboBox&) { QTest::keyClick(&v, Qt::Key_F4); }},
        {"a click on it", "", [](QTableView&, QComboBox& list) { QTest::mouseClick(&list, Qt::LeftButton); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<std::string> scriptedLog;
        std::vector<std::vector<std::string>> scripted;
        {
            ui::Session s(std::string("cell grid 1 2\n") + way.scriptedDrop + "\nedit grid 1 2 1\nclose\n");
            auto f = std::make_shared<UnitListForm>();
            f->show(ui::vbModal);
            scripted = f->grid.table();
            scriptedLog = f->log;
        }
        ui::app().setDriver(&windows);
        auto f = std::make_shared<UnitListForm>();
        auto view = [&]() -> QTableView& { return static_cast<QTableView&>(widget(f->grid)); };
        auto list = [&]() -> QComboBox& { return *view().findChild<QComboBox*>("cellList"); };
        then([&] {
            QTest::mouseClick(view().viewport(), Qt::LeftButton, {},
                              view().visualRect(view().model()->index(1, 0)).center());
        });
        then([&] {
            ASSERT_TRUE(list().isVisible());  // over the active list cell
            EXPECT_EQ(list().geometry().center(),
                      view().viewport()->mapTo(&view(), view().visualRect(view().model()->index(1, 0)).center()));
            EXPECT_EQ(list().count(), 3);
            EXPECT_EQ(list().itemText(1), "条");  // the item as it is seen
            EXPECT_FALSE(list().isEditable());
            way.drop(view(), list());
        });
        then([&] {
            ASSERT_TRUE(list().view()->isVisible()) << "the list did not drop";
            EXPECT_EQ(f->grid.activeRow(), 2);
            QTest::keyClick(list().view(), Qt::Key_Down);
            QTest::keyClick(list().view(), Qt::Key_Down);
            QTest::keyClick(list().view(), Qt::Key_Up);
            QTest::keyClick(list().view(), Qt::Key_Return);
        });
        then([&] {
            EXPECT_EQ(list().currentText(), "条");
            QTest::mouseClick(&widget(f->cmdClose), Qt::LeftButton);
        });
        f->show(ui::vbModal);
        EXPECT_EQ(f->grid.table(), scripted);
        EXPECT_EQ(f->log, scriptedLog);
        EXPECT_EQ(f->grid.getText(1, 2), "条" + std::string(150, ' ') + "|7|10");
    }
}

// A layout that gives a column's width in twips gets it on the screen: 1500
// twips are 100 pixels, whatever measure the grid keeps its widths in.
TEST_F(GridWindows, AColumnGivenInTwipsIsAsWideOnTheScreen) {
    auto f = std::make_shared<FrozenGridForm>();
    f->grid.setColWidth(3, ui::SpreadGrid::twipsToColWidth(1500));
    f->grid.setColWidth(4, ui::SpreadGrid::twipsToColWidth(600));
    f->show();
    windows.repaintNow();
    EXPECT_EQ(view(*f).columnWidth(2), 100);
    EXPECT_EQ(view(*f).columnWidth(3), 40);
}

}  // namespace
