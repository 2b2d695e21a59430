// The spreadsheet grid in a window: frozen columns and rows stay where they
// are while the rest scrolls under them, and a click on a column title is
// the grid's header click (the form's Click(col, 0), the grid's sort).
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "WindowTestSupport.h"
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

}  // namespace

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
