#pragma once
// The column layouts of the points window's three grids: caption, field
// name, cell type, locked, visible, width in twips (0: left alone) and
// whether the column goes into the save rows.
#include <span>

namespace QelCardManage {

struct PointGridColumn {
    const char* caption;
    const char* field;
    int cellType;  // the grid's numbering: 0 date, 1 edit, 3 integer, 13 number
    bool locked;
    bool visible;
    int width;
    bool saved;
};

// The layout of page 0, 1 or 2; empty for any other page.
std::span<const PointGridColumn> pointGridLayout(int page);

}  // namespace QelCardManage
