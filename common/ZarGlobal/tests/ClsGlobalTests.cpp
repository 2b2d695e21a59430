/*
 * Exercises the entry object through which callers start the data source and reach its shared
 * values. The entry objects hold no data source of their own: they find it as the monitor
 * registered with the process-wide ProxyGlobal, so separate ClsGlobal instances see the same one.
 * Initialize must run before shared values are used or UnInitialize is called. Class creation by
 * registered name is checked as well.
 */
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/ClsGlobal.h"
#include "ZarGlobal/Registration.h"
#include "automation/DynamicObject.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"

using namespace ZarGlobal;
using automation::Variant;
namespace err = automation::err;

namespace {
// The monitor and the starter outlive a single test, so both are cleared at the end. The monitor
// is also cleared beforehand, because the first test expects to find none.
class GlobalEntry : public testing::Test {
protected:
    void SetUp() override { host::ProxyGlobal::instance()->setMonitor(nullptr); }
    void TearDown() override {
        host::ProxyGlobal::instance()->setMonitor(nullptr);
        host::DataSourceGlobal::setStarter(nullptr);
    }
};

TEST_F(GlobalEntry, InitializeRegistersOneDataSource) {
    ClsGlobal global;
    EXPECT_EQ(global.monitor(), nullptr);
    EXPECT_EQ(errorNumberOf([&] { global.getShareProperty("X"); }), err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { global.unInitialize(); }), err::ObjectNotSet);

    global.call("Initialize");
    auto first = global.monitor();
    ASSERT_NE(first, nullptr);
    // A second entry object must find the registered data source and keep it; replacing it would
    // lose the login and shared values already held there.
    ClsGlobal().initialize();
    EXPECT_EQ(ClsGlobal().get("Monitor").obj(), first);
    EXPECT_EQ(host::ProxyGlobal::instance()->monitor(), first);

    first->setDsn("ConnectString=a;UserID=1");
    // UnInitialize drops the login properties but leaves the data source registered, which is why
    // monitor() still returns the same object.
    global.unInitialize();
    EXPECT_EQ(global.monitor(), first);
    EXPECT_EQ(first->parse(), nullptr);
    first->setDsn("ConnectString=b;UserID=1");  // another account set is taken after UnInitialize
}

TEST_F(GlobalEntry, SharedValuesGoToTheDataSource) {
    ClsGlobal global;
    global.initialize();
    auto source = global.monitor();
    EXPECT_FALSE(source->existShareProperty("Shop"));
    EXPECT_TRUE(global.call("GetShareProperty", "Shop").isEmpty());
    EXPECT_TRUE(source->call("ExistShareProperty", "shop").toBool());  // reading created it
    auto obj = std::make_shared<automation::DynamicObject>();
    // An object is shared by reference: the same instance comes back, here under a name in other
    // letter case.
    global.call("SetShareProperty", "Owner", Variant(obj));
    EXPECT_EQ(source->getShareProperty("OWNER").obj(), obj);
    global.setShareProperty("Shop", Variant(7));
    EXPECT_EQ(source->call("GetShareProperty", "Shop").toLong(), 7);
    // The property-group manager belongs to the data source.
    EXPECT_EQ(source->get("SharePropertyGroupManager").obj(), source->sharePropertyGroupManager());
}

// This monitor satisfies the interface ProxyGlobal asks for but is not the data source class.
// Initialize must raise and not silently replace it.
TEST_F(GlobalEntry, AnotherMonitorIsATypeMismatch) {
    struct OtherMonitor : automation::Object, host::IObjMonitor {
        bool isMonitor(automation::Object&) override { return false; }
        void methodEnter(automation::Object&, std::string_view) override {}
        void methodLeave(automation::Object&, std::string_view, bool) override {}
    };
    host::ProxyGlobal::instance()->setMonitor(std::make_shared<OtherMonitor>());
    EXPECT_EQ(errorNumberOf([] { ClsGlobal().monitor(); }), err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { ClsGlobal().initialize(); }), err::TypeMismatch);
}

TEST_F(GlobalEntry, ClassesAreRegisteredByProgId) {
    registerClasses();
    auto created = automation::CreateObject("zarglobal.cdatasource");
    EXPECT_EQ(created->className(), "CDataSource");
    // Names match in any letter case, and a further creation gives a new object, so created data
    // sources are not shared; sharing comes from registering one as the monitor.
    EXPECT_NE(automation::CreateObject("ZarGlobal.CDataSource"), created);
    for (const char* name :
         {"CParse", "SharedPropertyGroupManager", "SharedPropertyGroup", "SharedProperty", "ClsGlobal"})
        EXPECT_EQ(automation::CreateObject(std::string("ZarGlobal.") + name)->className(), name);
}

}  // namespace
