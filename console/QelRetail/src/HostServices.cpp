/*
 * Keeps the host main object in one process-wide slot and reaches the host's late-bound components
 * for the console's other classes. Each property read creates a properties object and asks it for
 * the entry under this process's id, so a changed login is seen on the next read. A failed
 * transaction log write ends as a line in the system log, while errors from the property reads and
 * the class bill reach the caller.
 */
#include "HostServices.h"

#include <syslog.h>

#include "automation/Registry.h"
#include "host/ProxyGlobal.h"
#include "sqldb/WriterWait.h"
#include "system/DesktopWindow.h"

namespace QelRetail {

namespace {

automation::ObjectPtr& mainAppSlot() {
    static automation::ObjectPtr held;
    return held;
}

automation::Variant sharedProperty(std::string_view progId, std::string_view name) {
    automation::ObjectPtr props = automation::CreateObject(progId);
    return props->call("GetProperty", sys::currentProcessId(), std::string(name));
}

}  // namespace

void holdMainApp(automation::ObjectPtr mainApp) { mainAppSlot() = std::move(mainApp); }

automation::ObjectPtr heldMainApp() { return mainAppSlot(); }

automation::ObjectPtr getMainApp() {
    // The slot is assigned after the fetch has succeeded, so an error leaves it empty and the next
    // call tries again. This entry comes from ZarPropsMgr, the other shared properties from
    // QelPropsMgr.
    if (!mainAppSlot()) mainAppSlot() = sharedProperty("ZarPropsMgr.ShareProps", "XWMainApp").toObject();
    return mainAppSlot();
}

automation::Variant getSharePropsValue(std::string_view name) { return sharedProperty("QelPropsMgr.ShareProps", name); }

std::string getPropsString() { return getSharePropsValue("PropsString").toString(); }

std::string getUserName() { return moduleParser().getUserName(); }

RetailModule::MParse& moduleParser() {
    static RetailModule::MParse parser;
    return parser;
}

void writeTransLog(std::string_view id, int16_t type, std::string_view text) {
    // A record beside the work (a function or report opened): on a shop
    // another writer holds it is given up at once, not waited for.
    sqldb::BesideTheWork beside;
    try {
        automation::ObjectPtr log = host::ProxyGlobal::instance()->createInstance("QelMSystem.TransLog");
        log->call("WriteLog", std::string(id), type, std::string(text), getPropsString());
    } catch (const automation::AutomationError& e) {
        writeEventLog(e.description());
    }
}

void openClassBill(int32_t classTypeId) {
    automation::ObjectPtr bill = automation::CreateObject("ZarClassTpl.DataSrv");
    bill->let("ClassTypeID", classTypeId);
    automation::ObjectPtr screen = automation::CreateObject("ZarSingleClassBill.ClassInfoManager");
    screen->let("BillViewMode", 1);
    screen->set("DataSrv", bill);
    screen->let("ParentID", 0);
    screen->call("Show");
}

// The text is passed as an argument with an explicit length, because a string_view need not end in
// a zero and its percent signs must not be read as a format.
void writeEventLog(std::string_view text) {
    ::openlog("QelRetail", LOG_PID, LOG_USER);
    ::syslog(LOG_WARNING, "%.*s", static_cast<int>(text.size()), text.data());
    ::closelog();
}

}  // namespace QelRetail
