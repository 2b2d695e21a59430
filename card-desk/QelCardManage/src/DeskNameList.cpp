/*
 * Attaches the pop-up name list to an input box, creating the list object on first use and
 * detaching it from its former box on later calls.
 */
#include "DeskNameList.h"

#include "automation/ErrorTrap.h"
#include "automation/Registry.h"

namespace QelCardManage {

void attachNameList(automation::ObjectPtr& nameList, ui::InputTool& box, const NameListSetup& setup) {
    try {
        if (!nameList) nameList = automation::CreateObject("QelGLNameListLib2.GLNameList");
        else nameList->call("Detach");
        nameList->let("LookUpClassID", setup.classId);
        nameList->let("Filter", setup.filter);
        nameList->let("NoKeyDownKeyUp", false);
        nameList->let("HotTrace", setup.hotTrace);
        // Without an inner window there is nothing to attach to: the settings are made, but no
        // list is attached or shown.
        if (box.subHWnd() != 0) {
            nameList->call("AttachByHWnd", box.subHWnd(),
                           automation::Variant(std::static_pointer_cast<automation::Object>(box.textFont())),
                           setup.listType);
            if (setup.show) nameList->call("ShowMyNameListWindow");
        }
    } catch (...) {
        // A failure is cleared without a notice, so the caller does not learn of it.
        automation::TrapError();
        automation::Err().clear();
    }
}

}  // namespace QelCardManage
