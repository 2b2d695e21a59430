// The window a lookup serves: a box's own window, or a grid's cell editor.
#include "ZarGLNameListLib2/GLNameList.h"

#include "automation/CaseInsensitive.h"

namespace ZarGLNameListLib2 {

int32_t GLNameList::getEditWindow(const automation::ObjectPtr& object) {
    if (!object) return 0;
    const std::string type = object->className();
    // A grid is served through its in-place cell editor, the child window its
    // key and edit messages pass through while a cell is edited.
    if (type == "vaSpread" || type == "fpSpread")
        return object->hasMember("EditHWnd") ? object->get("EditHWnd").toLong() : 0;
    return object->get("hWnd").toLong();
}

}  // namespace ZarGLNameListLib2
