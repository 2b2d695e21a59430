#pragma once
// The relay between Bar and its window: every call becomes an event of the
// same name (SetActive raises "Active"), which the window handles.
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace QelRetailRpt {

class clsPass : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    void setBarMaxValue(int32_t value) { events().raiseValues("SetBarMaxValue", value); }
    void setBarMinValue(int32_t value) { events().raiseValues("SetBarMinValue", value); }
    void setBarValue(int32_t value) { events().raiseValues("SetBarValue", value); }
    void setMsg(const std::string& msg) { events().raiseValues("SetMsg", msg); }
    void setBarValueWithMax() { events().raise("SetBarValueWithMax"); }
    void unload() { events().raise("Unload"); }
    void setActive() { events().raise("Active"); }
    void hideProgBar() { events().raise("HideProgBar"); }
    void showProgBar() { events().raise("ShowProgBar"); }
};

}  // namespace QelRetailRpt
