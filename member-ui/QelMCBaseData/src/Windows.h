#pragma once
// The windows the entry class opens by entity number: one row per window.
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/Object.h"

namespace ui {
class Form;
}

namespace QelMCBaseData {

struct EntityWindow {
    int32_t entity;
    // A new window, shown modeless by the caller.
    std::function<std::shared_ptr<ui::Form>()> open;
    // Shows a new picker modally in the view mode and answers what it hands
    // back (its ReturnInformation); empty: the entity has no picker.
    std::function<automation::ObjectPtr(int16_t viewMode)> pick;
};

// The row of the entity, or nullptr.
const EntityWindow* entityWindow(int32_t entity);

}  // namespace QelMCBaseData
