#pragma once
// The editor of the cell a spreadsheet grid is changing: a line over the
// cell that shows the model's edited text, caret and selection. The mouse
// selects in it as in any line (press, drag, double-click a word), and that
// selection is the user's selection in the grid's own editor, through the
// same entry point as the script's "selecttext" (a double-click whose first
// click opened the editor is the cell's double-click, as the script's
// "dblclick" of the cell); keys stay with the grid
// (the editor never takes the focus), so typing takes the grid's road. The
// right button shows the grid's edit menu; the middle button pastes nothing
// and nothing dropped is taken: no text reaches the cell past the grid.
#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>

#include "automation/Object.h"

namespace ui {
class SpreadGrid;
}

namespace uiqt {

class CellEditorBox : public QLineEdit {
public:
    CellEditorBox(QWidget* parent, ui::SpreadGrid& grid);
    // Shown at `where` (the parent's coordinates) with the model's edit
    // while the grid changes a cell; hidden otherwise.
    void showEdit(const ui::SpreadGrid& grid, const QRect& where);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void selectionMade();
    std::weak_ptr<automation::Object> grid_;
    bool showing_ = false;       // the model's state is being shown: not the user's doing
    int pressesSinceShown_ = 0;  // of the left button, reaching the editor since it showed
    QElapsedTimer shown_;        // since it showed
};

}  // namespace uiqt
