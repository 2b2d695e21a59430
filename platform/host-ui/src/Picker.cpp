/*
 * Turns a lookup source into a modal choice and the choice into a LookupResult. The matching items
 * become numbered text lines, the dialog answers with positions in that list, and the positions
 * are mapped back to the items. Each early return hands back the result before setReturnOK(true),
 * so callers test ReturnOK before they read anything else.
 */
#include "Picker.h"

#include "lumo/Vector.h"
#include "ui/Dialogs.h"

namespace hostui {

std::shared_ptr<host::LookupResult> runPicker(const std::shared_ptr<ado::Connection>& accountSet,
                                              const host::PickerRequest& request) {
    auto result = std::make_shared<host::LookupResult>();
    auto items = host::pickerChoices(accountSet, request);
    if (items.empty()) {
        ui::MsgBox("没有可以选择的" + request.source.title + "。", ui::vbInformation, request.source.title);
        return result;
    }

    ui::DialogRequest dialog;
    dialog.kind = ui::DialogKind::Picker;
    dialog.title = request.source.title;
    dialog.text = "请选择" + request.source.title + (request.search.empty() ? "" : "（" + request.search + "）");
    dialog.multiSelect = request.multiSelect;
    for (const auto& item : items) dialog.choices.push_back(item->number() + "  " + item->name());
    ui::DialogAnswer answer = ui::ShowDialog(dialog);
    if (answer.cancelled() || answer.picks.empty()) return result;

    std::vector<std::shared_ptr<host::LookupItem>> chosen;
    // Picks are zero-based positions in items, whose order the choices share; a pick outside the
    // list is dropped.
    for (int pick : answer.picks)
        if (pick >= 0 && static_cast<size_t>(pick) < items.size()) chosen.push_back(items[static_cast<size_t>(pick)]);
    if (chosen.empty()) return result;
    // One row gives the item itself and its ID; two or more give a Vector of items and set no
    // return value. Callers that cast to LookupItem depend on the single case.
    if (chosen.size() == 1) {
        result->setReturnObject(chosen.front());
        result->setReturnValue(chosen.front()->itemID());
    } else {
        auto list = lumo::Vector::create();
        for (const auto& item : chosen) list->add(automation::Variant(item));
        result->setReturnObject(list);
    }
    result->setReturnOK(true);
    return result;
}

}  // namespace hostui
