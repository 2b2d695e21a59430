#pragma once
// The in-place editor of a spreadsheet grid: a child window of the grid
// with its own handle (SpreadGrid::editWindow(), late-bound "EditHWnd").
// While a cell is edited, the grid's key, character and edit messages pass
// through it, so hooks on it (a popup name list's subclasser) see them as
// they would see a text box's; its text and selection are the edited
// cell's (positions in GBK bytes, as every edit window counts them).
#include "ui/Control.h"

namespace ui {

class SpreadGrid;

class GridCellEditor : public Control {
public:
    explicit GridCellEditor(SpreadGrid& grid);
    const automation::ClassInfo& classInfo() const override;
    SpreadGrid& grid() const { return grid_; }
    std::string windowText() const override;
    Point caretPosition() const override;

protected:
    int64_t windowProc(WindowMessage& m) override;

private:
    SpreadGrid& grid_;
};

}  // namespace ui
