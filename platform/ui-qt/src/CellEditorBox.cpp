/*
 * Lays a line edit over the cell a grid is editing and keeps the two in step. showEdit copies the
 * grid's edit buffer into the box; a selection made in the box goes back to the grid through
 * selectionMade as a user action. The grid is held weakly and locked for each event, so a late
 * event finds no grid instead of a dead one.
 */
#include "CellEditorBox.h"

#include <QApplication>
#include <QMouseEvent>

#include "EditMenuPopup.h"
#include "QtLook.h"
#include "TextPlaces.h"
#include "UserInput.h"
#include "ui/EditBuffer.h"
#include "ui/SpreadGrid.h"

namespace uiqt {

CellEditorBox::CellEditorBox(QWidget* parent, ui::SpreadGrid& grid) : QLineEdit(parent), grid_(grid.weak_from_this()) {
    setObjectName("cellEditor");
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);  // edits go through the grid's keys
    setFrame(false);
    setAcceptDrops(false);
    hide();
    QObject::connect(this, &QLineEdit::selectionChanged, this, [this] { selectionMade(); });
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int) { selectionMade(); });
}

void CellEditorBox::selectionMade() {
    if (showing_) return;
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid || !grid->editing()) return;
    const QString shown = text();
    const int caret = cursorPosition(), start = selectionStart(), length = static_cast<int>(selectedText().size());
    // The anchor is the end of the selection away from the caret. With characters 1 to 3 selected,
    // a caret at 1 gives anchor 3 and a caret at 3 gives anchor 1; without a selection (start -1)
    // both are the caret.
    const int anchor = start < 0 ? caret : caret == start ? start + length : start;
    const int from = charactersBefore(shown, anchor), to = charactersBefore(shown, caret);
    const ui::EditBuffer& edit = grid->editorBuffer();
    // One change can raise both signals; the second finds the buffer already in agreement and runs
    // no action.
    if (from == edit.anchor() && to == edit.caret()) return;
    runUserAction([&] { grid->userSelectText(from, to); });
}

void CellEditorBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        ++pressesSinceShown_;
        return QLineEdit::mousePressEvent(e);
    }
    if (e->button() != Qt::RightButton) return;
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid) return;
    runUserAction([&] { grid->userRightClick(); });
    // The action may have left a stop waiting to leave Qt's loop; no menu opens over it.
    if (!stopPending()) showEditMenu(*grid, *this, e->globalPosition().toPoint());
}

void CellEditorBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) QLineEdit::mouseReleaseEvent(e);
}

void CellEditorBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The first click went to the cell and opened this editor over it (the
    // second reaches the editor as a press too): the pair is the cell's
    // double-click. Otherwise it selects a word of the text being typed.
    const bool openedByTheFirstClick =
        pressesSinceShown_ <= 1 && shown_.isValid() && shown_.elapsed() <= QApplication::doubleClickInterval();
    if (!openedByTheFirstClick) return QLineEdit::mouseDoubleClickEvent(e);
    auto keep = grid_.lock();
    auto* grid = dynamic_cast<ui::SpreadGrid*>(keep.get());
    if (!grid) return;
    const int col = grid->activeCol(), row = grid->activeRow();
    runUserAction([&] { grid->userDblClickCell(col, row); });
}

void CellEditorBox::showEdit(const ui::SpreadGrid& grid, const QRect& where) {
    if (!grid.editing() || where.isEmpty()) {
        if (isVisible()) hide();
        return;
    }
    // setText and showSelection raise the signals selectionMade listens to; without this flag a
    // half-updated selection would go back to the grid as the user's.
    showing_ = true;
    const ui::EditBuffer& edit = grid.editorBuffer();
    const QString t = qtText(edit.text());
    if (text() != t) setText(t);
    showSelection(*this, edit);
    if (geometry() != where) setGeometry(where);
    if (!isVisible()) {
        // Counted only from hidden to shown, so redrawing while the user types does not make a
        // later double-click look like the opening one.
        pressesSinceShown_ = 0;
        shown_.start();
        show();
    }
    raise();
    showing_ = false;
}

}  // namespace uiqt
