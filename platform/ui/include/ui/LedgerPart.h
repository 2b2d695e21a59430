#pragma once
// A part of a ledger grid as late-bound callers reach it: its Face, a
// Cell(row, col), the selection Sel, a Row(r), a Col(c), the print
// settings PrintSet or its merged cells Merge (UnmergeAll, MergeCell(row1,
// col1, row2, col2)). Parts are views: they read and write the grid.
#include <memory>
#include <string>

#include "automation/Object.h"

namespace ui {

class LedgerGrid;

class LedgerPart : public automation::Object {
public:
    enum Kind { Face, Cell, Selection, Row, Column, PrintSet, Merge };

    LedgerPart(std::shared_ptr<LedgerGrid> grid, Kind kind, int row = 0, int col = 0)
        : grid_(std::move(grid)), kind_(kind), row_(row), col_(col) {}

    std::string className() const override;
    automation::DispId idOfName(std::string_view name) const override;
    automation::Variant invoke(automation::DispId id, automation::CallType type,
                               std::span<automation::Variant> args) override;

private:
    std::shared_ptr<LedgerGrid> grid_;
    Kind kind_;
    int row_, col_;
    mutable std::vector<std::string> names_;  // member names handed out as ids
};

}  // namespace ui
