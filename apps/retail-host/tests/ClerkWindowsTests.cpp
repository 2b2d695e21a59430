// A display that does not answer ends a run with windows with a message,
// not with the toolkit's abort; where windows are only the default, the
// forms stay in the terminal and the clerk is told.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FormRun.h"
#include "WindowsHostTest.h"

namespace {

namespace fs = std::filesystem;

class ClerkWindowsInTheHost : public hosttest::WindowsHostTest {
protected:
    ClerkWindowsInTheHost() : WindowsHostTest("retail-host-clerk") {}
};

TEST_F(ClerkWindowsInTheHost, ADisplayThatDoesNotAnswerEndsTheRunWithAMessageNotAnAbort) {
    // A display no server listens on.
    int number = 99;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    runUnder = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + display;
    EXPECT_EQ(run("run 20100108 --windows " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("显示器 " + display + " 没有应答，不能打开窗口")) << output;
    runUnder.clear();

    // Where windows are only the default, the forms stay in the terminal and the clerk is told.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string keptPlatform = platform ? platform : "";
    const char* before = std::getenv("DISPLAY");
    const std::string keptDisplay = before ? before : "";
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("DISPLAY", display.c_str(), 1);
    std::ostringstream told;
    retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Chosen, true, told);
    EXPECT_FALSE(retailhost::FormRun::windowsChosen());
    EXPECT_EQ(told.str(), "retail-host: 显示器 " + display + " 没有应答，窗体在终端里操作。\n");
    if (before) ::setenv("DISPLAY", keptDisplay.c_str(), 1);
    else ::unsetenv("DISPLAY");
    if (platform) ::setenv("QT_QPA_PLATFORM", keptPlatform.c_str(), 1);
    retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Terminal, false);
}

}  // namespace
