/*
 * Checks who may do what by asking the late-bound SecurityInfo object against the rights rows of a
 * shop database made for each test. A request names a user through the login properties, then an
 * object group, an object and the access bits wanted. The answer is yes or no, with a message only
 * if the caller asks for one, while a login that can't be matched to a user raises an error and
 * gives no answer. The last test covers a separate question, the view mode for bill lists.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "automation/Registry.h"
#include "host/HostErrors.h"
#include "host/SecurityInfo.h"
#include "ui/Session.h"

using automation::Variant;
using hosttest::Shop;

namespace {

// Creates a new object for each question, so no answer can rest on something remembered from the
// one before.
bool check(Shop& shop, int32_t user, int32_t group, int32_t object, int32_t access, bool show = false) {
    auto security = automation::CreateObject("QelBasqBase.SecurityInfo");
    return security->call("AccessCheck", shop.props(user), group, object, access, show, "QelRetail.DoOperate").toBool();
}

}  // namespace

TEST(SecurityInfo, AnswersPerUserAndObjectFromTheRightsTable) {
    Shop shop;
    struct Case {
        int32_t user, group, object, access;
        bool allowed;
        const char* why;
    };
    // Access is a set of bits and all the wanted ones must be held. User 20 holds 1 on object 70
    // but not 2, so asking for 3 (1 + 2) is refused although one half is granted.
    const Case cases[] = {
        {16394, 3819, 120, 32, true, "an administrator holds every right"},
        {16394, 80, 900, 32, true, "also on objects nobody was granted"},
        {20, 3819, 120, 32, true, "granted to the clerk's group"},
        {20, 3819, 70, 1, true, "granted to the clerk himself"},
        {20, 3819, 70, 2, false, "read does not give add"},
        {20, 3819, 70, 3, false, "every desired bit must be held"},
        {20, 3819, 90, 32, false, "an object not granted"},
        {21, 3819, 120, 32, false, "the cashier may only read the top-up"},
        {21, 3819, 120, 1, true, "which he may"},
        {22, 3819, 120, 32, false, "a forbidden user holds nothing, administrator or not"},
    };
    // The reason is printed with a failure, since the numbers alone don't tell which rule broke.
    for (const auto& c : cases) EXPECT_EQ(check(shop, c.user, c.group, c.object, c.access), c.allowed) << c.why;
}

TEST(SecurityInfo, ARefusalShowsItsMessageOnceWhenAskedAndNeverOtherwise) {
    Shop shop;
    // The session answers the message box from a script and records it, so no window waits for a
    // user.
    ui::Session session("answer OK");
    EXPECT_FALSE(check(shop, 21, 3819, 120, 32, true));
    // Stops the test here if there is no dialog, as the next lines read the first one.
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_EQ(session.dialogs()[0].request.title, host::SecurityInfo::RefusalTitle);
    EXPECT_NE(session.dialogs()[0].request.text.find("3819/120"), std::string::npos);

    // Neither a refusal with show off nor a grant with show on may add a dialog, so the count
    // stays at 1.
    EXPECT_FALSE(check(shop, 21, 3819, 120, 32, false));
    EXPECT_TRUE(check(shop, 21, 3819, 120, 1, true));
    EXPECT_EQ(session.dialogs().size(), 1u) << "no message for a silent refusal or a granted right";
}

// Two different failures: user 777 is named but unknown to the account set, while the second login
// carries no user at all and fails on the missing value.
TEST(SecurityInfo, ALoginWithoutAUserOfTheAccountSetIsAnError) {
    Shop shop;
    EXPECT_EQ(hosttest::errorOf([&] { check(shop, 777, 3819, 120, 32); }), host::errors::LoginFailed);
    host::LoginProperties noUser;
    noUser.set("ConnectString", shop.connectString());
    EXPECT_EQ(hosttest::errorOf(
                  [&] { host::SecurityInfo().accessCheck(noUser.toString(), 3819, 120, 32, false, std::nullopt); }),
              automation::err::TypeMismatch);
}

TEST(SecurityInfo, GroupRightModeForBillLists) {
    // User 20 has a row with mode 1 and gets 1. User 16394 has a row with mode 2 and still gets 0,
    // because being an administrator outweighs the row.
    Shop shop(
        "insert into t_HostUserBillView (FUserID, FViewMode) values (20, 1);"
        "insert into t_HostUserBillView (FUserID, FViewMode) values (16394, 2);");
    auto security = automation::CreateObject("QelBasqBase.SecurityInfo");
    EXPECT_EQ(security->call("GetUserGroupRight", shop.props(20), 20).toLong(), 1);
    EXPECT_EQ(security->call("GetUserGroupRight", shop.props(21), 21).toLong(), 0) << "no row: every bill";
    EXPECT_EQ(security->call("GetUserGroupRight", shop.props(16394), 16394).toLong(), 0)
        << "an administrator sees every bill";
}
