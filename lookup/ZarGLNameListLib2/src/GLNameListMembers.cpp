// The late-bound interface _GLNameList (slot order) and the registration.
#include "GLNameListShared/PopupList.h"
#include "ZarGLNameListLib2/GLNameList.h"
#include "ZarGLNameListLib2/Registration.h"
#include "automation/Registry.h"

namespace ZarGLNameListLib2 {

// Gives late-bound callers the control by name: classInfo maps member names to methods of
// GLNameList, and registerClasses puts the class into the registry under two program ids. The
// table is built once, at the first call, and serves every instance, so it holds method pointers
// and no state of one control. A property listed with a getter alone, such as HasAttached or
// TextBox, cannot be assigned by name.
const automation::ClassInfo& GLNameList::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<GLNameList>("GLNameList", [](auto& c) {
        c.property("HotTrace", &GLNameList::hotTrace, &GLNameList::setHotTrace);
        c.objectProperty("PicDefault", &GLNameList::picDefault, &GLNameList::setPicDefault);
        c.property("LookUpClassID", &GLNameList::lookUpClassID, &GLNameList::setLookUpClassID);
        c.property("UnitGroupID", &GLNameList::unitGroupID, &GLNameList::setUnitGroupID);
        c.method("Attach", &GLNameList::attach);
        c.method("AttachByHWnd", &GLNameList::attachByHWnd);
        c.method("Detach", &GLNameList::detach);
        c.method("OnKeyDown", &GLNameList::onKeyDown);
        c.method("OnKeyUp", &GLNameList::onKeyUp);
        c.method("ShowMyNameListWindow", &GLNameList::showMyNameListWindow);
        c.property("Filter", &GLNameList::filter, &GLNameList::setFilter);
        c.property("GetDataType", &GLNameList::getDataType, &GLNameList::setGetDataType);
        c.property("HasAttached", &GLNameList::hasAttached);
        c.property("NameListType", &GLNameList::nameListType, &GLNameList::setNameListType);
        c.property("NoKeyDownKeyUp", &GLNameList::noKeyDownKeyUp, &GLNameList::setNoKeyDownKeyUp);
        c.objectProperty("Picture", &GLNameList::picture, &GLNameList::setPicture);
        c.property("TextBox", &GLNameList::textBox);
        c.property("TopN", &GLNameList::topN, &GLNameList::setTopN);
        c.writeOnly("DisplayDeleted", &GLNameList::setDisplayDeleted);
    });
    return info;
}

// Must run before attachNameList, which creates the control by the second name; with neither name
// registered the creation fails, and attachNameList drops the error and answers false.
void registerClasses() {
    automation::Registry::instance().addClass<GLNameList>("ZarGLNameListLib2.GLNameList",
                                                          {"QelGLNameListLib2.GLNameList"});
}

}  // namespace ZarGLNameListLib2
