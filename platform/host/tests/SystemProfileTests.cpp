/*
 * Reads and writes settings through two late-bound objects that work on the same table. One is
 * given the login properties with each call, the other takes the login currently held in
 * ShareProps, so it can't work without one. Values written through the first must be readable
 * through the second.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "automation/Registry.h"

using automation::Variant;
using hosttest::Shop;

TEST(SystemProfile, ReadsSettingsWithDefaults) {
    Shop shop(
        "update t_SystemProfile set FValue = '1' where FCategory = 'Base' and FKey = 'DisplayDeleted';"
        "update t_SystemProfile set FValue = null where FCategory = 'VIP' and FKey = 'CardNumProfix';");
    auto basq = automation::CreateObject("QelBasqBase.SystemProfile");
    std::string props = shop.props(16394);
    EXPECT_EQ(basq->call("GetProfile", props, "IC", "UnderStock").toString(), "0");
    // Without a default, a missing key gives Empty and no error; with one, the default comes back.
    EXPECT_TRUE(basq->call("GetProfile", props, "IC", "NoSuchKey").isEmpty());
    EXPECT_EQ(basq->call("GetProfile", props, "IC", "NoSuchKey", 7).toLong(), 7);
    EXPECT_EQ(basq->call("GetProfile", props, "VIP", "CardNumProfix", "none").toString(), "none")
        << "a Null value counts as missing";

    auto gl = automation::CreateObject("QelCorvGL.SystemProfile");
    // The stored 1 must win over the default 0 here, while the next line gets its 0 from the
    // default.
    EXPECT_EQ(gl->call("GetSystemProfile", "Base", "DisplayDeleted", 0).toLong(), 1);
    EXPECT_EQ(gl->call("GetSystemProfile", "Base", "Missing", 0).toLong(), 0);

    // Read back through the other object below, which shows that the values reached the table and
    // that neither object answers from an old copy.
    basq->call("SetProfile", props, "Base", "AutoNumbers", "1");
    basq->call("SetProfile", props, "Base", "NewKey", "abc");
    EXPECT_EQ(gl->call("GetSystemProfile", "Base", "AutoNumbers", 0).toString(), "1");
    EXPECT_EQ(gl->call("GetSystemProfile", "Base", "NewKey", "").toString(), "abc");
}

TEST(SystemProfile, TheGeneralLedgerFormNeedsALogin) {
    Shop shop;
    // Cleared after the shop is set up, so the account set exists and only the current login is
    // lacking.
    host::ShareProps::clearCurrent();
    EXPECT_EQ(hosttest::errorOf([] {
                  automation::CreateObject("QelCorvGL.SystemProfile")->call("GetSystemProfile", "Base", "X", 0);
              }),
              automation::err::ObjectNotSet);
}
