#pragma once
// A table view whose leading columns and rows stay in place while the rest
// scrolls under them, as a spreadsheet grid freezes them. Panes over the
// view (the same model and selection, no scroll bars of their own) draw the
// frozen columns, the frozen rows and their corner; the view scrolls by
// pixels and the panes follow it on their free axis, so no column or row is
// skipped as it slides under the frozen ones.
//
//   auto* v = new FrozenTableView(parent);
//   v->setModel(model);
//   v->setPaneWiring([](QTableView& pane) { /* connect clicks as for the view */ });
//   v->setFrozen(1, 2);        // first model column, first two model rows
//   v->syncPanes();            // after hiding or sizing rows and columns
//
// Ownership: the panes are children of the view.
#include <QTableView>

#include <functional>

namespace uiqt {

class FrozenTableView : public QTableView {
public:
    explicit FrozenTableView(QWidget* parent);

    // The leading model columns and rows kept in place (0: none).
    void setFrozen(int columns, int rows);
    int frozenColumns() const { return frozenCols_; }
    int frozenRows() const { return frozenRows_; }
    // Called with each pane when it is made, so that it takes input as the
    // view does (the model's entry points, never its own editing).
    void setPaneWiring(std::function<void(QTableView&)> wire) { wire_ = std::move(wire); }
    // Brings the panes in line with the view: hidden rows and columns,
    // sizes, header sizes, places.
    void syncPanes();

    // The panes: frozen columns, frozen rows, their corner (nullptr when
    // nothing is frozen that way).
    QTableView* columnsPane() const { return columnsPane_; }
    QTableView* rowsPane() const { return rowsPane_; }
    QTableView* cornerPane() const { return cornerPane_; }
    // Where a cell is drawn, in the view's coordinates: in the pane that
    // shows it when it is frozen.
    QRect cellRect(const QModelIndex& index) const;

    // A cell that is not frozen is brought out from under the frozen parts.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;

private:
    enum class Pane { Columns, Rows, Corner };
    QTableView* makePane(Pane kind);
    void dropPane(QTableView*& pane);
    void placePanes();
    int frozenWidth() const;
    int frozenHeight() const;

    int frozenCols_ = 0;
    int frozenRows_ = 0;
    QTableView* columnsPane_ = nullptr;
    QTableView* rowsPane_ = nullptr;
    QTableView* cornerPane_ = nullptr;
    std::function<void(QTableView&)> wire_;
};

}  // namespace uiqt
