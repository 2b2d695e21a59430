#pragma once
// BaseDataManage ("QelLSBaseData.BaseDataManage", also created as
// "ZarLSBaseData.BaseDataManage"): the entry to the retail base data of the
// point-of-sale side. ShowBaseData opens the list window of a type (47 POS
// terminals, 49 cashiers, 621 counters, 622 salesclerks, ...) modally and
// returns when it closes; LookupBaseData opens it as a picker and hands the
// chosen row back. One object serves one window at a time; the list, the
// edit window and every change go through the middle tier
// "QelLSMBaseData.BaseDataMaintain".
//
//   auto manage = automation::CreateObject("QelLSBaseData.BaseDataManage");
//   manage->call("ShowBaseData", 621);                  // the counters, until closed
//   auto picked = manage->call("LookupBaseData", 49);   // a ZarVBF.ReturnCollection
//   // ReturnOK True after OK: ReturnObject the chosen row's record, ReturnValue its key;
//   // Nothing when the type's opening right is refused.
//
// A type without windows raises error 91 before any window opens. Errors
// of the middle tier inside the window are shown there; the calls raise
// only what happens before the window opens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace lumo {
class Dictionary;
}

namespace QelLSBaseData {

class ListController;

class BaseDataManage : public automation::Object {
public:
    BaseDataManage();
    ~BaseDataManage() override;
    const automation::ClassInfo& classInfo() const override;

    // Opens the list window of the type; lItemID is the key of the row to
    // select first (-1: the first row).
    void ShowBaseData(int32_t eItwmClass, std::optional<int32_t> lItemID = std::nullopt);
    // The list window as a picker; the ReturnCollection of the opening, or
    // nullptr when the opening right is refused or the type is 48.
    automation::ObjectPtr LookupBaseData(int32_t eItwmClass, std::optional<int32_t> lItemID = std::nullopt);
    // The record of the selected row of the open list (or of the given list
    // view, searched in the cached shop-group vector); nullptr when none.
    std::shared_ptr<lumo::Dictionary> GetSelectedRowInformation(const automation::ObjectPtr& lvInfo = nullptr);
    // An extra condition that every later fetch of the list adds.
    void setFilter(const std::string& filter);

private:
    std::unique_ptr<ListController> controller_;
};

}  // namespace QelLSBaseData
