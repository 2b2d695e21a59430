#pragma once
// The grouping lists of the filter forms: rows by edition, found by their
// item data.
//
//   const ComboRow rows[] = {{0, "商品", 7}, {1, "会员", 7}};
//   FillComboFromList(cboGroup, rows);            // the rows of the edition, the first selected
//   cboGroup.setListIndex(FindComboItemData(&cboGroup, 1));
//
// Nothing here raises but what the combo box raises.
#include <cstdint>
#include <span>
#include <string>

namespace ui {
class ComboBox;
}

namespace QelRetailRpt {

struct ComboRow {
    int32_t id;
    std::string text;
    int32_t mask;
};
// -1 when the combo box is missing or empty or no entry carries the value.
int16_t FindComboItemData(const ui::ComboBox* combo, int32_t value);
// Fills the rows of the current edition (mask And edition = edition), as a
// list that takes nothing typed; selects the row of `selectId`, else the first.
void FillComboFromList(ui::ComboBox& combo, std::span<const ComboRow> rows, int32_t selectId = 0);

}  // namespace QelRetailRpt
