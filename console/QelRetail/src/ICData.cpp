/*
 * Answers questions about the shop's setup and the logged-in user from three sources: SQL through
 * the connection object, the QelMSystem.System service, and the host main object's cache under
 * "IC". The start flag, the audit choice and the user are looked up in the cache first, and a miss
 * is read from its source and written back. getICData() puts a new instance in the shared slot and
 * then fills it, so currentICData() hands out whichever was built last. Failing queries turn into
 * a default value, some with an alert, while errors in getICData()'s own cache and property reads
 * reach its caller.
 */
#include "QelRetail/ICData.h"

#include "HostServices.h"
#include "LateBound.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/ProxyGlobal.h"
#include "system/ComputerName.h"

namespace QelRetail {

namespace {

// Handed to GetItem as the fallback, so getting it back means the key is missing. A cached 0
// remains a real answer, which is why 0 can't serve as the marker.
constexpr int32_t NotCached = -9999;

// Empty until getICData() has run once; each later run replaces the instance, and holders of the
// earlier one keep theirs alive.
std::shared_ptr<ICData>& currentSlot() {
    static std::shared_ptr<ICData> current;
    return current;
}

// A main object whose cache is Nothing raises error 91 here, which sends getISStarted() and
// auditChoice() to their catch blocks and not on to the service or the database.
automation::ObjectPtr cacheOf(const automation::ObjectPtr& mainApp) { return held(mainApp->get("cache")); }

automation::Variant cachedItem(const automation::ObjectPtr& mainApp, const char* key,
                               const automation::Variant& fallback) {
    return cacheOf(mainApp)->call("GetItem", "IC", key, fallback);
}

void cacheItem(const automation::ObjectPtr& mainApp, const char* key, const automation::Variant& value) {
    cacheOf(mainApp)->call("Add", "IC", key, value);
}

automation::ObjectPtr systemService() { return host::ProxyGlobal::instance()->createInstance("QelMSystem.System"); }

}  // namespace

ICData::ICData() {
    localComputerName = sys::computerName();
    remoteConnection = automation::CreateObject("QelConnection.AppConnection");
}

const automation::ClassInfo& ICData::classInfo() const {
    // Built on the first call and shared by every instance. Late-bound callers find members by
    // these texts, so changing one breaks them even though the C++ still builds.
    static const automation::ClassInfo info = automation::ClassInfo::build<ICData>("ICData", [](auto& c) {
        c.property("UserID", &ICData::getUserID, &ICData::letUserID);
        c.property("UserName", &ICData::getUserName, &ICData::letUserName);
        c.property("LocalComputerName", &ICData::getLocalComputerName, &ICData::letLocalComputerName);
        c.property("bShowCommond", &ICData::getShowCommond, &ICData::letShowCommond);
        c.objectProperty("RemoteConnection", &ICData::getRemoteConnection, &ICData::setRemoteConnection);
        c.method("CheckYearPeriod", &ICData::checkYearPeriod);
        c.method("ExistBills", &ICData::existBills);
        c.method("GetISStarted", &ICData::getISStarted);
        c.method("ISDisCivilExportSale", &ICData::isDisCivilExportSale);
        c.method("IsNullPeriodDates", &ICData::isNullPeriodDatesMember);
        c.method("ISStarted", &ICData::isStarted);
        c.method("SetStarted", &ICData::setStartedMember);
        c.property("AuditChoice", &ICData::auditChoice);
        c.property("CurrentPeriod", &ICData::currentPeriod);
        c.property("IniBtns", &ICData::iniBtns);
        c.property("ISTimeOutDB", &ICData::isTimeOutDB, &ICData::setTimeOutDB);
        c.property("subSystemID", &ICData::subSystemID);
        c.property("SystemID", &ICData::systemID);
        c.property("SystemName", &ICData::systemName);
    });
    return info;
}

// Gives the first column of the first row. An empty result raises NoCurrentRecord, so callers
// treat a missing row as a failed read, whereas a row holding NULL comes back as a Null Variant
// they can test.
automation::Variant ICData::firstValue(const std::string& sql) {
    automation::ObjectPtr rs = held(held(remoteConnection)->call("Execute", sql));
    if (rs->get("EOF").toBool()) automation::raise(automation::err::NoCurrentRecord, "ICData");
    return held(rs->get("Fields", 0))->get("Value");
}

// Tells whether the shop has moved on from the period it started in. Start 2013/1 with current
// 2013/3 gives true, and 2013/1 with 2013/1 gives false. A NULL setting counts as 0, but a missing
// row raises in firstValue() and ends in the alert and false.
bool ICData::checkYearPeriod() {
    try {
        auto setting = [&](const char* key) {
            automation::Variant v = firstValue(
                std::string("Select FValue from t_SystemProfile WHERE FCateGory='IC' AND FKey='") + key + "'");
            return v.isNull() ? 0 : v.toLong();
        };
        int32_t startYear = setting("StartYear");
        int32_t startPeriod = setting("StartPeriod");
        int32_t currentYear = setting("CurrentYear");
        int32_t currentPeriod = setting("CurrentPeriod");
        // Different years settle the question; by period number alone, 2013/1 and 2014/1 would
        // look the same.
        if (currentYear != startYear) return true;
        return currentPeriod != startPeriod;
    } catch (const automation::AutomationError&) {
        ZarVBF::XWF::global().alert("系统在获取系统启用期间时发生错误！");
        return false;
    }
}

bool ICData::existBills() {
    try {
        // The loop stops at the first table with a row, so the remaining counts are not run. A
        // query that fails ends the check with the alert and false.
        for (const char* sql : {"Select count(*) from T_CC_StockBill", "Select count(*) from t_cg_Order",
                                "Select count(*) from t_xs_Order"}) {
            if (firstValue(sql).toLong() >= 1) return true;
        }
        return false;
    } catch (const automation::AutomationError&) {
        ZarVBF::XWF::global().alert("系统在调用函数ExistBills()时发生错误！");
        return false;
    }
}

bool ICData::getISStarted() {
    try {
        automation::ObjectPtr mainApp = heldMainApp();
        // Without a held main object the lookup counts as a miss, so the service is asked on each
        // call and nothing is stored.
        automation::Variant cached =
            mainApp ? cachedItem(mainApp, "IsAuditParamSet", NotCached) : automation::Variant(NotCached);
        if (cached.toLong() == NotCached) {
            started_ = systemService()->call("ISStarted", getPropsString()).toBool();
            // The flag is already set at this point, so a failing cache write loses the stored
            // copy but not the answer.
            if (mainApp) cacheItem(mainApp, "IsAuditParamSet", started_);
        } else {
            // Tested against zero and not against 1, because a stored True may read back as -1.
            started_ = cached.toLong() != 0;
        }
    } catch (const automation::AutomationError&) {
        // An unreadable answer reads as not started, the flag as it was.
        automation::DropError(automation::Dropped::Probe);
    }
    return false;
}

bool ICData::isDisCivilExportSale() {
    try {
        return systemService()->call("ISDisCivilExportSale", getPropsString()).toBool();
    } catch (const automation::AutomationError&) {
        // A switch that cannot be read is off.
        automation::DropError(automation::Dropped::Probe);
        return false;
    }
}

// True means the PeriodDates row exists and its value is NULL. A missing row is an error in
// firstValue() and gives the alert and false.
bool ICData::isNullPeriodDates(const std::string&) {
    try {
        return firstValue("Select FValue From t_SystemProfile Where FCategory='GL' And FKey='PeriodDates'").isNull();
    } catch (const automation::AutomationError&) {
        ZarVBF::XWF::global().alert("系统在调用函数IsNullPeriodDates()时发生错误！");
        return false;
    }
}

bool ICData::setStarted(bool v) {
    try {
        systemService()->call("SetStarted", v, getPropsString());
    } catch (const automation::AutomationError&) {
        // The answer is False either way; why it failed stays in Err for the caller.
        automation::DropError(automation::Dropped::FailureValue);
    }
    return false;
}

int16_t ICData::auditChoice() {
    // Declared outside the try so that a value already read is still returned when Close or the
    // cache write fails.
    int16_t value = 0;
    try {
        automation::ObjectPtr mainApp = heldMainApp();
        automation::Variant cached =
            mainApp ? cachedItem(mainApp, "AuditChoice", NotCached) : automation::Variant(NotCached);
        if (cached.toLong() != NotCached) return cached.toInteger();
        automation::ObjectPtr rs = held(
            held(remoteConnection)
                ->call("Execute", "SELECT FValue From t_Systemprofile WHERE FCategory='IC' AND FKey='AuditChoice'"));
        // With no row the value stays 0, and that 0 is cached as well, so the query is not
        // repeated while the cache keeps it.
        if (!rs->get("EOF").toBool()) value = held(rs->get("Fields", 0))->get("Value").toInteger();
        rs->call("Close");
        if (mainApp) cacheItem(mainApp, "AuditChoice", value);
    } catch (const automation::AutomationError&) {
        // An unreadable choice reads as none (0).
        automation::DropError(automation::Dropped::Probe);
    }
    return value;
}

// The text is the CurrentYear setting, for example "2013". A missing row and a failed read both
// give an empty string, so callers can't tell them apart.
std::string ICData::currentPeriod() {
    try {
        automation::ObjectPtr rs = held(
            held(remoteConnection)
                ->call("Execute", "SELECT FValue From t_Systemprofile WHERE FCategory='IC' AND FKey='CurrentYear'"));
        if (rs->get("EOF").toBool()) return {};
        return held(rs->get("Fields", 0))->get("Value").toString();
    } catch (const automation::AutomationError&) {
        // A year that cannot be read is none set.
        automation::DropError(automation::Dropped::Probe);
        return {};
    }
}

std::shared_ptr<ZarFunction::Btns> ICData::iniBtns() {
    // The buttons are read once per ICData. Later callers share the same object, so a change made
    // through one pointer shows through the others.
    if (btns_) return btns_;
    btns_ = std::make_shared<ZarFunction::Btns>();
    try {
        automation::ObjectPtr rows = held(systemService()->call("IniBtns", getPropsString()));
        int32_t n = rows->get("Count").toLong();
        // The rows are numbered from 1 to Count, so a loop from 0 would miss the last one.
        for (int32_t i = 1; i <= n; ++i) {
            // The holder keeps the row alive while the plain reference below is used for its seven
            // reads.
            automation::ObjectPtr holder = held(rows->get("Item", i));
            automation::Object& row = *holder;
            btns_->add(itemOf(row, "FFPicture").toString(), itemOf(row, "FSPicture").toString(),
                       itemOf(row, "FToolTip").toString(), itemOf(row, "FISBtn").toLong(),
                       itemOf(row, "FLeft").toLong(), itemOf(row, "FTop").toLong(), itemOf(row, "FOpt").toLong());
        }
    } catch (const automation::AutomationError&) {
        // What was read stays cached; this answer says the set is incomplete,
        // and why stays in Err for the caller.
        automation::DropError(automation::Dropped::FailureValue);
        return nullptr;
    }
    return btns_;
}

bool ICData::isTimeOutDB() {
    try {
        return systemService()->call("ISTimeOutDB", getPropsString()).toBool();
    } catch (const automation::AutomationError&) {
        // A switch that cannot be read is off.
        automation::DropError(automation::Dropped::Probe);
        return false;
    }
}

void ICData::setTimeOutDB(bool v) {
    try {
        systemService()->call("SetTimeOutDB", v, getPropsString());
    } catch (const automation::AutomationError&) {
        // Why it failed stays in Err for the caller.
        automation::DropError(automation::Dropped::FailureValue);
    }
}

std::shared_ptr<ICData> getICData() {
    auto data = std::make_shared<ICData>();
    // Set before the reads below, so code that asks for currentICData() while they run finds this
    // instance and not the previous one.
    currentSlot() = data;
    data->getISStarted();
    automation::ObjectPtr mainApp = heldMainApp();
    if (mainApp) {
        automation::Variant id = cachedItem(mainApp, "UserID", NotCached);
        automation::Variant name = cachedItem(mainApp, "UserName", "");
        // Both halves must be cached. If either is missing, id and name are both taken from the
        // login, so the pair comes from one source.
        if (!name.toString().empty() && id.toLong() != NotCached) {
            data->userID = id.toLong();
            data->userName = name.toString();
            return data;
        }
    }
    // Parsing has to come first, because the id and the name below are read from what the shared
    // parser last parsed.
    moduleParser().parseProps(getPropsString());
    data->userID = moduleParser().getPropsUserID();
    data->userName = getUserName();
    if (mainApp) {
        cacheItem(mainApp, "UserID", data->userID);
        cacheItem(mainApp, "UserName", data->userName);
    }
    return data;
}

std::shared_ptr<ICData> currentICData() { return currentSlot(); }

}  // namespace QelRetail
