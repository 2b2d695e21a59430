#include "FrozenTableView.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace uiqt {

namespace {

// Rows past this many are not checked for hiding (a spreadsheet grid's
// hidden rows are near its top; a long list is a ledger grid).
constexpr int kRowsMirrored = 5000;

}  // namespace

FrozenTableView::FrozenTableView(QWidget* parent) : QTableView(parent) {
    // By pixels: a column sliding under the frozen ones is covered bit by
    // bit instead of jumping a whole column out of sight.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
}

QTableView* FrozenTableView::makePane(Pane kind) {
    const bool columnTitles = kind == Pane::Columns, rowTitles = kind == Pane::Rows;
    auto* pane = new QTableView(this);
    pane->setModel(model());
    pane->setSelectionModel(selectionModel());
    pane->setEditTriggers(NoEditTriggers);
    pane->setSelectionMode(selectionMode());
    pane->setSelectionBehavior(selectionBehavior());
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWordWrap(wordWrap());
    pane->setHorizontalScrollMode(ScrollPerPixel);
    pane->setVerticalScrollMode(ScrollPerPixel);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->horizontalHeader()->setVisible(columnTitles);
    pane->horizontalHeader()->setHighlightSections(false);
    pane->verticalHeader()->setVisible(rowTitles);
    pane->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    pane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A pane never scrolls itself to a current cell it does not show (its
    // frozen columns would slide away, the view's cells drawn twice beside
    // them), and never along its frozen side.
    pane->setAutoScroll(false);
    auto keepAtStart = [](QScrollBar* bar) {
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar](int v) {
            if (v != 0) bar->setValue(0);
        });
    };
    if (kind != Pane::Rows) keepAtStart(pane->horizontalScrollBar());
    if (kind != Pane::Columns) keepAtStart(pane->verticalScrollBar());
    // The frozen parts scroll only where the view scrolls them.
    if (kind == Pane::Rows) {
        QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, pane,
                         [pane](int v) { pane->horizontalScrollBar()->setValue(v); });
    }
    if (kind == Pane::Columns) {
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, pane,
                         [pane](int v) { pane->verticalScrollBar()->setValue(v); });
    }
    if (wire_) wire_(*pane);
    pane->show();
    return pane;
}

void FrozenTableView::dropPane(QTableView*& pane) {
    delete pane;
    pane = nullptr;
}

void FrozenTableView::setFrozen(int columns, int rows) {
    columns = std::max(0, columns);
    rows = std::max(0, rows);
    if (columns == frozenCols_ && rows == frozenRows_) return;
    frozenCols_ = columns;
    frozenRows_ = rows;
    // The corner lies over both others: made last, it is drawn on top.
    dropPane(cornerPane_);
    if (frozenCols_ > 0 && !columnsPane_) columnsPane_ = makePane(Pane::Columns);
    if (frozenCols_ == 0) dropPane(columnsPane_);
    if (frozenRows_ > 0 && !rowsPane_) rowsPane_ = makePane(Pane::Rows);
    if (frozenRows_ == 0) dropPane(rowsPane_);
    if (frozenCols_ > 0 && frozenRows_ > 0) cornerPane_ = makePane(Pane::Corner);
    syncPanes();
}

int FrozenTableView::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < std::min(frozenCols_, model() ? model()->columnCount() : 0); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

int FrozenTableView::frozenHeight() const {
    int height = 0;
    for (int r = 0; r < std::min(frozenRows_, model() ? model()->rowCount() : 0); ++r)
        if (!isRowHidden(r)) height += rowHeight(r);
    return height;
}

void FrozenTableView::syncPanes() {
    if (!model()) return;
    const int cols = model()->columnCount(), rows = std::min(model()->rowCount(), kRowsMirrored);
    for (QTableView* pane : {columnsPane_, rowsPane_, cornerPane_}) {
        if (!pane) continue;
        for (int c = 0; c < cols; ++c) {
            if (pane->isColumnHidden(c) != isColumnHidden(c)) pane->setColumnHidden(c, isColumnHidden(c));
            if (pane->columnWidth(c) != columnWidth(c)) pane->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < rows; ++r)
            if (pane->isRowHidden(r) != isRowHidden(r)) pane->setRowHidden(r, isRowHidden(r));
    }
    // The panes' titles as the view shows its own (hidden with them).
    if (columnsPane_) {
        columnsPane_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
        columnsPane_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    }
    if (rowsPane_) {
        rowsPane_->verticalHeader()->setVisible(!verticalHeader()->isHidden());
        rowsPane_->verticalHeader()->setFixedWidth(verticalHeader()->width());
    }
    placePanes();
}

void FrozenTableView::placePanes() {
    const QRect port = viewport()->geometry();
    const int width = std::min(frozenWidth(), port.width()), height = std::min(frozenHeight(), port.height());
    if (columnsPane_) {
        const int top = !horizontalHeader()->isHidden() ? horizontalHeader()->geometry().top() : port.top();
        columnsPane_->setGeometry(port.left(), top, width, port.bottom() + 1 - top);
        columnsPane_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    if (rowsPane_) {
        const int left = !verticalHeader()->isHidden() ? verticalHeader()->geometry().left() : port.left();
        rowsPane_->setGeometry(left, port.top(), port.right() + 1 - left, height);
        rowsPane_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    }
    if (cornerPane_) cornerPane_->setGeometry(port.left(), port.top(), width, height);
}

QRect FrozenTableView::cellRect(const QModelIndex& index) const {
    const bool col = index.column() < frozenCols_, row = index.row() < frozenRows_;
    const QTableView* pane = col && row ? cornerPane_ : col ? columnsPane_ : row ? rowsPane_ : nullptr;
    if (!pane) pane = this;
    const QRect r = pane->visualRect(index);
    return QRect(pane->viewport()->mapTo(this, r.topLeft()), r.size());
}

void FrozenTableView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placePanes();
}

void FrozenTableView::updateGeometries() {
    QTableView::updateGeometries();
    placePanes();
}

void FrozenTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (frozenCols_ == 0 && frozenRows_ == 0) {
        QTableView::scrollTo(index, hint);
        return;
    }
    if (!index.isValid()) return;
    // Only along the axes where the cell is not frozen, and far enough that
    // it is not left under the frozen parts.
    const QRect cell = visualRect(index);
    const QSize port = viewport()->size();
    auto bring = [](QScrollBar* bar, int start, int end, int from, int to) {
        if (start < from) bar->setValue(bar->value() - (from - start));
        else if (end > to) bar->setValue(bar->value() + std::min(end - to, start - from));
    };
    if (index.column() >= frozenCols_)
        bring(horizontalScrollBar(), cell.left(), cell.right() + 1, frozenWidth(), port.width());
    if (index.row() >= frozenRows_)
        bring(verticalScrollBar(), cell.top(), cell.bottom() + 1, frozenHeight(), port.height());
}

}  // namespace uiqt
