/*
 * Qt item models that let table and list views show the cells of a spreadsheet grid, a ledger grid
 * and a list view. A model holds its control weakly and answers data() and headerData() from the
 * control when a view asks; what it keeps is the row and column counts, the list of shown
 * spreadsheet columns and the ledger's row texts. Those are as old as the last measure() or
 * refresh(), so refresh() has to follow a change in the control. Model rows and columns count from
 * 0 while the controls count from 1, and the conversion methods here bridge the two.
 */
#include "GridModels.h"

#include <QBrush>
#include <QFont>
#include <QIcon>

#include <cmath>

#include "QtLook.h"
#include "SpanningHeader.h"
#include "ui/ColumnHeader.h"
#include "ui/Form.h"
#include "ui/LedgerGrid.h"
#include "ui/ListItem.h"
#include "ui/ListView.h"
#include "ui/SpreadGrid.h"

namespace uiqt {

namespace {

// VB's alignment (0 left, 1 right, 2 centre) as a cell's, in the middle of its row.
QVariant alignmentOf(int vbAlignment) {
    // Values other than 1 and 2 fall back to left.
    return QVariant::fromValue(Qt::AlignVCenter | (vbAlignment == 1   ? Qt::AlignRight
                                                   : vbAlignment == 2 ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft));
}

}  // namespace

// The counts are left to the derived constructors: a measure() called from here would not reach
// their versions.
ControlTableModel::ControlTableModel(ui::Control& c) : control_(c.weak_from_this()) {}

// Nullptr when the control is gone, has no form, or its form is not loaded. The lock ends with the
// first statement, so the pointer is for use at once, not for keeping.
ui::Control* ControlTableModel::loadedControl() const {
    auto* c = dynamic_cast<ui::Control*>(control_.lock().get());
    return c && c->form() && c->form()->isLoaded() ? c : nullptr;
}

// Takes the new counts first, then picks the signal. A reset costs the views their selection and
// current cell, so it is sent only when a count changed; otherwise the cells are announced as
// changed in place.
void ControlTableModel::refresh() {
    const int rows = rows_, cols = cols_;
    measure();
    if (rows != rows_ || cols != cols_) {
        // Only the counts change: the views ask again for what they show.
        beginResetModel();
        endResetModel();
        return;
    }
    // An empty model has no corner cells to name, hence the test.
    if (rows_ > 0 && cols_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 1));
}

// Spreadsheet grid.

SpreadGridModel::SpreadGridModel(ui::SpreadGrid& g) : ControlTableModel(g) { measure(); }

// shownCols_ maps a model column to its cell column. With 4 columns and column 2 hidden it is {1,
// 3, 4}, so cols_ is 3 and model column 1 is cell column 3. Hidden rows are not left out: rows_
// counts them too.
void SpreadGridModel::measure() {
    auto* g = control<ui::SpreadGrid>();
    shownCols_.clear();
    rows_ = 0;
    if (!g) {
        cols_ = 0;
        return;
    }
    for (int c = 1; c <= g->maxCols(); ++c)
        if (!g->colHidden(c)) shownCols_.push_back(c);
    cols_ = static_cast<int>(shownCols_.size());
    rows_ = g->maxRows();
}

// The inverse of cellColumn(); -1 for a hidden or unknown column.
int SpreadGridModel::columnOfCell(int col) const {
    for (size_t i = 0; i < shownCols_.size(); ++i)
        if (shownCols_[i] == col) return static_cast<int>(i);
    return -1;
}

int SpreadGridModel::cellColumn(int modelColumn) const {
    return modelColumn >= 0 && modelColumn < cols_ ? shownCols_[static_cast<size_t>(modelColumn)] : -1;
}

int SpreadGridModel::columnPixels(int modelColumn) const {
    auto* g = control<ui::SpreadGrid>();
    int col = cellColumn(modelColumn);
    if (!g || col < 0) return -1;
    // The grid's widths are in characters of its 9-point font.
    return static_cast<int>(std::lround(g->colWidth(col) * ui::SpreadGrid::PixelsPerWidthCharacter)) +
           ui::SpreadGrid::CellMarginPixels;
}

QVariant SpreadGridModel::data(const QModelIndex& index, int role) const {
    auto* g = control<ui::SpreadGrid>();
    if (!g || !index.isValid()) return {};
    const int col = cellColumn(index.column()), row = index.row() + 1;
    switch (role) {
        case Qt::DisplayRole: {
            // The cell being edited shows the editor's text, not the stored one. This comes before
            // the check cell test, so it holds for any cell type.
            if (g->editing() && g->activeCol() == col && g->activeRow() == row) return qtText(g->editorText());
            if (g->cellType(col, row) == ui::SpreadGrid::CellCheck) return {};
            return qtText(g->shownCellText(col, row));
        }
        case Qt::CheckStateRole:
            // An empty answer keeps the view from drawing a check box in other cells.
            if (g->cellType(col, row) != ui::SpreadGrid::CellCheck) return {};
            return g->cellValue(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole: return QBrush(colorOfOle(g->cellForeColor(col, row)));
        case Qt::BackgroundRole: return QBrush(colorOfOle(g->cellBackColor(col, row)));
        case Qt::TextAlignmentRole: return alignmentOf(g->cellAlignment(col, row));
        default: return {};
    }
}

QVariant SpreadGridModel::headerData(int section, Qt::Orientation o, int role) const {
    auto* g = control<ui::SpreadGrid>();
    // Asked before the display role test below, which would turn this role away.
    if (g && role == SpanningHeader::HeaderSpanRole && o == Qt::Horizontal) return headerSpanOf(*g, section);
    if (!g || role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    int col = cellColumn(section);
    if (col < 0) return {};
    QString text;
    // One line per header row, and at least one even if the grid reports none. An empty title
    // still keeps its line, so titles stay level across columns.
    for (int h = 0; h < std::max(1, g->colHeaderRows()); ++h) {
        if (h) text += u'\n';
        text += qtText(g->shownCellText(col, ui::SpreadGrid::SpreadHeader + h));
    }
    return text;
}

// Gives the first model column as x and the number of shown columns as y. A span over cell columns
// 2 to 4 with column 3 hidden, where shownCols_ is {1, 2, 4}, gives (1, 2), and gives it for each
// section it covers.
QVariant SpreadGridModel::headerSpanOf(const ui::SpreadGrid& g, int section) const {
    const int col = cellColumn(section);
    for (const ui::SpreadGrid::Span& span : g.spans()) {
        if (span.row != ui::SpreadGrid::SpreadHeader || col < span.col || col >= span.col + span.cols) continue;
        // The span's columns as they are shown (a hidden one takes no place).
        int first = -1, count = 0;
        for (int c = span.col; c < span.col + span.cols; ++c)
            if (const int shown = columnOfCell(c); shown >= 0) {
                if (first < 0) first = shown;
                ++count;
            }
        // A span reduced to one shown column counts as no span.
        if (count > 1) return QPoint(first, count);
    }
    return {};
}

// Ledger grid.

LedgerGridModel::LedgerGridModel(ui::LedgerGrid& g) : ControlTableModel(g) { measure(); }

void LedgerGridModel::measure() {
    auto* g = control<ui::LedgerGrid>();
    // Fixed rows are the column titles, not model rows: 10 rows with 1 fixed give 9. The bound
    // holds the count at 0 if more rows are fixed than exist.
    rows_ = g ? std::max(0, g->rows() - g->fixedRows()) : 0;
    cols_ = g ? g->cols() : 0;
}

void LedgerGridModel::refresh() {
    // Must come before the base refresh, whose signals can make views read cells at once and get
    // the old texts.
    cache_.clear();
    ControlTableModel::refresh();
}

// With one fixed row, cell row 2 is model row 0. A fixed row gives a negative number, not
// necessarily -1: with two fixed, row 1 gives -2.
int LedgerGridModel::rowOfCell(int row) const {
    auto* g = control<ui::LedgerGrid>();
    return g ? row - g->fixedRows() - 1 : -1;
}

int LedgerGridModel::cellRow(int modelRow) const {
    auto* g = control<ui::LedgerGrid>();
    return g ? modelRow + g->fixedRows() + 1 : -1;
}

int LedgerGridModel::columnPixels(int modelColumn) const {
    auto* g = control<ui::LedgerGrid>();
    return g ? pixelsOfTwips(g->colWidth(modelColumn + 1)) : -1;
}

// Fetches a whole row on first use, so its other columns need no further call to the grid. The
// reference points into cache_ and must not be held across refresh().
const std::vector<std::string>& LedgerGridModel::cells(int row) const {
    auto it = cache_.find(row);
    if (it != cache_.end()) return it->second;
    auto* g = control<ui::LedgerGrid>();
    std::vector<std::string> cells;
    if (g) cells = g->rowCells(row);
    return cache_.emplace(row, std::move(cells)).first->second;
}

QVariant LedgerGridModel::data(const QModelIndex& index, int role) const {
    auto* g = control<ui::LedgerGrid>();
    if (!g || !index.isValid()) return {};
    const int row = cellRow(index.row());
    if (role == Qt::DisplayRole) {
        const auto& c = cells(row);
        size_t i = static_cast<size_t>(index.column());
        // A row may have fewer texts than the grid has columns; the rest are blank.
        return i < c.size() ? qtText(c[i]) : QString();
    }
    if (role == Qt::ForegroundRole) {
        int32_t color = g->rowForeColor(row);
        // Colour 0 means the row has none of its own, and the view's text colour applies.
        return color ? QVariant(QBrush(colorOfOle(color))) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) return alignmentOf(g->colAlign(index.column() + 1));
    return {};
}

QVariant LedgerGridModel::headerData(int section, Qt::Orientation o, int role) const {
    auto* g = control<ui::LedgerGrid>();
    if (!g || role != Qt::DisplayRole) return {};
    // Numbers start after the fixed rows: with one fixed, cell row 2 is labelled 1.
    if (o == Qt::Vertical) return section + 1;
    QString text;
    for (int r = 1; r <= g->fixedRows(); ++r) {
        const auto& c = cells(r);
        if (r > 1) text += u'\n';
        if (static_cast<size_t>(section) < c.size()) text += qtText(c[static_cast<size_t>(section)]);
    }
    return text;
}

// List view.

ListViewModel::ListViewModel(ui::ListView& l) : ControlTableModel(l) { measure(); }

void ListViewModel::measure() {
    auto* l = control<ui::ListView>();
    rows_ = l ? l->itemCount() : 0;
    // At least one column, so that item texts have a place when the list defines no columns. That
    // extra column has no width or title to ask for, which is why the methods below test against
    // columnCount().
    cols_ = l ? std::max(1, l->columnCount()) : 0;
}

int ListViewModel::columnPixels(int modelColumn) const {
    auto* l = control<ui::ListView>();
    if (!l || modelColumn >= l->columnCount()) return -1;
    return pixelsOfTwips(l->column(automation::Variant(modelColumn + 1)).getWidth());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    auto* l = control<ui::ListView>();
    // Tested against the live count, since items may have gone since the last measure().
    if (!l || !index.isValid() || index.row() >= l->itemCount()) return {};
    const ui::ListItem& item = *l->items()[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return qtText(index.column() == 0 ? item.text() : item.subItem(index.column()));
        case Qt::DecorationRole: {
            if (index.column() != 0) return {};
            // The report view draws the small icons; the icon views the large ones.
            QIcon icon = l->view() == 3 ? iconOf(l->smallIcons(), item.smallIcon()) : iconOf(l->icons(), item.icon());
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::CheckStateRole:
            if (!l->checkboxes() || index.column() != 0) return {};
            return item.checked() ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole: return item.foreColor() ? QVariant(QBrush(colorOfOle(item.foreColor()))) : QVariant();
        case Qt::TextAlignmentRole:
            // The column's own (ColumnHeader.Alignment); the first stands left, as a list view draws it.
            if (index.column() == 0 || index.column() >= l->columnCount()) return {};
            return alignmentOf(l->column(automation::Variant(index.column() + 1)).getAlignment());
        case Qt::FontRole:
            // Only bold items carry a font; the others use the view's.
            if (!item.bold()) return {};
            {
                QFont f = fontOf(l->font());
                f.setBold(true);
                return f;
            }
        default: return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation o, int role) const {
    auto* l = control<ui::ListView>();
    if (!l || role != Qt::DisplayRole || o != Qt::Horizontal || section >= l->columnCount()) return {};
    return qtText(l->column(automation::Variant(section + 1)).getText());
}

}  // namespace uiqt
