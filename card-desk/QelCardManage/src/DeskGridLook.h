#pragma once
// The look the points and stored-value windows give their grids.
#include <cstdint>

#include "ui/SpreadGrid.h"

namespace QelCardManage {

// Locked cells in a pale grey-green, so that the clerk sees which cells
// take no input.
constexpr int32_t kDeskLockedCellColor = 0xF0F5F3;  // RGB(243, 245, 240)

inline void applyDeskGridLook(ui::SpreadGrid& grid) { grid.setLockBackColor(kDeskLockedCellColor); }

}  // namespace QelCardManage
