// The points and stored-value windows' grids as the clerk sees them: locked
// cells stand out, and the gift set-up list keeps its first columns in
// sight while it scrolls sideways.
#include <gtest/gtest.h>

#include <memory>

#include "DeskShop.h"
#include "PointShop.h"
#include "frmPointManage.h"
#include "frmStoreCardManage.h"
#include "ui/Session.h"

namespace {

TEST(DeskGrids, LockedCellsStandOutInEveryGridOfThePointsAndStoredValueWindows) {
    DeskShop shop(pointRows());
    ui::Session s;
    auto points = std::make_shared<QelCardManage::frmPointManage>();
    points->load();
    auto stored = std::make_shared<QelCardManage::frmStoreCardManage>();
    stored->load();
    constexpr int32_t kLocked = 0xF0F5F3, kOpen = 0xFFFFFF;  // RGB(243, 245, 240), white
    struct Case {
        const char* grid;
        ui::SpreadGrid& cells;
        int lockedCol, openCol;
    };
    const Case cases[] = {
        {"points", points->vsDetail0, 1, 3},          {"gift set-up", points->vsDetail1, 2, 1},
        {"redemption", points->vsDetail2, 2, 1},      {"top-up", stored->vsDetail1, 1, 3},
        {"points to value", stored->vsDetail2, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cells.cellBackColor(c.lockedCol, 1), kLocked) << c.grid;
        EXPECT_EQ(c.cells.cellBackColor(c.openCol, 1), kOpen) << c.grid;
    }
    EXPECT_EQ(points->vsDetail1.colsFrozen(), 3) << "the gift's code, barcode and name stay in sight";
    points->unload();
    stored->unload();
}

}  // namespace
