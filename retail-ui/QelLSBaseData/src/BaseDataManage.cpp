/*
 * Exposes the base data windows as an automation object that passes its work to one
 * ListController. Showing and picking are the same openList call, told apart by its last argument.
 * Because the controller lives as long as the object, a filter set once stays with it for later
 * openings.
 */
#include "QelLSBaseData/BaseDataManage.h"

#include "ListController.h"
#include "ZarVBF/ReturnCollection.h"
#include "lumo/Dictionary.h"
#include "ui/ListView.h"

namespace QelLSBaseData {

BaseDataManage::BaseDataManage() : controller_(std::make_unique<ListController>()) {}
BaseDataManage::~BaseDataManage() = default;

const automation::ClassInfo& BaseDataManage::classInfo() const {
    // Built on the first call and then shared by all instances.
    static const automation::ClassInfo info =
        automation::ClassInfo::build<BaseDataManage>("BaseDataManage", [](auto& c) {
            c.method("ShowBaseData", &BaseDataManage::ShowBaseData);
            c.method("LookupBaseData", &BaseDataManage::LookupBaseData);
            // Registered raw because its argument is optional: a missing or non-object argument
            // becomes a null pointer, the same as calling without a list view.
            c.raw("GetSelectedRowInformation", 0, 1, [](BaseDataManage& m, std::span<automation::Variant> a) {
                automation::ObjectPtr lv;
                if (!a.empty() && a[0].isObject()) lv = a[0].obj();
                return automation::Variant(m.GetSelectedRowInformation(lv));
            });
            c.writeOnly("Filter", &BaseDataManage::setFilter);
        });
    return info;
}

void BaseDataManage::ShowBaseData(int32_t eItwmClass, std::optional<int32_t> lItemID) {
    // A missing key becomes -1, which selects the first row. The controller's result is dropped
    // here, while LookupBaseData returns it.
    controller_->openList(eItwmClass, lItemID.value_or(-1), false);
}

automation::ObjectPtr BaseDataManage::LookupBaseData(int32_t eItwmClass, std::optional<int32_t> lItemID) {
    return controller_->openList(eItwmClass, lItemID.value_or(-1), true);
}

std::shared_ptr<lumo::Dictionary> BaseDataManage::GetSelectedRowInformation(const automation::ObjectPtr& lvInfo) {
    // The cast gives null for an object that is not a list view, so such an argument is handled
    // like none at all.
    return controller_->selectedRowInformation(dynamic_cast<ui::ListView*>(lvInfo.get()));
}

void BaseDataManage::setFilter(const std::string& filter) { controller_->setFilter(filter); }

}  // namespace QelLSBaseData
