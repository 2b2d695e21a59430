/*
 * Checks SettingsStore through the file it keeps: what is written by one store is read back by
 * another, and the text on disk is compared too. The fixture's TemporarySettings gives each test a
 * settings file of its own and names it in the environment, which SettingsStore::current() and
 * defaultLocation() follow. Other tests cover the deletion of key trees, broken or odd files that
 * must not lose their content, and several processes writing to one file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

using sys::SettingsStore;
using sys::SettingValue;

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Made anew for each test and destroyed after it, which removes the folder and puts the
    // environment back.
    sys::TemporarySettings temp;
};

TEST_F(SettingsStoreTest, RoundTripThroughTheFile) {
    // Holds what the text form has to escape (backslash, quote, line break, tab) and characters
    // outside ASCII, which it writes as they are.
    const std::string tricky = "C:\\Tessary\\\"Retail\"\n第二行\tend";
    {
        SettingsStore store(temp.file());
        // The trailing backslash, the long root name and the other letter case below all lead to
        // this one key.
        store.setValue("HKLM\\Software\\Tessary\\Logger\\Sorvin123\\", "LogDir", tricky);
        store.setValue("HKEY_LOCAL_MACHINE\\Software\\Tessary\\Logger\\Sorvin123", "LogLevel", int64_t{-6});
        store.setValue("HKLM\\Software\\Tessary\\Logger\\Sorvin123", "", std::string("unnamed"));
        // Replaces the -6 but keeps the spelling first used: the file is expected to say
        // "LogLevel", not "loglevel".
        store.setValue("hklm\\SOFTWARE\\tessary\\logger\\sorvin123", "loglevel", int64_t{4});  // same value
        store.createKey("HKCU\\Software\\Empty");
    }
    SettingsStore again(temp.file());  // a fresh reader of the same file
    const char* key = "HKLM\\Software\\Tessary\\Logger\\Sorvin123";
    EXPECT_EQ(again.value(key, "LOGDIR"), SettingValue(tricky));
    EXPECT_EQ(again.value(key, "LogLevel"), SettingValue(int64_t{4}));
    EXPECT_EQ(again.value(key, ""), SettingValue(std::string("unnamed")));
    EXPECT_FALSE(again.value(key, "Missing").has_value());
    EXPECT_FALSE(again.value("HKLM\\Software\\Nothing", "x").has_value());
    EXPECT_TRUE(again.keyExists("HKCU\\Software\\Empty"));
    // Three, not four: LogDir, the unnamed value, and LogLevel, which was written twice.
    ASSERT_EQ(again.values(key).size(), 3u);
    // Values come in the order they were written; sorted by name, the unnamed one would not come
    // after LogDir.
    EXPECT_EQ(again.values(key)[0].first, "LogDir");

    // The documented text form.
    std::string text = fileText(temp.file());
    EXPECT_NE(text.find("[HKLM\\Software\\Tessary\\Logger\\Sorvin123]\n"), std::string::npos);
    EXPECT_NE(text.find("\"LogLevel\"=4\n"), std::string::npos);
    EXPECT_NE(text.find("@=\"unnamed\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"LogDir\"=\"C:\\\\Tessary\\\\\\\"Retail\\\"\\n第二行\\tend\"\n"), std::string::npos);

    EXPECT_EQ(automation::errorNumberOf([&] { again.setValue("HKXX\\Software", "a", int64_t{1}); }),
              automation::err::InvalidCall);
    // The text form gives each key a line of its own, so a name with a line break is refused, even
    // for reading.
    EXPECT_EQ(automation::errorNumberOf([&] { again.value("HKLM\\Bad\nName", "a"); }), automation::err::InvalidCall);
}

TEST_F(SettingsStoreTest, KeysAndTheirSubKeys) {
    SettingsStore store(temp.file());
    store.setValue("HKCU\\Ovp\\Systems", "1", std::string("a"));
    store.setValue("HKCU\\Ovp\\Systems\\Inner", "x", int64_t{1});
    store.setValue("HKCU\\Ovp\\Other", "y", int64_t{2});
    store.setValue("HKCU\\OvpX", "z", int64_t{3});
    // Only direct subkeys are listed, so Inner is absent, and they come sorted: Systems was
    // written first but stands second.
    EXPECT_EQ(store.subKeys("HKCU\\Ovp"), (std::vector<std::string>{"Other", "Systems"}));
    EXPECT_TRUE(store.deleteValue("HKCU\\Ovp\\Other", "Y"));
    EXPECT_FALSE(store.deleteValue("HKCU\\Ovp\\Other", "y"));
    // A key stays when its last value is deleted.
    EXPECT_TRUE(store.keyExists("HKCU\\Ovp\\Other"));
    // Takes the whole tree below the key with it, and finds the key whatever its letter case.
    EXPECT_TRUE(store.deleteKey("HKCU\\ovp"));
    EXPECT_FALSE(store.keyExists("HKCU\\Ovp\\Systems\\Inner"));
    EXPECT_TRUE(store.keyExists("HKCU\\OvpX"));  // a sibling with a longer name stays
    EXPECT_FALSE(store.deleteKey("HKCU\\Ovp"));
}

TEST_F(SettingsStoreTest, ABrokenFileIsReportedAndKeptAsItIs) {
    const std::string broken = "[HKLM\\Software\\A]\n\"ok\"=1\n\"bad\"=not-a-value\n";
    std::ofstream(temp.file()) << broken;
    // Making the store must not fail on a broken file; the error comes with the first read or
    // write.
    SettingsStore store(temp.file());
    try {
        // The value asked for is itself well formed, yet the bad line after it makes the read
        // fail.
        store.value("HKLM\\Software\\A", "ok");
        FAIL() << "a broken file must be reported";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::PathFileAccessError);
        EXPECT_NE(e.description().find("line 3"), std::string::npos) << e.description();
    }
    // Writing has to fail as well: a store that wrote out only what it understood would lose the
    // rest of the file.
    EXPECT_EQ(automation::errorNumberOf([&] { store.setValue("HKLM\\Software\\A", "new", int64_t{1}); }),
              automation::err::PathFileAccessError);
    EXPECT_EQ(fileText(temp.file()), broken);
}

// A number written that is no whole one is read as the text it was written
// as, for its reader to refuse, and the rest of the file stands; written
// again, it keeps its value.
TEST_F(SettingsStoreTest, ANumberThatIsNoWholeOneIsReadAsWrittenAndSpoilsNothingElse) {
    // The huge number has 20 digits, while the largest int64_t, 9223372036854775807, has 19.
    std::ofstream(temp.file()) << "[HKCU\\A]\n\"wait\"=2.5\n\"huge\"=99999999999999999999\n\"tiny\"=-1e-3\n\"ok\"=4\n";
    SettingsStore store(temp.file());
    EXPECT_EQ(store.value("HKCU\\A", "wait"), SettingValue(std::string("2.5")));
    EXPECT_EQ(store.value("HKCU\\A", "huge"), SettingValue(std::string("99999999999999999999")));
    EXPECT_EQ(store.value("HKCU\\A", "tiny"), SettingValue(std::string("-1e-3")));
    EXPECT_EQ(store.value("HKCU\\A", "ok"), SettingValue(int64_t{4}));
    store.setValue("HKCU\\A", "new", int64_t{1});
    // A new store reads the file as setValue left it, so this shows that 2.5 outlived the
    // rewriting.
    EXPECT_EQ(SettingsStore(temp.file()).value("HKCU\\A", "wait"), SettingValue(std::string("2.5")));
}

TEST_F(SettingsStoreTest, LocationComesFromTheEnvironment) {
    EXPECT_EQ(SettingsStore::defaultLocation(), temp.file());
    EXPECT_EQ(SettingsStore::current().file(), temp.file());
    {
        sys::TemporarySettings inner;
        // current() follows the variable as it is now, so the inner settings take over and the
        // outer ones return when the block ends.
        EXPECT_EQ(SettingsStore::current().file(), inner.file());
    }
    EXPECT_EQ(SettingsStore::current().file(), temp.file());

    std::string saved = temp.file().string();
    ::unsetenv("RETAIL_SETTINGS_FILE");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may no longer hold once the variable is changed.
    std::string savedXdg = xdg ? xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SettingsStore::defaultLocation(), std::filesystem::path("/cfg/retail/settings"));
    ::unsetenv("XDG_CONFIG_HOME");
    // What comes before these two names depends on who runs the test, so only they are compared.
    EXPECT_EQ(SettingsStore::defaultLocation().filename(), "settings");
    EXPECT_EQ(SettingsStore::defaultLocation().parent_path().filename(), "retail");
    if (xdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    ::setenv("RETAIL_SETTINGS_FILE", saved.c_str(), 1);
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Makes 160 writes to one file. Were a process to read the file, change it and write it back
    // without shutting out the others, it would wipe out values they had just added.
    constexpr int processes = 4, writes = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child has to leave through _exit: by returning it would go on with the remaining
        // tests, and the destructor of its copy of temp would delete the folder the others still
        // write to.
        if (pid == 0) {
            int status = 0;
            try {
                SettingsStore store(temp.file());
                for (int i = 0; i < writes; ++i)
                    store.setValue("HKCU\\Software\\Race\\P" + std::to_string(p), "V" + std::to_string(i), int64_t{i});
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit status means something only for a child that ended by itself, so WIFEXITED is
        // asked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(temp.file());
    for (int p = 0; p < processes; ++p) {
        auto values = store.values("HKCU\\Software\\Race\\P" + std::to_string(p));
        ASSERT_EQ(values.size(), static_cast<size_t>(writes)) << "process " << p;
        // Relies on the order of writing; by name, V10 would come before V2.
        for (int i = 0; i < writes; ++i) EXPECT_EQ(values[static_cast<size_t>(i)].second, SettingValue(int64_t{i}));
    }
    // No temporary files are left behind.
    for (const auto& e : std::filesystem::directory_iterator(temp.folder()))
        EXPECT_TRUE(e.path().filename() == "settings" || e.path().filename() == "settings.lock") << e.path();
}

}  // namespace
