#pragma once
// The windows the entry class opens by entity number: one row per window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "automation/Object.h"

namespace ui {
class Form;
}

namespace QelMCBaseData {

// What a caller of a picker asks of it.
struct PickRequest {
    bool multiSel = false;
    int16_t viewMode = 0;
    int32_t searchMode = 0;
    std::string searchText;
    std::string filter;
};

struct EntityWindow {
    int32_t entity;
    // A new window for the sub-function, shown by the caller (modally when `modal`).
    std::function<std::shared_ptr<ui::Form>(const std::string& subFunc)> open;
    bool modal;
    // Shows a new picker modally and answers what it hands back (its
    // ReturnInformation); empty: the entity has no picker.
    std::function<automation::ObjectPtr(const PickRequest&)> pick;
};

// The row of the entity, or nullptr.
const EntityWindow* entityWindow(int32_t entity);

}  // namespace QelMCBaseData
