#pragma once
// Attaching a window's pop-up name list to one of its input boxes, the one
// procedure the member and card-desk windows share.
//
//     automation::ObjectPtr nameList;   // the window's own, kept while the window lives
//     ZarGLNameListLib2::attachNameList(nameList, box, {51, "", true, 18, true},
//                                       [&](automation::Object& created) { ...connect ReturnName... });
//
// The first call creates the list ("QelGLNameListLib2.GLNameList", through
// the registry) and hands it to `created` once, so that the window can
// connect its events; later calls detach it from the box it served before.
// Then it sets the class, the filter, NoKeyDownKeyUp (False) and HotTrace,
// attaches it to the box's edit window with the box's font and the list
// type, and, when asked, shows the list at once, except while the box's
// form opens (the focus arriving in its first box shows no list before the
// person did anything: typing or F8 opens it). Typing, F7 and the lookup
// button work without the list, so a failure is cleared, not raised: the
// answer says whether the list is attached. A list that could not be made
// stays empty, and the next call tries again.
#include <cstdint>
#include <functional>
#include <string>

#include "automation/Object.h"

namespace ui {
class InputTool;
}

namespace ZarGLNameListLib2 {

struct NameListSetup {
    int32_t classId;  // LookUpClassID
    std::string filter;
    bool hotTrace;
    int32_t listType;  // the third argument of AttachByHWnd
    bool show;         // show the list at once (ShowMyNameListWindow), unless the form is opening
};

bool attachNameList(automation::ObjectPtr& nameList, ui::InputTool& box, const NameListSetup& setup,
                    const std::function<void(automation::Object&)>& created = {});

}  // namespace ZarGLNameListLib2
