#include "Windows.h"

#include <vector>

#include "frmCardTypeUp.h"
#include "frmMCType.h"
#include "ui/Form.h"

namespace QelMCBaseData {

namespace {

const std::vector<EntityWindow>& windows() {
    static const std::vector<EntityWindow> table = {
        {51, [] { return std::shared_ptr<ui::Form>(std::make_shared<frmMCType>()); },
         [](int16_t viewMode) -> automation::ObjectPtr {
             auto list = std::make_shared<frmMCType>();
             list->setViewMode(viewMode);
             list->show(1);
             automation::ObjectPtr picked = list->returnInformation();
             if (list->isLoaded()) list->unload();
             return picked;
         }},
        {53, [] { return std::shared_ptr<ui::Form>(std::make_shared<frmCardTypeUp>()); }, nullptr},
    };
    return table;
}

}  // namespace

const EntityWindow* entityWindow(int32_t entity) {
    for (const auto& w : windows())
        if (w.entity == entity) return &w;
    return nullptr;
}

}  // namespace QelMCBaseData
