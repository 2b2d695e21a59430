#pragma once
// The grid and record procedures that the member windows share (the
// system's module modMCFunction): a spreadsheet grid described by parallel
// comma lists, filled from and read back into list vectors of record
// dictionaries keyed by the columns' identifiers (their field names).
//
//   QelMCBaseData::SetupSpreadColumns(grid, "积分,折扣率%,说明", fields, "10,10,10", "13,13,1", "0,0,0", "0,0,0");
//   QelMCBaseData::FillSpreadFromCollection(grid, rows);            // one grid row per dictionary
//   auto back = QelMCBaseData::ReadSpreadRows(grid);                // cell texts under the field names
//
// Cell types: 0 date, 1 text, 9 picture, 10 check box, 13 number (whole 0 to
// 99999999, or 0.00 to 100.00 with two decimals when the caption holds "比例"
// or "率"). A column identified "index" shows the running row number; a
// picture column captioned "|" shares the header of the column before it.
//
// Errors: a list shorter than the captions raises error 9; the routines
// handle none of their own.
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo
namespace ui {
class SpreadGrid;
}

namespace QelMCBaseData {

// The current row: field name to value, in field order.
std::shared_ptr<lumo::Dictionary> RecordsetToDictionary(ado::Recordset& recordset);
// The rows from the current one to the end (the recordset is left at its end).
std::shared_ptr<lumo::Vector> RecordsetToCollection(ado::Recordset& recordset);

// Lays the columns down and leaves the grid with no rows. `picture` is
// accepted and not used.
void SetupSpreadColumns(ui::SpreadGrid& grid, const std::string& captions, std::string& fieldNames,
                        const std::string& widths, const std::string& cellTypes, const std::string& hidden,
                        const std::string& locked, const automation::Variant& picture = {});
// One grid row per item of `rows` (nothing at all when `rows` is not set).
// With `compare`, a cell whose trimmed text differs from the same entry of
// the comparison row turns red.
void FillSpreadFromCollection(ui::SpreadGrid& grid, const std::shared_ptr<lumo::Vector>& rows,
                              const std::shared_ptr<lumo::Vector>& compare = nullptr);
// Every row as a dictionary of cell texts; when column 1 is a check box only
// the ticked rows, without the check box.
std::shared_ptr<lumo::Vector> ReadSpreadRows(ui::SpreadGrid& grid);

}  // namespace QelMCBaseData
