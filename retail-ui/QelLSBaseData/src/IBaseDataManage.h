#pragma once
// What every list window of the component offers its controller: its
// columns, its buttons' states, modal showing and a named hook that the
// controller calls after each fill ("AfterFillListView").
#include <span>
#include <string>

#include "automation/Variant.h"

namespace QelLSBaseData {

class IBaseDataManage {
public:
    virtual ~IBaseDataManage() = default;
    virtual automation::Variant CallFunction(const std::string& functionName,
                                             std::span<automation::Variant> parameters) = 0;
    virtual void InitializeListView() = 0;
    virtual bool Load(int32_t vbMod) = 0;
    virtual void SetOperationButton(bool blnInitialize) = 0;
    // The cashier list's m_blLookup: the list is open as a picker.
    virtual void setLookupMode(bool) {}
};

}  // namespace QelLSBaseData
