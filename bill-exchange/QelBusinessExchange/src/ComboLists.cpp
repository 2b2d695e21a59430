/*
 * Keeps a combo box and its id list in step, so that a selection can be turned into an id and
 * back. The list carries one unused entry at its front, which shifts it by one against the combo;
 * filling, selecting and reading all rely on that shift.
 */
#include "ComboLists.h"

#include "ado/Recordset.h"
#include "modPublic.h"
#include "ui/ComboBox.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

void FillCombo(std::vector<IdNameEntry>& list, ui::ComboBox& combo, const std::string& sql, bool blankEntry) {
    if (vb::Trim(sql).empty()) return;
    // The entry at index 0 belongs to no combo item; without it every lookup here would be off by
    // one.
    list.assign(1, IdNameEntry{});
    combo.clear();
    auto rs = GetRecordset(sql);
    if (!rs) return;
    // An empty result gets no blank item either.
    if (blankEntry && !rs->eof()) {
        list.push_back(IdNameEntry{0, ""});
        combo.addItem("");
    }
    for (; !rs->eof(); rs->moveNext()) {
        IdNameEntry e{longOf(rs->value("FItemID")), rs->value("FName").textOrEmpty()};
        combo.addItem(e.FName);
        list.push_back(std::move(e));
    }
}

void SelectComboByID(int32_t id, ui::ComboBox& combo, const std::vector<IdNameEntry>& list) {
    if (combo.listCount() == 0) return;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].FItemID == id) {
            combo.setListIndex(static_cast<int>(i) - 1);
            return;
        }
    }
    combo.setListIndex(-1);
}

void SelectComboByName(const std::string& name, ui::ComboBox& combo, const std::vector<IdNameEntry>& list) {
    if (combo.listCount() == 0) return;
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Compares as text, ignoring case; of several equal names the first is selected.
        if (vb::StrComp(list[i].FName, name, vb::CompareMethod::Text) == 0) {
            combo.setListIndex(static_cast<int>(i) - 1);
            return;
        }
    }
    combo.setListIndex(-1);
}

int32_t selectedId(const ui::ComboBox& combo, const std::vector<IdNameEntry>& list) {
    int index = combo.listIndex();
    // Item 2 reads list[3], so the list must have at least four entries.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= list.size()) return -1;
    return list[index + 1].FItemID;
}

}  // namespace QelBusinessExchange
