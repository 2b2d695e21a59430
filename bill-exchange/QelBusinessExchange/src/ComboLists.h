#pragma once
// The combo boxes of the two bill-generation forms and the id lists behind
// them: entry i of a list (from 1) belongs to combo item i - 1.
#include <string>
#include <vector>

#include "BillRecords.h"

namespace ui {
class ComboBox;
}

namespace QelBusinessExchange {

// Fills list and combo from a query answering FItemID and FName; with
// blankEntry an empty first item of id 0 comes first. A failed query leaves
// them empty (the query's failure is shown).
void FillCombo(std::vector<IdNameEntry>& list, ui::ComboBox& combo, const std::string& sql, bool blankEntry);
void SelectComboByID(int32_t id, ui::ComboBox& combo, const std::vector<IdNameEntry>& list);
void SelectComboByName(const std::string& name, ui::ComboBox& combo, const std::vector<IdNameEntry>& list);
// The id of the selected item; nothing selected gives -1.
int32_t selectedId(const ui::ComboBox& combo, const std::vector<IdNameEntry>& list);

}  // namespace QelBusinessExchange
