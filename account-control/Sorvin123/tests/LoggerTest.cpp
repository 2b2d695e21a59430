// The server log: settings, levels, file names and the entries' form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Logger.h"
#include "lumo/Registration.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/TemporaryDirectory.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Gbk.h"

namespace {

using namespace Sorvin123;
namespace fs = std::filesystem;

// DateSerial gives midnight and a serial counts days, so adding 0.5 makes it noon. That is where
// the "07-15 12:00:00" in the expected entries comes from.
automation::Date at(int year, int month) { return automation::Date{vb::DateSerial(year, month, 15).serial + 0.5}; }

// Binary mode keeps CR LF pairs and GBK bytes as they are on disk. A file that cannot be opened
// gives an empty string and no failure, which levelsWritten() relies on when nothing was logged.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own settings, an empty folder as "LogDir" and a clock standing in July 2026,
// so the log is Sorvin123_2607.log unless a test moves the clock. A test changes settings first
// and calls InitLogger() after, because the logger works with what that call took up.
class ServerLog : public ::testing::Test {
protected:
    ServerLog() {
        lumo::registerClasses();
        setting("LogDir", folder.path().string());
    }
    void setting(const char* name, sys::SettingValue value) {
        sys::SettingsStore::current().setValue(kLoggerKey, name, std::move(value));
    }
    // Writes one entry of each level and answers which reached the file.
    std::string levelsWritten() {
        // Comes first so that the settings the test has just stored hold for the four entries
        // below.
        InitLogger();
        LogError("E()", automation::ErrorState{5, "s", "d"});
        LogFatal("F");
        LogInfo("I");
        LogDebug("D");
        std::string text = fileText(folder.path() / "Sorvin123_2607.log");
        std::string found;
        // The tags are looked for in this fixed order, so the answer shows which levels were
        // written but not their order or how often.
        for (const char* tag : {"[ERROR]", "[FATAL]", "[INFO]", "[DEBUG]"})
            if (text.find(tag) != std::string::npos) found += tag;
        return found;
    }

    // The members are made before the constructor's body runs, so "LogDir" is already written to
    // the temporary settings and names a folder that exists.
    sys::TemporarySettings settings;
    testsupport::TemporaryDirectory folder{"acctctl-log"};
    vb::Clock::Scope clock{at(2026, 7)};
};

TEST_F(ServerLog, WritesTheLevelsUpToTheSetOne) {
    // Errors need level 2, fatal entries 3, information 6 and debug 10. The rows for 5 and 9 are
    // the last levels before a step, and they must write the same as 3 and 6 do.
    struct Case {
        int64_t level;
        const char* written;
    } cases[] = {{1, ""},
                 {2, "[ERROR]"},
                 {3, "[ERROR][FATAL]"},
                 {5, "[ERROR][FATAL]"},
                 {6, "[ERROR][FATAL][INFO]"},
                 {9, "[ERROR][FATAL][INFO]"},
                 {10, "[ERROR][FATAL][INFO][DEBUG]"}};
    for (const auto& c : cases) {
        // Without this the tags written for the case before would still be found, and a lower
        // level could not be told from a higher one.
        fs::remove(folder.path() / "Sorvin123_2607.log");
        setting("LogLevel", c.level);
        EXPECT_EQ(levelsWritten(), c.written) << "level " << c.level;
    }
}

TEST_F(ServerLog, IsOnAtLevelSixUnlessSwitchedOff) {
    // Neither "EnableLogging" nor "LogLevel" is stored yet, so this shows the defaults: on, with
    // everything but debug entries.
    EXPECT_EQ(levelsWritten(), "[ERROR][FATAL][INFO]");
    fs::remove(folder.path() / "Sorvin123_2607.log");
    setting("EnableLogging", int64_t{0});
    // Level 10 alone would let all four entries through, so the silence below shows that the
    // switch outweighs the level.
    setting("LogLevel", int64_t{10});
    EXPECT_EQ(levelsWritten(), "");
    EXPECT_FALSE(fs::exists(folder.path() / "Sorvin123_2607.log"));
}

TEST_F(ServerLog, NamesOneFilePerMonthInTheFolder) {
    InitLogger();
    EXPECT_EQ(GetLogFilePath(), (folder.path() / "Sorvin123_2607.log").string());
    // A folder set with its closing slash must give the same path, without a doubled separator.
    setting("LogDir", folder.path().string() + "/");
    InitLogger();
    EXPECT_EQ(GetLogFilePath(), (folder.path() / "Sorvin123_2607.log").string());
    // InitLogger() is not called again here: the month in the name is taken from the clock each
    // time the path is asked for, so a running server moves on to 2701 by itself.
    vb::Clock::instance().setTime(at(2027, 1));
    EXPECT_EQ(GetLogFilePath(), (folder.path() / "Sorvin123_2701.log").string());
    // A Windows folder, with or without its last "\", is one folder of this computer.
    setting("LogDir", std::string("D:\\Logs"));
    InitLogger();
    std::string plain = GetLogFilePath();
    setting("LogDir", std::string("D:\\Logs\\"));
    InitLogger();
    EXPECT_EQ(GetLogFilePath(), plain);
    // Only the end of the path is compared, since the place that stands for drive D: depends on
    // the computer.
    EXPECT_NE(plain.find("Logs/Sorvin123_2701.log"), std::string::npos) << plain;
    // No folder set: the state folder of this program.
    sys::SettingsStore::current().deleteValue(kLoggerKey, "LogDir");
    InitLogger();
    EXPECT_EQ(fs::path(GetLogFilePath()).parent_path().string(), defaultLogFolder());
}

TEST_F(ServerLog, WritesAnErrorAsFourLinesAndABlankOneInGbk) {
    InitLogger();
    LogError("AcctMgr::AddCompany()", automation::ErrorState{5, "Sorvin123", "公司代码或名称重复!"});
    // Error number 0 means no error, so this call must leave no trace in the text compared below.
    LogError("Nothing()", automation::ErrorState{0, "x", "no error"});
    // The last argument false leaves out the time, so the entry starts with its tag. The number is
    // written signed: 0x80004001 is 2147500033, less 4294967296 makes -2147467263.
    LogError("Negative()", automation::ErrorState{static_cast<int32_t>(0x80004001u), "s", "d"}, false);
    // The file holds GBK while the literals here are UTF-8, so the text is converted before it is
    // compared.
    std::string text = vb::gbk::fromGbk(fileText(folder.path() / "Sorvin123_2607.log"));
    EXPECT_EQ(text,
              "07-15 12:00:00 [ERROR] AcctMgr::AddCompany()\r\n\tError number: 5\r\n\tSource: Sorvin123\r\n"
              "\tDesc: 公司代码或名称重复!\r\n\r\n"
              "[ERROR] Negative()\r\n\tError number: -2147467263\r\n\tSource: s\r\n\tDesc: d\r\n\r\n");
    LogInfo("Execute upgrade SQL scripts for V1.1 ...");
    EXPECT_NE(fileText(folder.path() / "Sorvin123_2607.log")
                  .find("07-15 12:00:00 [INFO] Execute upgrade SQL "
                        "scripts for V1.1 ...\r\n\r\n"),
              std::string::npos);
}

TEST_F(ServerLog, AFileThatCannotBeWrittenNeverBecomesTheCallersFailure) {
    // A folder that was set but does not exist is not created, so every write below fails.
    setting("LogDir", (folder.path() / "missing").string());
    InitLogger();
    EXPECT_NO_THROW(LogError("X()", automation::ErrorState{5, "s", "d"}));
    EXPECT_NO_THROW(LogInfo("x"));
    // WriteLogText() itself does raise the failure; it is LogError() and LogInfo() that keep it
    // from their callers.
    EXPECT_THROW(WriteLogText("x", false), automation::AutomationError);
}

TEST_F(ServerLog, IsSilentOnAThreadThatNeverReadItsSettings) {
    InitLogger();
    // The logger's settings belong to a thread. InitLogger() ran on the test's thread only, so
    // this one has none and its entry is dropped without a failure.
    std::thread other([] { LogError("Other()", automation::ErrorState{5, "s", "d"}); });
    other.join();
    EXPECT_FALSE(fs::exists(folder.path() / "Sorvin123_2607.log"));
}

// Under any umask the log's own folders are this user's alone (0700) and
// its file 0600; a link placed where the file goes is not followed: the
// file it leads to stays as it was, and the refusal is said on standard error.
TEST_F(ServerLog, ItsFoldersAndFileAreTheUsersAloneAndALinkInItsPlaceIsRefused) {
    const fs::path state = folder.path() / "state";
    const std::string stateBefore = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    setting("LogDir", "");
    // A umask of 0 takes no permission bits away, so the 0700 and 0600 checked below can only come
    // from the modes the logger itself asks for.
    const mode_t umask = ::umask(0);
    InitLogger();
    LogInfo("first");
    const fs::path log = state / "retail-member" / "log" / "Sorvin123_2607.log";
    ::umask(umask);
    // None of the three folders existed before, the state folder included, so each of them was
    // made by the first entry.
    for (const fs::path& made : {state, state / "retail-member", log.parent_path()})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(fileText(log).find("first"), std::string::npos);

    const fs::path elsewhere = folder.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "another's file";
    fs::remove(log);
    // The log's name now leads to a file with known content, which would grow by an entry if the
    // logger opened it through the link.
    fs::create_symlink(elsewhere, log);
    testing::internal::CaptureStderr();
    LogInfo("second");
    const std::string said = testing::internal::GetCapturedStderr();
    ::setenv("XDG_STATE_HOME", stateBefore.c_str(), 1);
    EXPECT_EQ(fileText(elsewhere), "another's file");
    // is_symlink() looks at the name itself and not at its target, so this also shows that the
    // logger did not put a new file in the link's place.
    EXPECT_TRUE(fs::is_symlink(log));
    EXPECT_NE(said.find(log.string()), std::string::npos) << said;
}

}  // namespace
