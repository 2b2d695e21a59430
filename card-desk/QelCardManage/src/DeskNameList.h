#pragma once
// The pop-up name list the desk's windows attach to an input box.
#include <cstdint>
#include <string>

#include "automation/Object.h"
#include "ui/InputTool.h"

namespace QelCardManage {

struct NameListSetup {
    int32_t classId;  // LookUpClassID
    std::string filter;
    bool hotTrace;
    int32_t listType;  // the third argument of AttachByHWnd
    bool show;         // show the list at once
};

// Creates the window's name list the first time, detaches it from the box it
// served before and attaches it to `box`. Typing and searching work without
// the list, so a failure is cleared, not raised.
void attachNameList(automation::ObjectPtr& nameList, ui::InputTool& box, const NameListSetup& setup);

}  // namespace QelCardManage
