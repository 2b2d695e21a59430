/*
 * Keeps a combo box in step with the grid's active cell and turns the user's choices into edits of
 * the grid. showCell reads the grid and refreshes the items, the current item and the place, or
 * hides the box; it also records the cell that itemChosen and eventFilter later act on. Input goes
 * the other way, through runUserAction, after the weak reference to the grid has been locked.
 */
#include "CellListBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QLineEdit>

#include "EditMenuPopup.h"
#include "QtLook.h"
#include "UserInput.h"
#include "ui/Application.h"
#include "ui/SpreadGrid.h"

namespace uiqt {

CellListBox::CellListBox(QWidget* view, ui::SpreadGrid& grid) : QComboBox(view), grid_(grid.weak_from_this()) {
    setObjectName("cellList");
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setInsertPolicy(QComboBox::NoInsert);
    hide();
    QObject::connect(this, &QComboBox::activated, this, [this](int index) { itemChosen(index); });
}

// Runs on the combo box's activated signal, which Qt sends for a user's choice but not for
// setCurrentIndex, so the updates in showCell never come back as edits.
void CellListBox::itemChosen(int index) {
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid || index < 0) return;
    // Copied before the action starts, so the edit keeps its cell even if showCell records another
    // one meanwhile.
    const int col = col_, row = row_;
    runUserAction([&] { grid->userEditCell(col, row, std::to_string(index)); });
}

void CellListBox::showCell(const ui::SpreadGrid& grid, const QRect& where) {
    // (Again) in front of the input filter, so it sees a key before that
    // filter hands it to the model and eats it.
    parentWidget()->installEventFilter(this);
    const int col = grid.activeCol(), row = grid.activeRow();
    // Cells count from 1, and the range tests come first so that cellType and locked are asked
    // only about a cell inside the grid.
    const bool listCell = col >= 1 && row >= 1 && col <= grid.maxCols() && row <= grid.maxRows() &&
                          grid.cellType(col, row) == ui::SpreadGrid::CellCombo && !grid.locked(col, row);
    if (!listCell || grid.editing() || where.isEmpty()) {
        if (isVisible()) {
            hidePopup();
            hide();
        }
        return;
    }
    col_ = col;
    row_ = row;
    const bool editable = grid.comboEditable(col, row);
    if (isEditable() != editable) {
        setEditable(editable);
        // Turning editable on makes a new line edit, so these settings are applied again each
        // time; turning it off leaves none.
        if (lineEdit()) {
            lineEdit()->setFocusPolicy(Qt::NoFocus);
            lineEdit()->setReadOnly(true);  // typing goes through the grid's keys
            lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        }
    }
    QStringList items;
    const std::string current = grid.getText(col, row);
    int currentIndex = -1;
    const auto list = grid.comboItems(col, row);
    for (size_t i = 0; i < list.size(); ++i) {
        items << qtText(grid.itemInSight(col, list[i]));
        // The stored text is compared, not the text in sight. With duplicates the last match wins:
        // items A, B, A and a cell holding A give index 2.
        if (list[i] == current) currentIndex = static_cast<int>(i);
    }
    QStringList shown;
    for (int i = 0; i < count(); ++i) shown << itemText(i);
    if (shown != items) {
        clear();
        addItems(items);
    }
    // Compared after the refill, since clear and addItems change the current index themselves.
    if (currentIndex != QComboBox::currentIndex()) setCurrentIndex(currentIndex);
    if (editable && currentIndex < 0 && currentText() != qtText(grid.shownCellText(col, row)))
        setEditText(qtText(grid.shownCellText(col, row)));
    if (geometry() != where) setGeometry(where);
    if (!isVisible()) show();
    raise();
}

void CellListBox::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CellListBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) return QComboBox::mousePressEvent(e);
    if (e->button() != Qt::RightButton) return;
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid) return;
    runUserAction([&] { grid->userRightClick(); });
    if (!stopPending()) showEditMenu(*grid, *this, e->globalPosition().toPoint());
}

bool CellListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget() || event->type() != QEvent::KeyPress || !isVisible()) return false;
    const auto strokes = strokesOfKeyEvent(static_cast<QKeyEvent&>(*event));
    bool drops = false;
    // Down without Alt is caught here too; dropsList decides later whether the list opens.
    for (const auto& k : strokes) drops = drops || k.keyCode == ui::key::F4 || k.keyCode == ui::key::Down;
    if (!drops) return false;  // the input filter takes it on
    // The key goes to the model as every key does (the form sees it as in a
    // script); the list drops once that is done, if the key still drops it.
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid) return false;
    runUserAction([&] {
        for (const auto& k : strokes) {
            // Asked before the key is pressed and again after it, because handling the key may
            // change the grid's state or its active cell.
            const bool dropNow = grid->dropsList(k.keyCode, k.shift);
            ui::app().pressKey(k);
            if (dropNow && grid->dropsList(k.keyCode, k.shift) && grid->activeCol() == col_ &&
                grid->activeRow() == row_ && isVisible())
                showPopup();
        }
    });
    // Eaten even if no list dropped: pressKey has already delivered the strokes, and the input
    // filter would deliver them again.
    return true;
}

}  // namespace uiqt
