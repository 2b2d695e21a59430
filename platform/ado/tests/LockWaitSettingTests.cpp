#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "ado/Connection.h"
#include "ado/LockWaitSetting.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

namespace {

// Only a whole number of seconds from 1 to 3600 is taken; anything else
// written is refused by what was written, and 30 is waited. A number that is
// no whole one spoils nothing else of the settings file.
TEST(LockWaitSetting, OnlyAWholeNumberOfSecondsIsTakenAndWhatElseIsWrittenIsRefused) {
    const struct {
        const char* written;  // after "LockWaitSeconds"=, or null for none
        int seconds;
        std::optional<std::string> refused;
    } cases[] = {
        {nullptr, 30, std::nullopt},
        {"7", 7, std::nullopt},
        {"3600", 3600, std::nullopt},
        {"0", 30, "0"},
        {"-5", 30, "-5"},
        {"3601", 30, "3601"},
        {"\"5\"", 30, "5"},
        {"\"\"", 30, ""},
        {"2.5", 30, "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written ? c.written : "none");
        sys::TemporarySettings settings;
        {
            std::ofstream file(settings.file());
            file << "[HKCU\\Software\\Tessary\\Retail\\Host]\n";
            if (c.written) file << "\"LockWaitSeconds\"=" << c.written << "\n";
            file << "\"ExportFolder\"=\"/srv/exports\"\n";
        }
        const ado::LockWait wait = ado::lockWaitSetting();
        EXPECT_EQ(wait.seconds, c.seconds);
        EXPECT_EQ(wait.refused, c.refused);
        EXPECT_EQ(ado::Connection().lockWait(), c.seconds);
        EXPECT_EQ(sys::SettingsStore::current().text("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder"),
                  "/srv/exports");
    }
}

}  // namespace
