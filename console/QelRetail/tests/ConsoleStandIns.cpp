/*
 * Replaces the services the console calls with objects that note each request in one journal and
 * answer from the host's public fields. The constructor registers the classes and factories,
 * publishes the bag and builds the main object. Its handlers capture the host itself, so a test
 * can change grant, securityFails or propsString later and the next call sees it. take() hands the
 * lines over and starts afresh. The destructor withdraws what was set for the whole process.
 */
#include "ConsoleStandIns.h"

#include "HostServices.h"
#include "OutsideProgram.h"
#include "QelRetail/Registration.h"
#include "automation/Error.h"
#include "host/ObjectFactory.h"
#include "lumo/Registration.h"
#include "system/DesktopWindow.h"

namespace consoletest {

// Strings are quoted so that text "5" and number 5 give different journal lines. Nothing is tested
// before className() is asked, as there is no object to ask then.
std::string describeValue(const Variant& v) {
    if (v.isMissing()) return "<missing>";
    if (v.isObject()) return v.isNothing() ? "Nothing" : "<" + v.obj()->className() + ">";
    if (v.isString()) return "\"" + v.str() + "\"";
    if (v.isEmpty()) return "Empty";
    if (v.isBoolean()) return v.toBool() ? "True" : "False";
    return v.toString();
}

// The separator goes before each value but the first, so an empty list gives an empty string and
// two values read like 52, "BatchMake".
std::string describeArgs(std::span<const Variant> args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + describeValue(args[i]);
    return s;
}

Recorder& Recorder::member(const std::string& name, Variant result) {
    on(name, [result](std::span<Variant>) { return result; });
    return *this;
}

Recorder& Recorder::memberFn(const std::string& name, Handler handler) {
    on(name, std::move(handler));
    return *this;
}

// invoke() receives only the id, so the name is kept here for the journal. The map is mutable
// because lookup is const; a later lookup with another spelling replaces the earlier one.
automation::DispId Recorder::idOfName(std::string_view name) const {
    automation::DispId id = DynamicObject::idOfName(name);
    if (id != automation::DispIdUnknown) names_[id] = std::string(name);
    return id;
}

// The line is written before the call is passed on, so a member that raises an error is still
// journalled. The default member shows as the bare label, and an id that was not looked up by name
// as "?".
Variant Recorder::invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) {
    std::string name = names_.count(id) ? names_[id] : (id == automation::DispIdValue ? "" : "?");
    std::string target = name.empty() ? label_ : label_ + "." + name;
    if (type == automation::CallType::Let || type == automation::CallType::Set)
        journal_.push_back(target + " = " + describeValue(args.empty() ? Variant() : args.back()));
    else journal_.push_back(target + "(" + describeArgs(args) + ")");
    return DynamicObject::invoke(id, type, args);
}

ConsoleHost::ConsoleHost() {
    QelRetail::holdMainApp(nullptr);
    lumo::registerClasses();
    host::registerObjectFactory();
    QelRetail::registerClasses();
    sys::DesktopWindow::setProperty(sys::propertyBagName(), bag);

    mainApp = std::make_shared<Recorder>("XWMain", journal);
    auto cacheObject = std::make_shared<automation::DynamicObject>("Cache");
    // A third argument is the default for an absent key; without it the answer is an empty
    // Variant.
    cacheObject->on("GetItem", [this](std::span<Variant> a) {
        auto key = a[0].toString() + "|" + a[1].toString();
        return cache->lookup(key) ? cache->item(key) : (a.size() > 2 ? a[2] : Variant());
    });
    cacheObject->on("Add", [this](std::span<Variant> a) {
        cache->setItem(a[0].toString() + "|" + a[1].toString(), a[2]);
        return Variant();
    });
    // The bar is part of the prefix, so removing category "IC" leaves a key such as "ICX|a" alone.
    // Counting down keeps the positions still to be visited right after a removal.
    cacheObject->on("RemoveCategory", [this](std::span<Variant> a) {
        std::string prefix = a[0].toString() + "|";
        for (int32_t i = cache->count(); i >= 1; --i)
            if (cache->key(i).rfind(prefix, 0) == 0) cache->remove(cache->key(i));
        return Variant();
    });
    mainApp->member("cache", cacheObject);

    auto shareProps = [this] {
        auto o = std::make_shared<automation::DynamicObject>("ShareProps");
        // Another process id gets an empty Variant, just like an unknown property name.
        o->on("GetProperty", [this](std::span<Variant> a) -> Variant {
            if (a[0].toLong() != sys::currentProcessId()) return Variant();
            std::string name = a[1].toString();
            if (name == "PropsString") return propsString;
            if (name == "XWMainApp") return mainApp;
            return Variant();
        });
        return o;
    };
    override_.add("QelPropsMgr.ShareProps", shareProps);
    override_.add("ZarPropsMgr.ShareProps", shareProps);
    override_.add("QelBasqBase.SecurityInfo", [this] {
        auto o = std::make_shared<automation::DynamicObject>("SecurityInfo");
        o->on("AccessCheck", [this](std::span<Variant> a) -> Variant {
            // A normal line reads "right 3819/120/32/QelRetail.DoOperate". The suffixes appear
            // when the message flag is off or the login differs, so either one breaks a comparison
            // with the plain line.
            journal.push_back("right " + a[1].toString() + "/" + a[2].toString() + "/" + a[3].toString() + "/" +
                              a[5].toString() + (a[4].toBool() ? "" : " (no message)") +
                              (a[0].toString() == propsString ? "" : " (another login!)"));
            // Raised after the journal line, so the right asked is recorded even when the service
            // fails.
            if (securityFails) automation::raise(0x80040E4D, "SecurityInfo.AccessCheck", "登录用户不存在");
            return grant;
        });
        return o;
    });
    override_.add("QelMSystem.TransLog", [this] {
        auto o = std::make_shared<automation::DynamicObject>("TransLog");
        o->on("WriteLog", [this](std::span<Variant> a) {
            journal.push_back("log " + a[0].toString() + " " + a[1].toString() + " \"" + a[2].toString() + "\"" +
                              (a[3].toString() == propsString ? "" : " (another login!)"));
            return Variant();
        });
        return o;
    });
    override_.add("ZarClassTpl.DataSrv", [this] {
        auto o = std::make_shared<automation::DynamicObject>("DataSrv");
        o->property("ClassTypeID");
        return o;
    });
    override_.add("ZarSingleClassBill.ClassInfoManager", [this] {
        auto o = std::make_shared<automation::DynamicObject>("ClassInfoManager");
        o->property("BillViewMode").property("DataSrv").property("ParentID");
        // A plain pointer, because the object owns this handler: a shared pointer captured here
        // would keep the object alive for good.
        auto* raw = o.get();
        o->on("Show", [this, raw](std::span<Variant>) {
            auto& tpl = automation::objectOf(raw->invokeByName("DataSrv", automation::CallType::Get, {}));
            journal.push_back("bill " + tpl.get("ClassTypeID").toString() + " mode " +
                              raw->invokeByName("BillViewMode", automation::CallType::Get, {}).toString() + " parent " +
                              raw->invokeByName("ParentID", automation::CallType::Get, {}).toString());
            return Variant();
        });
        return o;
    });
    // Nothing is started. Each argument gets its own brackets, so the journal shows how the
    // command line was divided.
    QelRetail::setProgramStarter([this](const std::string& file, const std::vector<std::string>& args) {
        std::string s = "program " + file;
        for (const auto& a : args) s += " [" + a + "]";
        journal.push_back(s);
    });
}

ConsoleHost::~ConsoleHost() {
    // The host's forms close with it: the recorded calls (ShowForm with its
    // report listener, which holds the main object) would keep each other.
    mainApp->clearCalls();
    // The console holds the host main object for the process; this one goes now.
    QelRetail::holdMainApp(nullptr);
    // The starter captures this host and must not outlive it.
    QelRetail::setProgramStarter(nullptr);
    sys::DesktopWindow::removeProperty(sys::propertyBagName());
}

// The factory keeps copies of the identifier and member names, since it runs after this call has
// returned. Each creation adds its own "create" line, ahead of the calls on that object.
void ConsoleHost::component(const std::string& progId, const std::vector<std::string>& members) {
    override_.add(progId, [this, progId, members] {
        journal.push_back("create " + progId);
        auto o = std::make_shared<Recorder>(progId, journal);
        for (const auto& m : members) o->member(m);
        return o;
    });
}

std::vector<std::string> ConsoleHost::take() {
    // A moved-from vector has no promised content, hence the explicit clear.
    auto r = std::move(journal);
    journal.clear();
    std::erase(r, "XWMain.cache()");  // reading the cache is no event of its own
    return r;
}

}  // namespace consoletest
