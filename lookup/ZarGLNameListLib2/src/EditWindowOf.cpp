// The window a lookup serves: a box's own window, or a grid's cell editor.
#include "ZarGLNameListLib2/GLNameList.h"

#include "automation/CaseInsensitive.h"

namespace ZarGLNameListLib2 {

int32_t GLNameList::getEditWindow(const automation::ObjectPtr& object) {
    if (!object) return 0;
    const std::string type = object->className();
    // A grid is served through its cell editor, which the grid does not give yet.
    if (type == "vaSpread" || type == "fpSpread") return 0;
    return object->get("hWnd").toLong();
}

}  // namespace ZarGLNameListLib2
