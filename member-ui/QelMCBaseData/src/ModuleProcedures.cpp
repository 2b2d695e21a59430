/*
 * Offers the module's windows plain functions for lookups, access rights, the operation log and
 * login properties. A lookup chooses its window by item class, creates it by ProgID and hands back
 * the object it answers. The rights check and the log both fetch the host's data source with the
 * current login set on it, then leave the work to QelMCardManage.
 */
#include "QelMCBaseData/ModuleProcedures.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"
#include "lumo/Dictionary.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"

namespace QelMCBaseData {

namespace {

constexpr const char* GLViewProgId = "QelCorvGLView.GLView";

// An answer that is not an object becomes nullptr, so callers such as openCardTypeLookup must test
// for null before they read ReturnOK.
automation::ObjectPtr objectAnswer(const automation::Variant& v) { return v.isObject() ? v.toObject() : nullptr; }

}  // namespace

automation::ObjectPtr ShowItemLookup(int32_t itemClass, const std::string& searchText, const std::string& filter,
                                     const std::string& cardSearchText) {
    switch (itemClass) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 8:
        case 10: {
            auto options = lumo::Dictionary::create();
            options->setItem("BeShortNumber", false);
            options->setItem("GetDataType", 1);
            options->setItem("Search", searchText);
            auto view = automation::CreateObject(GLViewProgId);
            return objectAnswer(view->call("ItemLookup", itemClass, searchText, filter, automation::Variant(options)));
        }
        // Class 31 is looked up as class 4 with a fixed filter; the caller's search text and
        // filter play no part.
        case 31: {
            auto view = automation::CreateObject(GLViewProgId);
            return objectAnswer(view->call("ItemLookup", 4, automation::Variant::missing(), "Fdetail=0 "));
        }
        case 23:
        case 34:
        case 611:
        case 616: {
            auto view = automation::CreateObject(GLViewProgId);
            return objectAnswer(view->call("SubMesLookup", itemClass, searchText, filter));
        }
        case 50:
        case 51: {
            auto entry = automation::CreateObject("QelMCBaseData.Application");
            // The search text only selects the view mode here: 2 when it is empty, 3 when it is
            // not. The text passed on to the window is cardSearchText.
            int16_t viewMode = searchText.empty() ? 2 : 3;
            return objectAnswer(entry->call("ShowFormReturn", itemClass, false, viewMode,
                                            automation::Variant::missing(), cardSearchText, filter));
        }
        default: return nullptr;
    }
}

namespace {

// The host's data source with the login: a window may ask or log before any
// middle tier has given it the login, and the right asked and the user a log
// row names are the login's.
std::shared_ptr<host::IDataSource> loggedInDataSource() {
    auto dataSource = host::DataSourceGlobal::instance()->dataSource();
    if (!dataSource) return nullptr;
    // An empty login leaves the data source's present setting as it is, instead of overwriting it
    // with nothing.
    if (const std::string login = GetPropsString(); !login.empty()) dataSource->setDsn(login);
    return dataSource;
}

}  // namespace

bool CheckAccess(int32_t objectGroup, int32_t objectId, int32_t desiredAccess, const std::string& source) {
    auto dataSource = loggedInDataSource();
    // Without a data source the right counts as refused. Unlike the log function below, this one
    // lets errors through to the caller.
    if (!dataSource) return false;
    return QelMCardManage::CheckAccess(*dataSource, objectGroup, objectId, desiredAccess, source);
}

bool WriteOperationLog(const std::string& functionId, int16_t logType, const std::string& text,
                       const std::string& machineName, const std::string& ipAddress) {
    // An automation error while logging becomes false, so a log row that cannot be written does
    // not break off the work being logged. Other exceptions still pass.
    try {
        auto dataSource = loggedInDataSource();
        if (!dataSource) return false;
        return QelMCardManage::WriteOperationLog(*dataSource, functionId, logType, text, machineName, ipAddress);
    } catch (const automation::AutomationError&) {
        return false;
    }
}

std::string GetTimeText() {
    automation::Date now = vb::Clock::instance().now();
    // The parts are not padded with zeros: three seconds past 9:05 gives " 9:5:3", leading space
    // included.
    return " " + std::to_string(vb::Hour(now)) + ":" + std::to_string(vb::Minute(now)) + ":" +
           std::to_string(vb::Second(now));
}

std::string GetPropsString() { return QelMCardManage::GetPropsString(); }

automation::Variant GetSharePropsValue(const std::string& name, const automation::Variant&) {
    return QelMCardManage::GetSharePropsValue(name);
}

}  // namespace QelMCBaseData
