/*
 * Takes one ConnectorCommandLine through a row of settings and checks both the words it returns
 * and what it logs. The steps share the settings and the log, so their order matters: whether a
 * refusal is logged depends on what came before.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ConnectorCommandLine.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

using namespace QelCloudClient;
using Words = std::vector<std::string>;

namespace {

void setCommandLine(const std::string& line) {
    sys::SettingsStore::current().setValue(ConnectorCommandLine::Key, ConnectorCommandLine::Value, line);
}

}  // namespace

TEST(ConnectorCommandLine, WordsOfTheSettingOrNoneWhenItCannotBeUsed) {
    sys::TemporarySettings settings;
    std::ostringstream log;
    ConnectorCommandLine commandLine(log);

    // An empty list still allows a start, unlike nullopt, which stands for a setting that cannot
    // be used.
    EXPECT_EQ(commandLine.arguments(), Words{}) << "absent: started without arguments";

    setCommandLine(R"(--server "a b" $HOME;x)");
    EXPECT_EQ(commandLine.arguments(), (Words{"--server", "a b", "$HOME;x"})) << "no shell";

    setCommandLine(std::string(255, 'x'));
    EXPECT_EQ(commandLine.arguments(), Words{std::string(255, 'x')});
    EXPECT_EQ(log.str(), "");

    setCommandLine(std::string(256, 'x'));
    EXPECT_EQ(commandLine.arguments(), std::nullopt);
    // Asked again with the same overlong value: the refusal stays, but the log must not grow.
    EXPECT_EQ(commandLine.arguments(), std::nullopt);
    EXPECT_EQ(log.str(),
              "QelCloudClient: 连接程序没有启动：设置 HKLM\\SOFTWARE\\Tessary\\QelCloudClient 下的 "
              "ConnectorCommandLine 超过了 255 个字节\n")
        << "said once";

    setCommandLine("--ok");
    EXPECT_EQ(commandLine.arguments(), Words{"--ok"});
    // The usable value just before ended the silence. The log still holds the first message, hence
    // a search instead of a full comparison.
    setCommandLine(R"(--name "left open)");
    EXPECT_EQ(commandLine.arguments(), std::nullopt);
    EXPECT_NE(log.str().find("quote is left open"), std::string::npos) << "told again after a good one";
}
