/*
 * Lays out a spreadsheet grid from comma lists and moves records between it and vectors of
 * dictionaries. The column ids set during setup are the link: filling looks up each value by its
 * column's id, and reading stores the cell texts under the same ids, so setup has to run before
 * both. Grid rows and columns count from 1, and row 0 holds the captions. The recordset functions
 * just hand over to their QelMCardManage namesakes.
 */
#include "QelMCBaseData/GridProcedures.h"

#include <vector>
#include "FormValues.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/SpreadGrid.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Empty entries are kept so that positions match across the parallel lists: "a,,b" gives three
// parts, and an empty list gives one empty part.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        parts.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The error comes in the middle of setup's loop, so the columns before the short entry are already
// laid down. Surplus entries are ignored.
const std::string& entry(const std::vector<std::string>& list, size_t i) {
    if (i >= list.size()) automation::raise(automation::err::SubscriptOutOfRange, "QelMCBaseData.SetupSpreadColumns");
    return list[i];
}

std::string trimmedText(const automation::Variant& v) { return vb::Trim(v.textOrEmpty()); }

bool isPercentCaption(const std::string& caption) {
    return caption.find("比例") != std::string::npos || caption.find("率") != std::string::npos;
}

}  // namespace

std::shared_ptr<lumo::Dictionary> RecordsetToDictionary(ado::Recordset& recordset) {
    return QelMCardManage::RecordsetToDictionary(recordset);
}

std::shared_ptr<lumo::Vector> RecordsetToCollection(ado::Recordset& recordset) {
    return QelMCardManage::RecordsetToCollection(recordset);
}

void SetupSpreadColumns(ui::SpreadGrid& grid, const std::string& captions, std::string& fieldNames,
                        const std::string& widths, const std::string& cellTypes, const std::string& hidden,
                        const std::string& locked, const automation::Variant&) {
    std::vector<std::string> caption = splitList(captions), field = splitList(fieldNames), width = splitList(widths),
                             type = splitList(cellTypes), hide = splitList(hidden), lock = splitList(locked);
    grid.setMaxRows(0);
    grid.setMaxCols(static_cast<int>(caption.size()));
    for (size_t i = 0; i < caption.size(); ++i) {
        int col = static_cast<int>(i) + 1;
        grid.setText(col, 0, automation::Variant(caption[i]));
        grid.setCol(col);
        // Row -1 addresses the whole column in the spread control. The addressed formats below
        // apply to the current column and row, so both have to be set first; the grid has no rows
        // yet, and the formats are meant for those added later.
        grid.setRow(-1);
        // An entry that is not a number reads as 0 and so makes a date column.
        int cellType = static_cast<int>(vb::Val(entry(type, i)));
        grid.setAddressedFormat("CellType", cellType);
        grid.setColWidth(col, vb::Val(entry(width, i)));
        grid.setAddressedFormat("Lock", entry(lock, i) == "1");
        grid.setColId(col, entry(field, i));
        if (cellType == ui::SpreadGrid::CellNumber) {
            bool percent = isPercentCaption(caption[i]);
            grid.setAddressedFormat("TypeNumberDecPlaces", percent ? 2 : 0);
            grid.setAddressedFormat("TypeNumberMin", percent ? 0.0 : 0.0);
            grid.setAddressedFormat("TypeNumberMax", percent ? 100.0 : 99999999.0);
        } else if (cellType == ui::SpreadGrid::CellCheck || cellType == ui::SpreadGrid::CellPicture) {
            grid.setAddressedFormat("TypeHAlign", 2);
            grid.setAddressedFormat("TypeVAlign", 2);
            // The caption cell to the left is widened over two columns, which needs a left
            // neighbour; hence the test on col.
            if (cellType == ui::SpreadGrid::CellPicture && caption[i] == "|" && col > 1)
                grid.addCellSpan(col - 1, 0, 2, 1);
        }
        grid.setColHidden(col, entry(hide, i) == "1");
    }
}

// Rows are compared by position, not by a key, so both vectors need the same order. Rows beyond
// the end of the comparison are filled without any colouring.
void FillSpreadFromCollection(ui::SpreadGrid& grid, const std::shared_ptr<lumo::Vector>& rows,
                              const std::shared_ptr<lumo::Vector>& compare) {
    if (!rows) return;
    grid.setMaxRows(rows->count());
    int running = 1;
    for (int32_t i = 1; i <= rows->count(); ++i, ++running) {
        auto row = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(i).toObject());
        if (!row) automation::raise(automation::err::ObjectRequired, "QelMCBaseData.FillSpreadFromCollection");
        std::shared_ptr<lumo::Dictionary> other;
        if (compare && i <= compare->count())
            other = std::dynamic_pointer_cast<lumo::Dictionary>(compare->item(i).toObject());
        for (int col = 1; col <= grid.maxCols(); ++col) {
            std::string id = grid.colId(col);
            if (automation::CaseInsensitiveEqual{}(id, "index")) {
                grid.setText(col, i, automation::Variant(running));
                continue;
            }
            const automation::Variant* value = row->find(id);
            if (other) {
                const automation::Variant* before = other->find(id);
                // Only ids present in the comparison row are checked, and a value missing from the
                // new row counts as empty text, so a removed "5" turns red. The texts are
                // compared, not the numbers: "1" and "1.00" differ.
                if (before && trimmedText(*before) != (value ? trimmedText(*value) : std::string())) {
                    grid.setCol(col);
                    grid.setRow(i);
                    grid.setAddressedFormat("ForeColor", Red);
                }
            }
            // This has to come after the comparison, or a removed value would never be marked. The
            // cell itself keeps what it held.
            if (!value) continue;
            int type = grid.cellType(col, i);
            // The column's cell type decides the conversion: in a number cell an empty value
            // becomes 0, while in a date cell it stays blank.
            if (type == ui::SpreadGrid::CellNumber)
                grid.setText(col, i, automation::Variant(vb::Val(value->textOrEmpty())));
            else if (type == ui::SpreadGrid::CellDate)
                grid.setText(
                    col, i,
                    automation::Variant(value->isEmptyOrNull() ? std::string() : vb::Format(*value, "yyyy-mm-dd")));
            else grid.setText(col, i, automation::Variant(value->textOrEmpty()));
        }
    }
}

// Hidden columns and the running number are read back too, and numbers come back as text. A grid
// without rows gives an empty vector, not a null pointer.
std::shared_ptr<lumo::Vector> ReadSpreadRows(ui::SpreadGrid& grid) {
    auto rows = lumo::Vector::create();
    for (int r = 1; r <= grid.maxRows(); ++r) {
        int first = 1;
        // The cell type is asked for row by row. A row whose first cell is an unticked box is
        // skipped, so the result's positions need not match the grid's rows.
        if (grid.cellType(1, r) == ui::SpreadGrid::CellCheck) {
            if (grid.cellValue(1, r) != "1") continue;
            first = 2;
        }
        auto row = lumo::Dictionary::create();
        for (int c = first; c <= grid.maxCols(); ++c)
            row->setItem(grid.colId(c), automation::Variant(grid.getText(c, r)));
        rows->add(automation::Variant(row));
    }
    return rows;
}

}  // namespace QelMCBaseData
