/*
 * Checks how a tip is shortened to fit and how the icon's add, modify and delete calls depend on
 * each other. The icon writes its changes to a stream given at construction, so the second test
 * reads the whole history from a string.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TrayIcon.h"

using namespace QelCloudClient;

TEST(TrayIcon, TipKeepsAtMost63BytesAndNeverCutsACharacter) {
    const std::string chinese = "连";  // 3 bytes
    // Each pair is a tip and what must remain. With 60 + 3 + 1 = 64 bytes only the "b" goes, as
    // the character ends exactly at byte 63.
    const std::pair<std::string, std::string> cases[] = {
        {TrayIcon::ConnectedTip, TrayIcon::ConnectedTip},
        {std::string(63, 'a'), std::string(63, 'a')},
        {std::string(64, 'a'), std::string(63, 'a')},
        // 61 + 3 bytes: the character at the cut is left out whole.
        {std::string(61, 'a') + chinese, std::string(61, 'a')},
        {std::string(60, 'a') + chinese + "b", std::string(60, 'a') + chinese},
        {std::string(62, 'a') + chinese, std::string(62, 'a')},
    };
    for (const auto& [tip, kept] : cases) EXPECT_EQ(TrayIcon::fitTip(tip), kept) << tip;
}

TEST(TrayIcon, ChangesAreLoggedAndNeedAnIcon) {
    std::ostringstream log;
    TrayIcon icon(log);
    // Refused before an icon is added, and it leaves no line in the log.
    EXPECT_FALSE(icon.ModifyTrayIcon(TrayIconId::Connected, TrayIcon::ConnectedTip));
    EXPECT_TRUE(icon.AddTrayIcon(TrayIconId::NotConnected, TrayIcon::NotConnectedTip));
    EXPECT_TRUE(icon.ModifyTrayIcon(TrayIconId::NotConnected, TrayIcon::NotConnectedTip));
    EXPECT_TRUE(icon.ModifyTrayIcon(TrayIconId::Connected, TrayIcon::ConnectedTip));
    EXPECT_EQ(icon.icon(), 128);
    EXPECT_EQ(icon.tip(), "沃朗Qel Connector已连接");
    EXPECT_TRUE(icon.DeleteTrayIcon());
    // Deleting returns the icon to its starting state, so both calls are refused again.
    EXPECT_FALSE(icon.ModifyTrayIcon(TrayIconId::NotConnected, TrayIcon::NotConnectedTip));
    EXPECT_FALSE(icon.DeleteTrayIcon());
    // Only changes are told: the unchanged modify wrote nothing.
    EXPECT_EQ(log.str(),
              "QelCloudClient: tray icon 130 \"沃朗Qel Connector未连接\"\n"
              "QelCloudClient: tray icon 128 \"沃朗Qel Connector已连接\"\n"
              "QelCloudClient: tray icon removed\n");
}
