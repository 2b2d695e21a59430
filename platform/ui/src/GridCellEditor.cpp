/*
 * A control laid over a grid that takes its text, its caret position and its handling of window
 * messages from that grid. It keeps a reference to the grid, which must therefore outlive it.
 */
#include "ui/GridCellEditor.h"

#include "automation/ClassInfo.h"
#include "ui/SpreadGrid.h"

namespace ui {

GridCellEditor::GridCellEditor(SpreadGrid& grid) : Control("GridCellEditor"), grid_(grid) {
    setTabStop(false);
    setContainer(&grid);
    move(0, 0, grid.width(), grid.height());
}

std::string GridCellEditor::windowText() const { return grid_.editorText(); }

Point GridCellEditor::caretPosition() const { return grid_.editorCaret(); }

int64_t GridCellEditor::windowProc(WindowMessage& m) { return grid_.editorProc(m); }

const automation::ClassInfo& GridCellEditor::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("GridCellEditor");
        i.inherit(Control::commonMembers());
        return i;
    }();
    return info;
}

}  // namespace ui
