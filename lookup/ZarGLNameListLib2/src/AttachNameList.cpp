#include "ZarGLNameListLib2/AttachNameList.h"

#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "ui/Form.h"
#include "ui/InputTool.h"

namespace ZarGLNameListLib2 {

bool attachNameList(automation::ObjectPtr& nameList, ui::InputTool& box, const NameListSetup& setup,
                    const std::function<void(automation::Object&)>& created) {
    try {
        if (!nameList) {
            nameList = automation::CreateObject("QelGLNameListLib2.GLNameList");
            if (created) created(*nameList);
        } else {
            nameList->call("Detach");
        }
        nameList->let("LookUpClassID", setup.classId);
        nameList->let("Filter", setup.filter);
        nameList->let("NoKeyDownKeyUp", false);
        nameList->let("HotTrace", setup.hotTrace);
        if (box.subHWnd() == 0) return false;
        nameList->call("AttachByHWnd", box.subHWnd(),
                       automation::Variant(std::static_pointer_cast<automation::Object>(box.textFont())),
                       setup.listType);
        // Never while the box's form opens, when the focus arrives in its
        // first box before the person did anything: the list would cover the
        // window before anything is typed.
        if (setup.show && !(box.form() && box.form()->opening())) nameList->call("ShowMyNameListWindow");
        return true;
    } catch (...) {
        automation::DropError(automation::Dropped::Convenience);  // the box takes typing without its list
        return false;
    }
}

}  // namespace ZarGLNameListLib2
