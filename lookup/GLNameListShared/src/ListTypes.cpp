/*
 * Fills the popup with the units whose name contains a text, number in column 1, name in column 2
 * and a picture for the row, then sorts and shows it, or hides it when no unit fits.
 */
#include "GLNameListShared/ListTypes.h"

#include <vector>

namespace glnamelist {

void showUnits(PopupList& popup, const automation::ObjectPtr& units, const std::string& containing,
               const std::function<automation::Variant(const std::string& number)>& pictureOf, bool byLocation) {
    const int32_t count = units->get("Count").toLong();
    std::vector<automation::ObjectPtr> chosen;
    for (int32_t i = 1; i <= count; ++i) {
        auto unit = units->get("Item", i).toObject();
        // The match is case-sensitive; an empty text takes every unit.
        if (containing.empty() || unit->get("Name").toString().find(containing) != std::string::npos)
            chosen.push_back(unit);
    }
    // The units are chosen beforehand because the row count must be set before any text: setting
    // Rows later would wipe it.
    popup.setUp({2, 1, std::nullopt, static_cast<int32_t>(chosen.size())});
    if (chosen.empty()) {
        popup.hide();
        return;
    }
    for (size_t j = 0; j < chosen.size(); ++j) {
        const int32_t row = static_cast<int32_t>(j + 1);
        const std::string number = chosen[j]->get("Number").toString();
        popup.setText(row, 1, number);
        popup.setText(row, 2, chosen[j]->get("Name").toString());
        popup.setPicture(row, pictureOf(number));
    }
    popup.sortRows();
    if (byLocation) popup.showLocation();
    else popup.show();
}

}  // namespace glnamelist
