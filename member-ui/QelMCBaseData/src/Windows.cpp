/*
 * Maps an entity number to the functions that open its window or run its picker. Opening only
 * creates the window and leaves showing it to the caller, while picking shows it modally, collects
 * the answer and unloads it.
 */
#include "Windows.h"

#include <vector>

#include "frmBatchMakeCard.h"
#include "frmCardTypeUp.h"
#include "frmMCType.h"
#include "frmMemberCard.h"
#include "ui/Form.h"

namespace QelMCBaseData {

namespace {

// The table is built once and lives until the program ends, so the row pointers entityWindow gives
// out stay valid. Entities 52 and 53 have an empty pick, which must be tested before it is called.
const std::vector<EntityWindow>& windows() {
    static const std::vector<EntityWindow> table = {
        {50,
         [](const std::string& subFunc) {
             auto list = std::make_shared<frmMemberCard>();
             list->setSubFunc(subFunc);
             return std::shared_ptr<ui::Form>(list);
         },
         false,
         [](const PickRequest& r) -> automation::ObjectPtr {
             auto picker = std::make_shared<frmMemberCard>();
             picker->setViewMode(r.viewMode);
             picker->setMultiSel(r.multiSel);
             picker->setFilter(r.filter);
             picker->setSearchMode(r.searchMode);
             picker->setSearchText(r.searchText);
             // A modal show returns only once the picker is closed or hidden, so the settings have
             // to be made before it.
             picker->show(1);
             automation::ObjectPtr picked = picker->returnInformation();
             // The answer is taken before unloading, and a picker already unloaded is not unloaded
             // again.
             if (picker->isLoaded()) picker->unload();
             return picked;
         }},
        {51, [](const std::string&) { return std::shared_ptr<ui::Form>(std::make_shared<frmMCType>()); }, false,
         [](const PickRequest& r) -> automation::ObjectPtr {
             auto list = std::make_shared<frmMCType>();
             // Of the request, this picker uses the view mode only.
             list->setViewMode(r.viewMode);
             list->show(1);
             automation::ObjectPtr picked = list->returnInformation();
             if (list->isLoaded()) list->unload();
             return picked;
         }},
        {52, [](const std::string&) { return std::shared_ptr<ui::Form>(std::make_shared<frmBatchMakeCard>()); }, true,
         nullptr},
        {53, [](const std::string&) { return std::shared_ptr<ui::Form>(std::make_shared<frmCardTypeUp>()); }, false,
         nullptr},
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
