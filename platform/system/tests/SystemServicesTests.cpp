/*
 * Tests small services of the system library: the computer's name and address, a value that is
 * looked up again after a time, objects kept by name, the splitting of command lines, the starting
 * of programs and the mapping of Windows paths. Expected values come from the system itself where
 * they differ between machines, as with gethostname and getpid. The launcher tests start a real
 * program and wait for its end through waitForEnd before they look at what it did.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "automation/DynamicObject.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "system/CommandWords.h"
#include "system/ComputerName.h"
#include "system/DesktopWindow.h"
#include "system/ExpiringValue.h"
#include "system/LocalAddress.h"
#include "system/ProgramLauncher.h"
#include "system/TemporarySettings.h"
#include "system/WindowsPaths.h"

namespace {

// Waits for a program the launcher started, which runs on by itself (the
// launcher reaps it), to end; false when it runs on past a limit only a
// fault reaches. One that ended and was reaped before it is held has ended.
bool waitForEnd(pid_t pid) {
    // A pidfd can be polled for the end of a process without reaping it, so this does not take the
    // exit status from the launcher, as waitpid could.
    const int held = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH says that no such process is left, which counts as ended; any other error counts as a
    // failure.
    if (held < 0) return errno == ESRCH;
    pollfd ended{held, POLLIN, 0};
    int ready;
    // A signal only interrupts the wait, which then starts over with the full 30 seconds; 0 means
    // that the time ran out.
    while ((ready = ::poll(&ended, 1, 30000)) < 0 && errno == EINTR) {}
    ::close(held);
    return ready > 0;
}

}  // namespace

TEST(ComputerName, IsTheHostNameInCapitalsWithoutItsDomain) {
    // One byte is held back from gethostname, so the text ends in a zero even if the name was cut
    // short.
    char buffer[256] = {};
    ASSERT_EQ(::gethostname(buffer, sizeof buffer - 1), 0);
    std::string expected(buffer);
    // Without a dot find gives npos, and substr then keeps the whole name.
    expected = expected.substr(0, expected.find('.'));
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(sys::computerName(), expected);
    EXPECT_EQ(sys::readComputerName().value_or(""), expected);
}

TEST(LocalAddress, IsADottedQuadOrEmpty) {
    std::string address = sys::localIPv4Address();
    // A computer without a network address may answer empty, so that is no failure.
    if (!address.empty()) {
        in_addr parsed{};
        EXPECT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
        // rfind from position 0 can match only at the very start, which makes this a test of the
        // prefix.
        EXPECT_NE(address.rfind("127.", 0), 0u) << "a loopback address is not the computer's address";
    }
}

TEST(ExpiringValue, LooksUpAgainOnlyOnceItsLifetimeHasPassed) {
    int lookups = 0;
    // The lookup returns its own count, so the value read tells which lookup it came from.
    sys::ExpiringValue<int> value(std::chrono::seconds(10), [&] { return ++lookups; });
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // Looked up at 0, the value still holds at 9 and has expired at 10. The second one, from 10,
    // holds at 19. A read at 5 lies before the time of that lookup, so it must look up again
    // rather than keep the value until 20.
    const std::pair<std::chrono::seconds, int> reads[] = {
        {std::chrono::seconds(0), 1},  {std::chrono::seconds(9), 1}, {std::chrono::seconds(10), 2},
        {std::chrono::seconds(19), 2}, {std::chrono::seconds(5), 3},  // a clock that went back
    };
    for (const auto& [after, expected] : reads) EXPECT_EQ(value.get(start + after), expected) << after.count();

    int attempts = 0;
    sys::ExpiringValue<int> failing(std::chrono::seconds(10), [&]() -> int {
        if (++attempts == 1) throw std::runtime_error("no interfaces");
        return attempts;
    });
    EXPECT_THROW(failing.get(start), std::runtime_error);
    // Asked at the same moment as the failed call, so the answer 2 shows that the failure did not
    // start a lifetime.
    EXPECT_EQ(failing.get(start), 2) << "a failed lookup is not kept";
}

TEST(DesktopWindow, KeepsObjectsByNameUntilRemoved) {
    auto bag = std::make_shared<automation::DynamicObject>("Bag");
    EXPECT_EQ(sys::propertyBagName(), std::to_string(::getpid()));
    EXPECT_EQ(sys::DesktopWindow::property("no-such-property"), nullptr);

    sys::DesktopWindow::setProperty(sys::propertyBagName(), bag);
    EXPECT_EQ(sys::DesktopWindow::property(sys::propertyBagName()), bag);
    EXPECT_TRUE(sys::DesktopWindow::removeProperty(sys::propertyBagName()));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(sys::DesktopWindow::removeProperty(sys::propertyBagName()));
    EXPECT_EQ(sys::DesktopWindow::property(sys::propertyBagName()), nullptr);
}

TEST(DesktopWindow, AChildProcessNamesItsOwnBag) {
    // The parent's id is known before the fork; the child must not keep it.
    ASSERT_EQ(sys::currentProcessId(), ::getpid());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status alone, since a failed EXPECT would be noted only
    // in its own copy of the test's state.
    if (child == 0)
        ::_exit(sys::currentProcessId() == ::getpid() && sys::propertyBagName() == std::to_string(::getpid()) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child answered its parent's id";
    // The parent's answer must be unchanged by the fork.
    EXPECT_EQ(sys::currentProcessId(), ::getpid());
}

TEST(CommandWords, SplitWithoutAShell) {
    using V = std::vector<std::string>;
    EXPECT_EQ(sys::splitCommandWords("  /opt/scale  --port  /dev/ttyS0 "), (V{"/opt/scale", "--port", "/dev/ttyS0"}));
    // Within quotes \" stands for a quote, while a backslash before another character stays, so
    // Windows paths survive. An empty pair of quotes is a word of its own.
    EXPECT_EQ(sys::splitCommandWords(R"(label "C:\a b\x" "say \"hi\"" "")"),
              (V{"label", R"(C:\a b\x)", R"(say "hi")", ""}));
    // No shell reads the line, so the variable, the semicolon and the star remain plain text.
    EXPECT_EQ(sys::splitCommandWords("echo $HOME;rm *"), (V{"echo", "$HOME;rm", "*"}));
    EXPECT_TRUE(sys::splitCommandWords("   ").empty());
    EXPECT_EQ(automation::errorNumberOf([] { sys::splitCommandWords("a \"b"); }), automation::err::InvalidCall);
}

class ProgramLauncherTest : public ::testing::Test {
protected:
    sys::TemporarySettings settings;
    // Must stay below settings, because members are initialised in the order of their declaration.
    std::filesystem::path folder = settings.folder();
};

TEST_F(ProgramLauncherTest, StartsTheConfiguredCommandWithTheArgumentsAsTheyAre) {
    // The name configured and the one started differ in folder and letter case, yet have to meet.
    sys::ProgramLauncher::configure("C:\\Program Files\\Tessary\\XWOthers\\Scale.exe", "touch");
    auto marker = folder / "零售版V4#SERVER#AIS 2024";
    int32_t pid = sys::ProgramLauncher::start("\\XWOthers\\scale.exe", {marker.string()});
    ASSERT_GT(pid, 0);
    // start returns while touch may still be running, so the marker can be looked for only after
    // its end.
    ASSERT_TRUE(waitForEnd(pid));
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the argument reaches the program as one word, blanks and all";
}

TEST_F(ProgramLauncherTest, AMissingCommandOrProgramIsAnError) {
    // Three ways to fail with one error number: no command configured, a path that does not exist,
    // and a name that is not found on the PATH.
    EXPECT_EQ(automation::errorNumberOf([] { sys::ProgramLauncher::start("\\XWOthers\\pricetag.exe"); }),
              automation::err::FileNotFound);
    sys::ProgramLauncher::configure("pricetag.exe", "/no/such/folder/pricetag --print");
    EXPECT_EQ(automation::errorNumberOf([] { sys::ProgramLauncher::start("\\XWOthers\\pricetag.exe"); }),
              automation::err::FileNotFound);
    sys::ProgramLauncher::configure("pricetag.exe", "no-such-program-on-the-path-xyz");
    EXPECT_EQ(automation::errorNumberOf([] { sys::ProgramLauncher::start("pricetag.exe"); }),
              automation::err::FileNotFound);
}

TEST(WindowsPaths, MapDrivesIntoTheDrivesFolder) {
    ::setenv("RETAIL_DRIVES_DIR", "/srv/drives", 1);
    EXPECT_EQ(sys::nativePath("C:\\Windows\\System32\\ZarVBF.els"), "/srv/drives/c/Windows/System32/ZarVBF.els");
    // The first ".." takes back Data and the other two find nothing more to take, so the path ends
    // in d/x.txt. Both kinds of slash separate names.
    EXPECT_EQ(sys::nativePath("d:/Data/..\\..\\..\\x.txt"), "/srv/drives/d/x.txt");
    EXPECT_EQ(sys::nativePath("\\Program Files\\a.ini"), "/srv/drives/c/Program Files/a.ini");
    EXPECT_EQ(sys::nativePath("/tmp/file.txt"), "/tmp/file.txt");
    EXPECT_EQ(sys::nativePath("sub\\file.txt"), "sub/file.txt");
    EXPECT_EQ(sys::specialFolder(1), "C:\\Windows\\System32");
    EXPECT_EQ(automation::errorNumberOf([] { sys::specialFolder(7); }), automation::err::InvalidCall);
    ::unsetenv("RETAIL_DRIVES_DIR");
}
