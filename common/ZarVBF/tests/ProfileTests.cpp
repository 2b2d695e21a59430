// INI files: the line grammar, number rounding, the rewrite, the stored
// encoding, and writers that run at once or are stopped half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "ZarVBF/Profile.h"
#include "automation/ErrorNumberOf.h"
#include "automation/SafeArray.h"

using automation::Variant;
using ZarVBF::Profile;

namespace {

// Runs Profile against real INI files in a scratch directory that SetUp creates afresh and
// TearDown deletes. Tests plant raw bytes with file(), read or write through Profile, and compare
// the result with bytesOf(), so the stored encoding is checked byte by byte and not through the
// reader under test. The tests on concurrent and stopped writers fork children that build their
// own Profile on one path, and the parent looks at the file once the children are gone.
class IniFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep runs that share the temp directory apart.
        dir_ =
            std::filesystem::temp_directory_path() / ("zarvbf-ini-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run could still hold files
        // that a test expects to be missing.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& bytes) {
        auto path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string bytesOf(const std::string& path) {
        // A missing file yields an empty string, not a failure; the stopped-writer test relies on
        // that.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // UTF-16 LE with a mark, as the writer stores it.
    static std::string utf16(const std::string& ascii) {
        // The braces below build a two-byte string, the character and a zero high byte: "k"
        // becomes 6B 00. That is right for ASCII only, so tests with Chinese text go back through
        // the reader instead.
        std::string out = "\xFF\xFE";
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    }

    std::filesystem::path dir_;
};

TEST_F(IniFolder, LineGrammarAsRead) {
    // The keys before any header and those after "[]" both belong to the section named "". The
    // name in "[ T ]" keeps its spaces, and the leading tab stays part of the key, while the
    // spaces around "sp" and the blanks after its value are dropped.
    const std::string text =
        "a=1\n[S]\nk = v = w\n[ T ]\nt=1\n[D]\nk=1\nk=2\n;c=1\n#h=1\n\ttab=1\nq=\"x y\"\n  sp = 3 \t\n[]\ne=0\n";
    // "-" is the default passed to each lookup, so it marks a key that must not be found. Names
    // match without regard to case, "k = v = w" splits at the first "=", quotes stay in the value,
    // and of two equal keys the first is read.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {{"", "a", "1"},       {"s", "K", "v = w"},   {"T", "t", "-"},  {" T ", "t", "1"},
                 {"D", "k", "1"},      {"D", ";c", "-"},      {"D", "#h", "-"}, {"D", "tab", "-"},
                 {"D", "\ttab", "1"},  {"D", "q", "\"x y\""}, {"D", "sp", "3"}, {"", "e", "0"},
                 {"D", "missing", "-"}};
    auto plain = file("plain.ini", text);
    auto marked = file("marked.ini", utf16(text));
    auto gbk = file("gbk.ini", "[\xBB\xE1\xD4\xB1]\r\nname=\xBF\xA8\r\n");  // [会员] name=卡 in GBK
    // The same text is read once as plain bytes and once as marked UTF-16, and both must give the
    // same answers.
    for (const auto& f : {plain, marked}) {
        Profile p;
        p.setFilename(f);
        for (auto& c : cases)
            EXPECT_EQ(p.profileString(c.section, c.key, std::string("-")), c.expected) << f << " " << c.key;
    }
    Profile p;
    EXPECT_EQ(p.profileString("会员", "name", std::string("-"), gbk), "卡");
    EXPECT_EQ(p.filename(), gbk) << "a file argument stays the file";
    // An empty name is ignored, so the file set by the earlier argument remains current.
    p.setFilename("");
    EXPECT_EQ(p.filename(), gbk);
    EXPECT_EQ(p.profileString("S", "k", std::string("none"), path("missing.ini")), "none");
    // With no file name at all a read still returns its default; the write test below shows that
    // writing and listing sections raise NoFileName instead.
    Profile unnamed;
    EXPECT_EQ(unnamed.profileString("S", "k", std::string("none")), "none");
}

TEST_F(IniFolder, ProfileIntRoundsHalvesToEven) {
    auto f = file("n.ini", "[N]\na=12\nb=2.5\nc=3.5\nd=word\ne=-2.5\nbig=3000000000\n");
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text that is no
    // number gives the default 7, just as an absent key does.
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"a", 12}, {"b", 2}, {"c", 4}, {"d", 7}, {"e", -2}, {"absent", 7}};
    Profile p;
    p.setFilename(f);
    for (auto& c : cases) EXPECT_EQ(p.profileInt("N", c.key, 7), c.expected) << c.key;
    // 3000000000 is above the 32-bit limit of 2147483647, so it raises overflow, error 6, and does
    // not fall back to the default.
    EXPECT_EQ(automation::errorNumberOf([&] { p.profileInt("N", "big"); }), 6);
}

TEST_F(IniFolder, WritesRewriteTheFileInTheStoredFormat) {
    Profile p;
    EXPECT_EQ(automation::errorNumberOf([&] { p.setProfileString("S", "k", "v"); }), Profile::NoFileName);
    EXPECT_EQ(automation::errorNumberOf([&] { p.sections(); }), Profile::NoFileName);

    // The file argument stays current for the calls after it, which is why the next write names no
    // file.
    p.setProfileString("S", "k", "v", path("new.ini"));
    EXPECT_EQ(bytesOf(path("new.ini")), utf16("[S]\r\nk=v\r\n\r\n"));
    // Keys of the unnamed section must come before the first header, or a later read would count
    // them to [S].
    p.setProfileString("", "top", "1");
    EXPECT_EQ(bytesOf(path("new.ini")), utf16("top=1\r\n\r\n[S]\r\nk=v\r\n\r\n"));

    // The rewrite joins [D] and [d] under the first spelling, drops the note and the section
    // without keys, and keeps the last of two equal keys, so k is 2 afterwards.
    auto f = file("old.ini", "; note\n[D]\nk=1\nk=2\n[Empty]\n[d]\nz=9\n");
    p.setProfileString("D", "other", "x", f);
    EXPECT_EQ(bytesOf(f), utf16("[D]\r\nk=2\r\nz=9\r\nother=x\r\n\r\n"));
    EXPECT_EQ(p.profileString("d", "K"), "2");
    p.setProfileString("D", "会员", "卡");
    EXPECT_EQ(p.profileString("D", "会员"), "卡");

    // Repeated and empty names are all listed in file order: four headers give indexes 0 to 3, the
    // last one "".
    auto names = p.sections(file("s.ini", "[A]\n[B]\n[A]\n[]\n"));
    ASSERT_TRUE(names.isArray());
    EXPECT_EQ(names.arr()->lbound(), 0);
    EXPECT_EQ(names.arr()->ubound(), 3);
    EXPECT_EQ(names.arr()->at(3).toString(), "");
    // A file without any header raises error 9; the caller does not get an empty array.
    EXPECT_EQ(automation::errorNumberOf([&] { p.sections(file("none.ini", "a=1\n")); }), 9);
}

// A rewrite keeps who may read the file, whatever the umask; a new file is
// its user's alone.
TEST_F(IniFolder, AWriteKeepsTheFilesReadersAndANewFileIsPrivate) {
    auto shared = file("shared.ini", "[S]\na=1\n");
    std::filesystem::permissions(shared, std::filesystem::perms(0640));
    // With the umask at 0 nothing masks the mode, so the 0600 expected of the new file can come
    // only from what the writer asks for.
    const mode_t umaskBefore = ::umask(0);
    Profile p;
    p.setProfileString("S", "b", "2", shared);
    p.setProfileString("S", "k", "v", path("new.ini"));
    ::umask(umaskBefore);
    EXPECT_EQ(p.profileString("S", "b", std::nullopt, shared), "2");
    EXPECT_EQ(std::filesystem::status(shared).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::status(path("new.ini")).permissions(), std::filesystem::perms(0600));
}

TEST_F(IniFolder, AnUnreadableFileRefusesTheWriteAndStaysWhole) {
    auto f = file("locked.ini", "[S]\na=1\nb=2\n");
    std::filesystem::permissions(f, std::filesystem::perms::none);
    // Root ignores the permission bits, so the write would not be refused and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Profile p;
    EXPECT_NE(automation::errorNumberOf([&] { p.setProfileString("S", "c", "3", f); }), 0);
    // Reading must be allowed again first, as bytesOf would return an empty string for a file it
    // cannot open.
    std::filesystem::permissions(f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The bytes are still unmarked with bare line feeds, which shows that no rewrite took place.
    EXPECT_EQ(bytesOf(f), "[S]\na=1\nb=2\n");
}

TEST_F(IniFolder, ProcessesWritingDifferentKeysLoseNone) {
    // Each write replaces the whole file with its old content plus one key. If two processes could
    // read the same old content, the later one would drop the other's key, so all 45 keys must be
    // present at the end.
    const std::string f = path("shared.ini");
    std::vector<pid_t> children;
    for (int w = 0; w < 3; ++w) {
        pid_t pid = ::fork();
        if (pid == 0) {
            Profile p;
            for (int i = 0; i < 15; ++i)
                p.setProfileString("S", "w" + std::to_string(w) + "k" + std::to_string(i), "v", f);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // Reading starts only after every child has ended. WIFEXITED also rules out a child that died
    // from a signal.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Profile p;
    p.setFilename(f);
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(p.profileString("S", "w" + std::to_string(w) + "k" + std::to_string(i)), "v") << w << " " << i;
}

TEST_F(IniFolder, AWriteStoppedAnywhereLeavesAWholeFile) {
    const std::string f = path("stopped.ini");
    // The fixed seed repeats the same delays in each run, although the point the child has reached
    // still varies.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        pid_t pid = ::fork();
        if (pid == 0) {
            Profile p;
            // The loop has no end: the child leaves it by being killed and so does not run on into
            // the parent's checks.
            for (int i = 0;; ++i) p.setProfileString("S", "k" + std::to_string(i), std::string(200, 'x'), f);
        }
        ::usleep(2000 + random() % 20000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Every key the file names is whole, and they run from k0 without a gap.
        Profile p;
        p.setFilename(f);
        // Counts the complete values from k0 upwards. The first index that fails must then be
        // absent altogether: a value cut to 120 characters would end the count but not read as
        // "none".
        int present = 0;
        while (p.profileString("S", "k" + std::to_string(present)) == std::string(200, 'x')) ++present;
        const std::string bytes = bytesOf(f);
        // The child may be killed before its first write is complete, which leaves nothing to
        // check.
        if (bytes.empty()) continue;
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(p.profileString("S", "k" + std::to_string(present), "none"), "none") << "no half-written key";
        // The next round must start without a file, or keys left by a longer round would pass for
        // its own.
        std::filesystem::remove(f);
    }
}

TEST_F(IniFolder, TheReaderSurvivesAnyBytes) {
    // A fixed seed makes the 300 inputs the same in each run, so a failing one can be reproduced.
    std::mt19937 random(1234);
    // Syntax characters and encoding marks are mixed in because purely random bytes would seldom
    // form a header, a key line or a marked file.
    const std::string pieces[] = {"[",    "]",    "=",        "\r",       "\n",       "\t",
                                  " ",    ";",    "#",        "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF",
                                  "\xC3", "\x80", "\xD8\x00", "a",        "k",        "S"};
    Profile p;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i)
            bytes += random() % 3 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                       : pieces[random() % std::size(pieces)];
        auto f = file("fuzz.ini", bytes);
        // The results are ignored here: the calls only have to return on whatever bytes the file
        // holds.
        p.profileString("S", "k", std::string("d"), f);
        p.profileInt("S", "k", 1, f);
        // Listing the sections may fail properly, for example when no header was generated, so
        // only this call may raise an automation error.
        try {
            p.sections(f);
        } catch (const automation::AutomationError&) {}
        // A write must succeed over any old content and leave a marked file that can be read
        // again.
        p.setProfileString("S", "k", "v", f);
        EXPECT_EQ(bytesOf(f).substr(0, 2), "\xFF\xFE");
        p.profileString("S", "k", std::string("d"), f);
    }
}

}  // namespace
