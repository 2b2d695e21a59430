#include "QelMCardManage/AppProperties.h"

#include "automation/Error.h"
#include "automation/Object.h"
#include "system/DesktopWindow.h"
#include "vb/Numbers.h"

namespace QelMCardManage {

automation::Variant GetAppProperty(const std::string& key, const automation::Variant& defaultValue) {
    // The bag the host published on the desktop window under this process's id.
    automation::ObjectPtr bag = sys::DesktopWindow::property(sys::propertyBagName());
    if (!bag) automation::raise(automation::err::ObjectNotSet, "QelPublic.GetAppProperty");
    // Lookup hands the value back with its answer: the bag is searched once.
    automation::Variant value;
    if (bag->call("Lookup", key, automation::byRef(value)).toBool()) return value;
    if (defaultValue.isMissing()) return {};
    return defaultValue;
}

bool IsBranch() { return GetAppProperty("ISBranch", false).toBool(); }

bool IsCardShareType() { return GetAppProperty("SVCardShareType", false).toBool(); }

bool SharesCardsWithHeadOffice() { return IsBranch() && IsCardShareType(); }

std::string GetBranchNum() { return GetAppProperty("BranchNum", "").toString(); }

int32_t GetBranchID() { return automation::Variant(vb::Val(GetAppProperty("BranchID", "").toString())).toLong(); }

}  // namespace QelMCardManage
