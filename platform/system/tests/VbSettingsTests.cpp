/*
 * Walks settings through save, read, list and delete, ending with calls that must be refused. Each
 * step relies on the store as the earlier ones left it.
 */
#include <gtest/gtest.h>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "system/VbSettings.h"

using namespace sys;

TEST(VbSettings, SaveGetDelete) {
    TemporarySettings temp;
    EXPECT_EQ(GetSetting("ovp", "Configuration", "LocalDataPath", "D:\\data"), "D:\\data");
    SaveSetting("ovp", "Configuration", "LocalDataPath", "/srv/retail");
    // "Ovp" must land in the same section as "ovp": the listing below expects both values
    // together.
    SaveSetting("Ovp", "Configuration", "Other", "2");
    EXPECT_EQ(GetSetting("OVP", "configuration", "localdatapath"), "/srv/retail");
    EXPECT_EQ(GetAllSettings("ovp", "Configuration"),
              (std::vector<std::pair<std::string, std::string>>{{"LocalDataPath", "/srv/retail"}, {"Other", "2"}}));
    EXPECT_TRUE(SettingsStore::current().value(
        "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ovp\\Configuration", "Other"));

    DeleteSetting("ovp", "Configuration", "Other");
    EXPECT_EQ(GetSetting("ovp", "Configuration", "Other", "gone"), "gone");
    // Deleting a key that is already gone raises an error, though reading it just gave the
    // default.
    EXPECT_EQ(automation::errorNumberOf([] { DeleteSetting("ovp", "Configuration", "Other"); }),
              automation::err::InvalidCall);
    DeleteSetting("ovp");
    // With no default passed, a missing value reads as empty text.
    EXPECT_EQ(GetSetting("ovp", "Configuration", "LocalDataPath"), "");
    EXPECT_EQ(automation::errorNumberOf([] { GetSetting("", "a", "b"); }), automation::err::InvalidCall);
    EXPECT_EQ(automation::errorNumberOf([] { SaveSetting("a", "", "b", "c"); }), automation::err::InvalidCall);
}
