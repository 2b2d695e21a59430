// The refusal of a save over settings changed since they were read: which
// changes of the stored settings between the read and the save refuse it.
#include <gtest/gtest.h>

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "host/SettingsAsRead.h"
#include "lumo/Dictionary.h"
#include "testsupport/ShopFixture.h"

namespace {

using automation::Variant;

// One setting with a value, one stored as Null and one that the save doesn't touch. "stale_new" is
// missing here on purpose.
constexpr const char* kSettings = R"(
insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'stale_a', '1');
insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'stale_null', null);
insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'stale_other', 'x');
)";

TEST(SettingsAsRead, OnlyAChangeOfASettingAsReadRefusesTheSave) {
    auto shop = testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, kSettings);
    auto connection = std::make_shared<ado::Connection>();
    connection->open(shop.shopConnectString());
    // As a window reads them: Null as the empty text, a setting not stored as Null.
    auto asRead = lumo::Dictionary::create();
    // "stale_other" is not among the settings as read, so a change to it can't refuse the save.
    asRead->setItem("stale_a", "1");
    asRead->setItem("stale_null", "");
    asRead->setItem("stale_new", Variant::null());
    // Each case is one statement, as another clerk might have run it between the read and the
    // save. The unchanged case also proves that a stored Null matches the empty text and that a
    // setting stored nowhere matches Null. The row in category "GL" has the same key as a setting
    // as read, but the check asks for "POS" only.
    const struct {
        const char* what;
        const char* otherClerk;
        bool refused;
    } cases[] = {
        {"nothing changed", "", false},
        {"another setting changed", "update t_SystemProfile set FValue = 'y' where FKey = 'stale_other'", false},
        {"the key in another category",
         "insert into t_SystemProfile (FCategory, FKey, FValue) values ('GL', 'stale_new', '1')", false},
        {"a value changed", "update t_SystemProfile set FValue = '0' where FKey = 'stale_a'", true},
        {"a setting removed", "delete from t_SystemProfile where FKey = 'stale_a'", true},
        {"a Null value set", "update t_SystemProfile set FValue = '2' where FKey = 'stale_null'", true},
        {"a setting not stored when read stored since",
         "insert into t_SystemProfile (FCategory, FKey, FValue) values ('POS', 'stale_new', '1')", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a transaction of its own, so its change is visible to the check on the
        // same connection and gone before the next case.
        connection->beginTrans();
        // An empty text means no change; it is skipped and not sent as a statement.
        if (*c.otherClerk) connection->execute(c.otherClerk);
        try {
            host::refuseChangedSettings(*connection, "POS", *asRead, "Test");
            // Reached only when nothing was thrown, so a case that should have been refused fails
            // here.
            EXPECT_FALSE(c.refused) << "not refused";
        } catch (const automation::AutomationError& e) {
            EXPECT_TRUE(c.refused) << e.description();
            EXPECT_EQ(e.number(), host::RecordChangedError);
        }
        // Runs after an accepted and a refused case alike, because the refusal is caught above;
        // the next beginTrans needs the earlier transaction ended.
        connection->rollbackTrans();
    }
}

}  // namespace
