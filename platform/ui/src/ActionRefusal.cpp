/*
 * Words the refusal of an action on a control (its field's name, the items to choose from) and
 * raises it as an automation error with the control's class name.
 */
#include "ui/ActionRefusal.h"

#include "automation/Error.h"
#include "columnrules/Refusal.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Texts.h"

namespace ui {

std::string fieldText(const Control& control) { return columnrules::fieldText(control.fieldName(), app().language()); }

std::string offeredItems(const std::vector<std::string>& items) {
    constexpr size_t kListed = 12;
    std::string list;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) list += (i ? "、“" : "“") + items[i] + "”";
    // The number is the total, not the remainder: 15 items show 12 and then 15.
    if (items.size() > kListed) list += uiText("……（共 {} 项）", {std::to_string(items.size())});
    return list.empty() ? uiText("（没有）") : list;
}

void refuseAction(const Control& control, int number, const std::string& text) {
    automation::raise(number, control.className(), text);
}

}  // namespace ui
