// The stored-value window worked by the keyboard as a clerk does, through
// Qt's key and mouse events: the card box's name list closes when Enter
// moves the focus on and stays closed while the clerk fills the grid, and
// Tab takes the clerk from the top-up amount to the amount paid and the
// remark, so that what was paid is saved.
#include <QAbstractItemView>
#include <QTest>

#include <ctime>

#include "WindowsHostTest.h"
#include "ui/PopupWindow.h"
#include "ui/SpreadGrid.h"

namespace {

// In a process of its own: the member services keep the account set they
// first wrote to for the life of the process.
class StoredValueKeysInTheHost : public hosttest::WindowsHostTest {
protected:
    StoredValueKeysInTheHost() : WindowsHostTest("retail-host-stored-value-keys") {}

    ui::SpreadGrid& topUpGrid() { return dynamic_cast<ui::SpreadGrid&>(activeForm().control("vsDetail", 1)); }
    // Whether a name list is open, in the runtime and on the screen.
    bool listOpen() { return !ui::PopupWindow::shownPopups().empty() || windows->popupWindow() != nullptr; }
    // The text the window draws in a cell of the top-up grid (`col`, `row` from 1).
    std::string drawnCell(int col, int row) {
        windows->repaintNow();
        auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(topUpGrid()));
        if (!view) return "(no grid drawn)";
        return view->model()->index(row - 1, col - 1).data().toString().toStdString();
    }
};

TEST_F(StoredValueKeysInTheHost, TheCardListClosesWhenEnterMovesOnAndTabReachesTheAmountPaid) {
    char tomorrow[16];
    const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
    std::strftime(tomorrow, sizeof tomorrow, "%Y-%m-%d", std::localtime(&later));
    const std::string card =
        one("select min(r.FCardId) from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType "
            "where r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > '" +
            std::string(tomorrow) + "'");
    ASSERT_FALSE(card.empty());

    std::vector<std::string> seen;
    then([&] { clickDrawn("itNo", 1); });
    then([&] { typeKeys(QString::fromStdString(card)); });
    then([&] { seen.push_back(listOpen() ? "list open while typing" : "no list while typing"); });
    then([&] { pressKey(Qt::Key_Return); });
    then([&] { seen.push_back(listOpen() ? "list open after Enter" : "list closed after Enter"); });
    then([&] { clickCell("vsDetail", 1, 3, 1); });
    then([&] { typeKeys("100"); });
    then([&] { seen.push_back(listOpen() ? "list open in the grid" : "list closed in the grid"); });
    then([&] { pressKey(Qt::Key_Tab); });
    then([&] {
        const auto& grid = topUpGrid();
        seen.push_back("Tab to column " + std::to_string(grid.activeCol()) + ", paid " + drawnCell(4, 1));
    });
    then([&] { typeKeys("90"); });
    then([&] { pressKey(Qt::Key_Tab); });
    then([&] { seen.push_back("Tab to column " + std::to_string(topUpGrid().activeCol())); });
    then([&] { clickDrawn("cmdOk"); });
    then([&] { clickAnswer("Yes"); });
    then([&] { clickDrawn("cmdCancel"); });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100108"));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"list open while typing", "list closed after Enter", "list closed in the grid",
                                        "Tab to column 4, paid 100.00", "Tab to column 8"}));
    EXPECT_EQ(
        rows("select FPlusAmt, FPlusRealAmt from T_Pos_AddMoneyList where FCardId = '" + card + "' and FPlusAmt = 100"),
        std::vector<std::string>{"100|90"});
}

}  // namespace
