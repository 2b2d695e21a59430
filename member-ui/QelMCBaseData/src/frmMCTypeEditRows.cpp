// The buttons that add and delete rule rows, and the fixed rate copied into
// every category row.
#include "frmMCTypeEdit.h"
#include "vb/Numbers.h"

namespace QelMCBaseData {

namespace {

// Upper limit preset in a new spend band. It should be lowered before a further band is added: the
// next one would start at 1000000 with an upper limit of 999999, and checkSpendLadderRows refuses
// that.
constexpr double OpenUpperLimit = 999999;

}  // namespace

// Adds one row at the end and puts the cursor in it. The row count is raised first, so the row
// named in insertRows lies inside the grid.
void frmMCTypeEdit::appendRow(ui::SpreadGrid& grid, int col) {
    int32_t row = grid.maxRows() + 1;
    grid.setMaxRows(row);
    grid.insertRows(row, 1);
    grid.setActiveCell(col, row);
}

// Index 0 is the discount grid, 1 the point grid and 2 the stored-value ladder. A row is added
// only if the existing ones pass their check: spend bands as a whole, because they depend on one
// another, and the other grids by their last row. In discount way 0 nothing is added.
void frmMCTypeEdit::addRowClicked(int index) {
    if (index == 0) {
        if (saleWay_ == 2) {
            if (fpDisc.maxRows() > 0 && !checkSpendLadderRows(true, 0)) {
                focusOn(fpDisc);
                refreshEditorState();
                return;
            }
            appendRow(fpDisc, 2);
            int32_t row = fpDisc.maxRows();
            if (row == 1) {
                fpDisc.setText(1, row, automation::Variant(1));
            } else {
                // A later band starts one above the previous upper limit, so 500 gives 501. The
                // cell is locked because discountCellChanged keeps it in step with that limit.
                fpDisc.setText(1, row, automation::Variant(vb::Val(fpDisc.cellValue(2, row - 1)) + 1));
                fpDisc.setCol(1);
                fpDisc.setRow(row);
                fpDisc.setAddressedFormat("Lock", true);
            }
            fpDisc.setText(2, row, automation::Variant(OpenUpperLimit));
            fpDisc.setActiveCell(2, row);
            focusOn(fpDisc);
        } else if (saleWay_ == 1) {
            if (fpDisc.maxRows() > 0 && !checkPointsLadderRows(false, fpDisc.maxRows())) {
                refreshEditorState();
                return;
            }
            appendRow(fpDisc, 1);
            focusOn(fpDisc);
        }
    } else if (index == 1) {
        pointRulesChanged_ = true;
        if (chkPoint.checked() && pointWay_ == 0 &&
            (fpPoint.maxRows() == 0 || checkPointGridRows(false, fpPoint.maxRows()))) {
            appendRow(fpPoint, 1);
            focusOn(fpPoint);
        }
    } else if (index == 2) {
        storedValueRulesChanged_ = true;
        if (chkStore.checked() && (fpStore.maxRows() == 0 || checkStoreGridRows(false, fpStore.maxRows()))) {
            appendRow(fpStore, 1);
            focusOn(fpStore);
        }
    }
    refreshEditorState();
}

// Deletes the active row, or the last one if the active row is out of range. The change marks are
// set before the test for an empty grid.
void frmMCTypeEdit::deleteRowClicked(int index) {
    if (index == 1) pointRulesChanged_ = true;
    if (index == 2) storedValueRulesChanged_ = true;
    ui::SpreadGrid& grid = ruleGrid(index);
    if (grid.maxRows() < 1) return;
    int32_t row = grid.activeRow();
    if (row < 1 || row > grid.maxRows()) row = grid.maxRows();
    // With bands 1 to 100, 101 to 200 and 201 to 300, deleting the second leaves 1 to 100 and 101
    // to 300. If the first band is deleted, the next keeps its own lower limit.
    if (index == 0 && saleWay_ == 2 && row > 1 && row < grid.maxRows()) {
        // The band below starts where the deleted one started: no gap.
        grid.setText(1, row + 1, automation::Variant(vb::Val(grid.cellValue(1, row))));
    }
    grid.deleteRows(row, 1);
    grid.setMaxRows(grid.maxRows() - 1);
    dirty_ = true;
    discountRowsEdited_ = true;
    refreshEditorState();
}

// Column 6 from the right is the rate column of the way 0 layout. Rows hidden in closed branches
// get the rate too, so the tree need not be opened first.
void frmMCTypeEdit::configClicked() {
    int col = discountCol(6);
    for (int32_t r = 1; r <= fpDisc.maxRows(); ++r) fpDisc.setText(col, r, automation::Variant(fltFixRate.value()));
    fltFixRate.setValue(0);
    refreshEditorState();
}

}  // namespace QelMCBaseData
