/*
 * Checks that objects created through ProxyGlobal report their calls to the registered monitor,
 * and that DataSourceGlobal hands out that same monitor when it is a data source too. The fixture
 * registers two small test classes, one with the member the monitor looks for and one without. A
 * test sets a monitor, creates objects through the factory, calls them and compares the monitor's
 * log. Both globals are single instances shared by the tests of the process, so the monitor and
 * the starter must be cleared after each test, or the next would start with them.
 */
#include <gtest/gtest.h>

#include "automation/DynamicObject.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"
#include "host/ObjectFactory.h"
#include "host/ProxyGlobal.h"

using namespace host;
using automation::Object;
using automation::ObjectPtr;
using automation::Variant;

namespace {

// Watches the objects that have a member "Watched" and logs their calls.
class LoggingMonitor : public automation::DynamicObject, public IObjMonitor {
public:
    // One entry is added on entering a call and one on leaving it, so nested or missing
    // notifications would show up in the order of the entries.
    std::vector<std::string> log;
    // Decides by member and not by class name: "Test.Watched" defines a property "Watched" and is
    // accepted, "Test.Plain" has none and is refused.
    bool isMonitor(Object& obj) override { return obj.hasMember("Watched"); }
    void methodEnter(Object&, std::string_view member) override { log.push_back("enter " + std::string(member)); }
    // A call that raises an error ends with "fail" in place of "leave", so the log tells the two
    // ways out of a method apart.
    void methodLeave(Object&, std::string_view member, bool failed) override {
        log.push_back((failed ? "fail " : "leave ") + std::string(member));
    }
};

// A monitor that is a data source as well (nothing of it is called here).
class FakeDataSource : public LoggingMonitor, public IDataSource {
public:
    void setAbort() override {}
    void setComplete() override {}
    std::shared_ptr<IParseObject> parseObject() const override { return nullptr; }
    void setDsn(const std::string&) override {}
    std::string connectString() const override { return {}; }
    std::shared_ptr<ado::Connection> connection() override { return nullptr; }
    std::shared_ptr<ado::Connection> readConnection() override { return nullptr; }
    bool procSupported(const std::string&) override { return false; }
    int16_t getActualType(int32_t, int32_t&, int16_t&, int32_t&, int16_t&) override { return 0; }
    bool hasADOError(ado::Connection&, bool) override { return false; }
};

// Restores the factory's registration after each test.
class ObjectFactory : public testing::Test {
protected:
    void SetUp() override {
        registerObjectFactory();
        registry.add("Test.Watched", [] {
            auto o = std::make_shared<automation::DynamicObject>("Watched");
            o->property("Watched", Variant(true)).on("Run", [](auto) { return Variant(1); });
            // Raises on each call, to show that the monitor hears of the failure and that the
            // caller still gets error number 5.
            o->on("Fail", [](auto) -> Variant { automation::raise(5); });
            return o;
        });
        registry.add("Test.Plain", [] {
            auto o = std::make_shared<automation::DynamicObject>("Plain");
            o->on("Run", [](auto) { return Variant(2); });
            return o;
        });
    }
    // The starter set by a test captures that test's local variables by reference, so it must be
    // dropped before another test can reach it.
    void TearDown() override {
        ProxyGlobal::instance()->setMonitor(nullptr);
        DataSourceGlobal::setStarter(nullptr);
    }
    // googletest builds a new fixture for each test, so the classes added here are held by an
    // object that lives for one test.
    automation::Registry::Override registry;
};

TEST_F(ObjectFactory, AttachesTheMonitorToTheObjectsItAccepts) {
    ObjectPtr factory = automation::CreateObject("objproxy.proxyglobal");
    EXPECT_EQ(factory, ProxyGlobal::instance());
    EXPECT_TRUE(factory->get("Monitor").isNothing());

    auto monitor = std::make_shared<LoggingMonitor>();
    factory->set("Monitor", Variant(ObjectPtr(monitor)));
    EXPECT_EQ(factory->get("Monitor").obj(), monitor);

    // Created once late bound by name and once directly on the instance; both ways go through the
    // same factory.
    ObjectPtr watched = factory->call("CreateInstance", "Test.Watched").toObject();
    ObjectPtr plain = ProxyGlobal::instance()->createInstance("Test.Plain");
    watched->call("Run");
    EXPECT_EQ(automation::errorNumberOf([&] { watched->call("Fail"); }), 5);
    plain->call("Run");
    automation::CreateObject("Test.Watched")->call("Run");  // created plainly: not watched
    // Four entries for two watched calls. The call on the plain object and the one on the object
    // made by CreateObject leave no trace, though the latter is of the accepted class.
    EXPECT_EQ(monitor->log, (std::vector<std::string>{"enter Run", "leave Run", "enter Fail", "fail Fail"}));

    EXPECT_EQ(automation::errorNumberOf([&] { factory->call("CreateInstance", "Test.Nobody"); }),
              automation::err::CannotCreateObject);
    // Only a call monitor can be registered.
    EXPECT_EQ(automation::errorNumberOf([&] { factory->set("Monitor", Variant(plain)); }),
              automation::err::TypeMismatch);
    // The refused assignment must leave the earlier monitor in place and not clear it.
    EXPECT_EQ(factory->get("Monitor").obj(), monitor);
}

TEST_F(ObjectFactory, DataSourceGlobalHandsOutTheMonitorAsDataSource) {
    ObjectPtr global = automation::CreateObject("QelGlobal.DataSourceGlobal");
    // With neither a monitor nor a starter there is nothing to hand out, which gives a different
    // error from the next case, where a monitor exists but is no IDataSource.
    EXPECT_EQ(automation::errorNumberOf([&] { global->get("DataSource"); }), automation::err::ObjectNotSet);

    ProxyGlobal::instance()->setMonitor(std::make_shared<LoggingMonitor>());
    EXPECT_EQ(automation::errorNumberOf([&] { DataSourceGlobal::instance()->dataSource(); }),
              automation::err::TypeMismatch);
    ProxyGlobal::instance()->setMonitor(nullptr);

    // The starter registers the data source at first use.
    auto source = std::make_shared<FakeDataSource>();
    // Counts the runs of the starter: the first request finds no monitor and runs it, the second
    // finds the source registered and must not run it again.
    int starts = 0;
    DataSourceGlobal::setStarter([&] {
        ++starts;
        ProxyGlobal::instance()->setMonitor(source);
    });
    // FakeDataSource has several bases, so its IDataSource part can lie at another address than
    // the object itself; the cast makes both sides pointers to that part.
    EXPECT_EQ(DataSourceGlobal::instance()->dataSource().get(), static_cast<IDataSource*>(source.get()));
    EXPECT_EQ(global->get("GetDataSource").obj(), source);
    EXPECT_EQ(starts, 1);
}

}  // namespace
