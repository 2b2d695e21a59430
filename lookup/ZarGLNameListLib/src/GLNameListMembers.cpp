// The late-bound interface _GLNameList (slot order) and the registration.
#include "ZarGLNameListLib/GLNameList.h"
#include "ZarGLNameListLib/Registration.h"
#include "automation/Registry.h"

namespace ZarGLNameListLib {

// Describes the control to late-bound callers: each name is paired with the member function, or
// the getter and setter, that serves it. The description is built at the first call, kept in a
// static and handed out by reference, so all instances share it. registerClasses enters the class
// in the registry under its ProgID.
const automation::ClassInfo& GLNameList::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<GLNameList>("GLNameList", [](auto& c) {
        c.property("HotTrace", &GLNameList::getHotTrace, &GLNameList::letHotTrace);
        c.objectProperty("PicDefault", &GLNameList::getPicDefault, &GLNameList::setPicDefault);
        c.property("AssetItemType", &GLNameList::getAssetItemType, &GLNameList::letAssetItemType);
        c.property("AssetFilter", &GLNameList::getAssetFilter, &GLNameList::letAssetFilter);
        c.property("FilterIsAsset", &GLNameList::getFilterIsAsset, &GLNameList::letFilterIsAsset);
        c.property("ItemClassID", &GLNameList::getItemClassID, &GLNameList::letItemClassID);
        c.property("UnitGroupID", &GLNameList::getUnitGroupID, &GLNameList::letUnitGroupID);
        c.method("Attach", &GLNameList::attach);
        c.method("Detach", &GLNameList::detach);
        c.method("Detach1", &GLNameList::detach1);
        c.method("OnKeyDown", &GLNameList::onKeyDown);
        c.method("OnKeyUp", &GLNameList::onKeyUp);
        c.property("NameListType", &GLNameList::nameListType, &GLNameList::setNameListType);
        c.property("NoKeyDownKeyUp", &GLNameList::noKeyDownKeyUp, &GLNameList::setNoKeyDownKeyUp);
        c.objectProperty("Picture", &GLNameList::picture, &GLNameList::setPicture);
        // Given a getter only: late-bound code changes the box through Attach and Detach, which
        // also move the hook.
        c.property("TextBox", &GLNameList::textBox);
    });
    return info;
}

// Until this has run, the registry does not know the control under this name.
void registerClasses() { automation::Registry::instance().addClass<GLNameList>("ZarGLNameListLib.GLNameList"); }

}  // namespace ZarGLNameListLib
