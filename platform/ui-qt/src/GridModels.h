#pragma once
// Item models over the runtime's grids and lists: the views ask only for the
// cells they show, so a list of 100,000 rows makes no more widgets or cell
// texts than fit the window. Each model is told of a change by refresh(),
// which costs nothing per row: the views fetch again what they show.
#include <QAbstractTableModel>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/Object.h"

namespace ui {
class Control;
class SpreadGrid;
class LedgerGrid;
class ListView;
}  // namespace ui

namespace uiqt {

class ControlTableModel : public QAbstractTableModel {
public:
    explicit ControlTableModel(ui::Control& c);
    // The control changed: sizes and the shown cells are read again.
    virtual void refresh();
    // The model row and column of a grid cell (-1 when hidden or outside).
    virtual int rowOfCell(int row) const { return row - 1; }
    virtual int columnOfCell(int col) const { return col - 1; }
    // Back: the control's row and column of a model index.
    virtual int cellRow(int modelRow) const { return modelRow + 1; }
    virtual int cellColumn(int modelColumn) const { return modelColumn + 1; }
    // Pixel width of a model column as the control sets it (-1: default).
    virtual int columnPixels(int modelColumn) const { return -1; }
    bool alive() const { return loadedControl() != nullptr; }

protected:
    // The control while its form is loaded (nullptr after): a window going
    // away after its form unloaded asks the form's code for nothing, whose
    // row texts may be gone with the unload.
    template <class T>
    T* control() const {
        return dynamic_cast<T*>(loadedControl());
    }
    ui::Control* loadedControl() const;
    std::weak_ptr<automation::Object> control_;
    int rows_ = 0;
    int cols_ = 0;
    virtual void measure() = 0;
};

// The spreadsheet grid: rows 1..MaxRows, columns 1..MaxCols without the
// hidden ones; header rows as the horizontal header; the cell being edited
// shows the editor's text.
class SpreadGridModel : public ControlTableModel {
public:
    explicit SpreadGridModel(ui::SpreadGrid& g);
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    int columnOfCell(int col) const override;
    int cellColumn(int modelColumn) const override;
    int columnPixels(int modelColumn) const override;

private:
    void measure() override;
    // The first section and the count of sections of the header span that
    // holds `section` (SpanningHeader); nothing for a title alone.
    QVariant headerSpanOf(const ui::SpreadGrid& g, int section) const;
    std::vector<int> shownCols_;
};

// The ledger grid: its rows come from the form's GetRowText, fetched for the
// rows shown and kept until the next change.
class LedgerGridModel : public ControlTableModel {
public:
    explicit LedgerGridModel(ui::LedgerGrid& g);
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void refresh() override;
    int rowOfCell(int row) const override;
    int cellRow(int modelRow) const override;
    int columnPixels(int modelColumn) const override;
    // Rows fetched from the form since the last change (the benchmark and
    // the tests see that a long list is read as far as it is shown).
    size_t rowsFetched() const { return cache_.size(); }

private:
    void measure() override;
    const std::vector<std::string>& cells(int row) const;
    mutable std::map<int, std::vector<std::string>> cache_;
};

// A list view in report view: its items, the sub-items as columns.
class ListViewModel : public ControlTableModel {
public:
    explicit ListViewModel(ui::ListView& l);
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    int columnPixels(int modelColumn) const override;

private:
    void measure() override;
};

}  // namespace uiqt
