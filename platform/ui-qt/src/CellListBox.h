#pragma once
// The drop-down of a list cell: over the spreadsheet grid's active cell when
// that cell is a list cell the user may change, a combo box listing the
// cell's items as they are seen. It drops down on a click on it, or on F4
// or Alt+Down (keys the grid takes first, so the form sees them as in a
// script); the item chosen goes into the model as the script's "edit" of
// that cell by the item's number. It never takes the focus: typing stays
// with the grid, and a cell being changed shows the cell editor instead.
#include <QComboBox>

#include <memory>

#include "automation/Object.h"

namespace ui {
class SpreadGrid;
}

namespace uiqt {

class CellListBox : public QComboBox {
public:
    CellListBox(QWidget* view, ui::SpreadGrid& grid);
    // Shown at `where` (the view's coordinates) over the active list cell;
    // hidden otherwise.
    void showCell(const ui::SpreadGrid& grid, const QRect& where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel scrolls the grid under it and chooses nothing; the right
    // button shows the grid's edit menu, the middle one does nothing.
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void itemChosen(int index);
    std::weak_ptr<automation::Object> grid_;
    int col_ = 0, row_ = 0;  // the cell shown
};

}  // namespace uiqt
