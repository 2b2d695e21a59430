/*
 * Turns a call from the host's menu into one action. callFunc reads the parameter dictionary and
 * takes one of two paths: a report id goes to openReportById, while a function number goes through
 * dispatch, which finds its table row, to run, which checks the right, writes the log lines and
 * acts. The host main object is handed to holdMainApp before the parameters are read. The right
 * checks and the period text can also be called on their own.
 */
#include "QelRetail/Application.h"

#include "HostServices.h"
#include "LateBound.h"
#include "OutsideProgram.h"
#include "QelRetail/ConsoleFunctions.h"
#include "QelRetail/ICData.h"
#include "ReportOpening.h"
#include "RetailModule/AppProperties.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/ProxyGlobal.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelRetail {

namespace {

// Clears the busy flag on every way out of a dispatch.
class BusyScope {
public:
    // Refers to the object's own flag, so the scope must not outlive it. Copying is deleted
    // because the first copy destroyed would clear the flag while the function still runs.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Built once, on the first call. Late-bound callers reach just the names listed here; busy() is
// not among them.
const automation::ClassInfo& Application::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Application>("Application", [](auto& c) {
        c.method("CallFunc", &Application::callFunc);
        c.method("OneTimeAlert", &Application::oneTimeAlert);
        c.method("SubID", &Application::subID);
        c.method("GetPeriodString", &Application::getPeriodString);
        c.method("AccessCheck", &Application::accessCheck);
        c.method("RefreshPeriodString", &Application::refreshPeriodString);
        c.method("RptAccessCheck", &Application::rptAccessCheck);
    });
    return info;
}

void Application::callFunc(const automation::Variant& dctPara, const automation::Variant& oXWMain) {
    bool report = false;
    int32_t id = 0;
    try {
        // Stands inside the try, so a host argument that cannot be converted ends the call as
        // quietly as a bad parameter.
        holdMainApp(oXWMain.isMissing() ? nullptr : oXWMain.toObject());
        automation::Object& para = automation::objectOf(dctPara);
        std::string other = vb::Trim(itemOf(para, "OTHERPARAM").toString());
        // "Rpt120" gives the prefix "RPT" and, from the fourth character on, the id 120. With this
        // prefix FUNCID is not read at all.
        report = vb::UCase(vb::Left(other, 3)) == "RPT";
        id = report ? automation::Variant(vb::Val(vb::Mid(other, 4))).toLong()
                    : automation::Variant(vb::Trim(itemOf(para, "FUNCID").toString())).toLong();
    } catch (const automation::AutomationError&) {
        // Parameters that name no function or report ask for nothing: the
        // host's call ends quietly. A stop of the session and a failure that
        // carries no number (a fault of the program) go on to the host.
        automation::DropError(automation::Dropped::Probe);
        return;
    }
    if (!report) {
        dispatch(id);
        return;
    }
    // This path bypasses dispatch, so the busy flag neither holds a report back nor is set by it.
    try {
        openReportById(id, 0, false);
    } catch (const automation::AutomationError& e) {
        // The clerk asked for the report: why it did not open is said. A
        // failure without a number goes on to the host, as above.
        ZarVBF::XWF::global().handleError(e);
    }
}

void Application::dispatch(int32_t funcId) {
    if (busy_) return;  // the host called again from inside a form of this object
    BusyScope busy(busy_);
    // The row lives in a static table, so the pointer stays valid however long the function's
    // forms stay open.
    const ConsoleFunction* f = findConsoleFunction(funcId);
    if (!f) return;
    // Declared outside the try so that the handler can still release it.
    automation::ObjectPtr component;
    try {
        run(*f, component);
    } catch (...) {
        // A failure that is no numbered error still reaches the user as one;
        // a stop of the session passes.
        auto error = automation::TrapError();
        // Drops this reference before the error dialog comes up, so the failed component is not
        // held while the user reads it.
        component.reset();
        ZarVBF::XWF::global().handleError(error);
    }
}

// A refused right returns before a component is created, a log line written or anything opened.
// The component belongs to dispatch, which releases it when a step throws.
void Application::run(const ConsoleFunction& f, automation::ObjectPtr& component) {
    if (f.right) {
        std::string props = getPropsString();
        int32_t access =
            f.right->branchDependent ? (RetailModule::isBranch() ? AccessRead : AccessAdd) : f.right->access;
        if (!accessCheck(props, f.right->group, f.right->objectId, access, f.right->source)) return;
    }
    // With createBeforeLog a failed creation leaves no log line; otherwise the first line is
    // already written when creation fails.
    if (f.kind == ActionKind::Component && f.createBeforeLog) component = automation::CreateObject(f.progId);
    if (f.logBefore) writeTransLog(f.logBefore->id, f.logBefore->type, f.logBefore->text);
    switch (f.kind) {
        case ActionKind::Bill: openClassBill(f.billClass); break;
        case ActionKind::Component: {
            if (!component) component = automation::CreateObject(f.progId);
            // The call takes a span of writable values, so it gets a copy; the table row is shared
            // and const.
            std::vector<automation::Variant> args = f.arguments;
            component->call(f.member, std::span<automation::Variant>(args));
            break;
        }
        case ActionKind::Program: startOutsideProgram(f, getPropsString()); break;
    }
    // Reached just when the action raised no error, so a failed function leaves its first line
    // without this one.
    if (f.logAfter) writeTransLog(f.logAfter->id, f.logAfter->type, f.logAfter->text);
    component.reset();
}

// Each call makes a new ICData, which also replaces the process's current one.
std::string Application::getPeriodString() { return getICData()->currentPeriod(); }

bool Application::accessCheck(std::string& propsString, int32_t objectType, int32_t objectId, int32_t desiredAccess,
                              const std::string& source) {
    try {
        automation::ObjectPtr security = host::ProxyGlobal::instance()->createInstance("QelBasqBase.SecurityInfo");
        automation::Variant props(propsString);
        bool granted =
            security->call("AccessCheck", automation::byRef(props), objectType, objectId, desiredAccess, true, source)
                .toBool();
        // Written back after the answer has been converted, so a failed call leaves the caller's
        // string as it was.
        propsString = props.toString();
        return granted;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return false;
    }
}

void Application::refreshPeriodString() {
    // The period is read first: if that fails, the cache and the status bar keep their old text.
    std::string text = "采购管理：" + getPeriodString();
    automation::ObjectPtr mainApp = heldMainApp();
    if (!mainApp) mainApp = getMainApp();
    automation::ObjectPtr cache = held(mainApp->get("cache"));
    // Emptied before the Add, so the new text does not meet an older entry under the same key.
    cache->call("RemoveCategory", "Sys_PeriodStringList");
    cache->call("Add", "Sys_PeriodStringList", subID(), text);
    automation::ObjectPtr panels = held(held(mainApp->get("StatusBar"))->get("Panels"));
    held(itemOf(*panels, "period"))->let("Text", text);
}

bool Application::rptAccessCheck(std::string& propsString, std::string& rptId, int32_t& desiredAccess,
                                 const std::string& source) {
    // Changes the caller's id too: "Rpt12" comes back as "12". Catalogue errors go to the caller,
    // but a numbered error in the final accessCheck is shown and becomes false.
    rptId = vb::Replace(rptId, "Rpt", "");
    automation::ObjectPtr catalogue = host::ProxyGlobal::instance()->createInstance("ZARMPUBLIC.Rpt");
    automation::Variant props(propsString);
    automation::Variant rs =
        catalogue->call("GetReportByInterID", automation::byRef(props), automation::Variant(rptId).toInteger());
    propsString = props.toString();
    automation::Object& records = automation::objectOf(rs);
    int32_t objectType = records.get("Fields", "FObjectType").toLong();
    int32_t objectId = records.get("Fields", "FObjectID").toLong();
    return accessCheck(propsString, objectType, objectId, desiredAccess, source);
}

}  // namespace QelRetail
