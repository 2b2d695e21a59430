// The user dictionary and its file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "AcctCtlFixture.h"
#include "CompanyPassword.h"
#include "Sorvin123/UserDictEntryRule.h"
#include "UserDictFile.h"
#include "UserDictMgrImpl.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "vb/Gbk.h"

namespace {

using acctctltest::AcctCtlTest;
using automation::Variant;
namespace fs = std::filesystem;

// Works on the dictionary through its automation object, as a client would, and checks it from
// three sides: the file's text, the entries read back and the log. RETAIL_DRIVES_DIR puts the
// Windows drives under the test's own folder, so no test touches a real dictionary.
class UserDictionary : public AcctCtlTest {
protected:
    UserDictionary() { ::setenv("RETAIL_DRIVES_DIR", (folder_.path() / "drives").c_str(), 1); }
    ~UserDictionary() override { ::unsetenv("RETAIL_DRIVES_DIR"); }

    fs::path file() const { return Sorvin123::UserDictMgrImpl::dictFile(); }
    // Goes past the dictionary to plant a file of any encoding, so it has to make the folders that
    // the first change would otherwise make.
    void writeBytes(const std::string& bytes) {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    // Decodes the file first, so tests compare its text without caring for the encoding or its
    // mark; hostFileText() gives the bytes as they are.
    std::string fileText() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return Sorvin123::decodeText(s.str());
    }
    static std::string hostFileText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The value alone cannot tell a missing key from an empty one. The call reports that in its
    // last argument, which is passed by reference and handed on through found.
    std::string entry(const std::string& category, const std::string& key, bool* found = nullptr) {
        Variant exists;
        std::string v = dict->call("GetUserDictEntry", "dsn", category, key, automation::byRef(exists)).toString();
        if (found) *found = exists.toBool();
        return v;
    }
    void modify(const std::string& category, const std::string& key, const std::string& v) {
        dict->call("ModifyUserDictEntry", "dsn", category, key, v);
    }

    // Made before the constructor's body sets RETAIL_DRIVES_DIR, so the file's place must be
    // worked out when it is used and not when the object is created.
    automation::ObjectPtr dict = automation::CreateObject("Sorvin123.UserDictMgr");
};

TEST_F(UserDictionary, LivesInTheCommonResourcesFolderOfTheSystemDrive) {
    EXPECT_EQ(Sorvin123::UserDictMgrImpl::GetDictFilePath(),
              "C:\\Program Files\\Common Files\\Tessary\\J8\\Resources\\common_chs.qelresx");
    // The drive letter becomes a lower-case folder and the backslashes become slashes; the rest of
    // the path keeps its case.
    EXPECT_EQ(file(), folder_.path() / "drives/c/Program Files/Common Files/Tessary/J8/Resources/common_chs.qelresx");
}

TEST_F(UserDictionary, AWrittenFileReadsBackWhole) {
    modify("单位", "kg", "千克");
    modify("单位", "pcs", "个");
    modify("Misc", "formula", "a=b+c");
    modify("Misc", "中文", "值 with spaces");
    // Categories and keys stay in the order they were added, and a blank line closes each
    // category. The value "a=b+c" needs no escape, because a line is split at its first "=" only.
    EXPECT_EQ(fileText(), "[单位]\r\nkg=千克\r\npcs=个\r\n\r\n[Misc]\r\nformula=a=b+c\r\n中文=值 with spaces\r\n\r\n");
    std::ifstream raw(file(), std::ios::binary);
    // 0xFF 0xFE is the mark of UTF-16 in little-endian order, which the dictionary writes whatever
    // was there before.
    EXPECT_EQ(raw.get(), 0xFF);
    EXPECT_EQ(raw.get(), 0xFE);
    auto all = std::dynamic_pointer_cast<lumo::Dictionary>(dict->call("GetAllUserDictList", "").toObject());
    ASSERT_TRUE(all);
    // The list is keyed by category, so four entries in two categories count 2.
    EXPECT_EQ(all->count(), 2);
    bool found = false;
    EXPECT_EQ(entry("Misc", "formula", &found), "a=b+c");
    EXPECT_TRUE(found);
    EXPECT_EQ(entry("单位", "kg"), "千克");
    EXPECT_EQ(entry("单位", "none", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(dict->call("GetUserDictTimestamp", "").toString().size(), 16u);
}

TEST_F(UserDictionary, ReadsGbkAndUtf16FilesAndMendsNothingItDoesNotChange) {
    // One sample of each kind of line: a comment with "#" and one with ";", an entry before any
    // category, a category with blanks inside its brackets, blanks around key and value, a second
    // "=" and a line without one.
    const std::string text =
        "# comment = kept out\r\n top = 上面 \r\n[ 单位 ]\r\n kg = 千克 = 1000g \r\nno equals here\r\n; x=1\r\n";
    // The same text in GBK, UTF-8 and UTF-16. Only GBK comes without a mark, so a file with no
    // mark is read as GBK.
    std::vector<std::string> encodings = {vb::gbk::toGbk(text), "\xEF\xBB\xBF" + text};
    auto utf16 = Sorvin123::utf16leBytes(text);
    encodings.push_back("\xFF\xFE" + std::string(utf16.begin(), utf16.end()));
    for (const auto& bytes : encodings) {
        writeBytes(bytes);
        // An entry above the first category belongs to the category with the empty name.
        EXPECT_EQ(entry("", "top"), "上面");
        // Blanks inside the brackets are part of the category's name, so it must be asked for with
        // them. Key and value lose theirs, and the value keeps everything after the first "=".
        EXPECT_EQ(entry(" 单位 ", "kg"), "千克 = 1000g");
        bool found = true;
        entry("", "x", &found);
        EXPECT_FALSE(found);
    }
    // A change rewrites the file: the entry above the first category under
    // "[]", comments and other lines gone.
    modify(" 单位 ", "g", "克");
    EXPECT_EQ(fileText(), "[]\r\ntop=上面\r\n\r\n[ 单位 ]\r\nkg=千克 = 1000g\r\ng=克\r\n\r\n");
}

TEST_F(UserDictionary, WritesOnlyRealChanges) {
    modify("A", "k", "abc");
    auto before = fs::last_write_time(file());
    // Set back by an hour so that a rewrite shows even where file times are coarse. The time is
    // read again afterwards because the file system may round it.
    fs::last_write_time(file(), before - std::chrono::hours(1));
    before = fs::last_write_time(file());
    // Values are compared without regard to case, so this counts as no change and the old spelling
    // "abc" stays.
    modify("A", "k", "ABC");  // letter case only
    modify("B", "new", "");   // no value for a key that is not there
    EXPECT_EQ(fs::last_write_time(file()), before);
    EXPECT_EQ(entry("A", "k"), "abc");
    // Removing the last key leaves the category's line; it is gone when read.
    dict->call("RemoveUserDictEntry", "", "A", "k");
    EXPECT_EQ(fileText(), "[A]\r\n\r\n");
    EXPECT_TRUE(dict->call("GetAllUserDictList", "").isNothing());
    // Removing a key that is no longer there is no failure.
    dict->call("RemoveUserDictEntry", "", "A", "k");
}

TEST_F(UserDictionary, LogsFailuresAndAnswersEmpty) {
    EXPECT_TRUE(dict->call("GetAllUserDictList", "").isNothing());
    // Without a file the timestamp is sixteen zeros, the same length as a real one.
    EXPECT_EQ(dict->call("GetUserDictTimestamp", "").toString(), "0000000000000000");
    EXPECT_TRUE(dict->call("GetUserDictListByCategory", "", "A").isNothing());
    EXPECT_EQ(logEntries("UserDictMgr::GetUserDictListByCategory()"), 1);
    // The refusal goes to the log and not to the caller, so a client cannot tell from the call
    // whether its change was taken.
    EXPECT_NO_THROW(modify("", "k", "v"));
    EXPECT_EQ(logEntries("UserDictMgr::ModifyUserDictEntry()"), 1);
    // The number is 0x80070057, the standard code for an invalid argument, written signed.
    EXPECT_NE(log().find("Error number: -2147024809\r\n\tSource: QelSvrmgr.UserDictMgr\r\n\tDesc: "
                         "【词条类别】不能为空。"),
              std::string::npos);
    // A refused change must not create an empty dictionary either.
    EXPECT_FALSE(fs::exists(file()));
}

// An entry the file could not hold as written (it would add a line, a
// category or another key, or lose its blanks) is refused with a line in
// the log; the file and every other entry stay as they were.
TEST_F(UserDictionary, AnEntryThatWouldChangeTheFilesStructureIsRefusedAndLogged) {
    modify("单位", "other", "kept");
    const std::string before = fileText();
    // What some of these would do if written: the key "k=1" with "w" reads back as "k" with "1=w";
    // "[x" with "]" makes the line "[x=]", which is a category; "#k" turns into a comment; the
    // blank before " k" is trimmed off when read. A line break would let one entry add others or
    // open a category.
    const struct {
        const char* category;
        const char* key;
        const char* value;
        const char* refusal;
    } refused[] = {
        {"单位", "k=1", "w", "【词条键】不能含有“=”。"},
        {"单位", "k", "v\n[x]\nk=HACKED", "【词条值】不能含有换行。"},
        {"单位", "k", "v\rother=lost", "【词条值】不能含有换行。"},
        {"单位", "k\nother", "lost", "【词条键】不能含有换行。"},
        {"单位", "[x", "]", "【词条键】不能以“[”、“#”或“;”开头。"},
        {"单位", "#k", "v", "【词条键】不能以“[”、“#”或“;”开头。"},
        {"单位", " k", "v", "【词条键】的开头和结尾不能是空格。"},
        {"单位", "k", "v ", "【词条值】的开头和结尾不能是空格。"},
        {"单位", "", "v", "【词条键】不能为空。"},
        {"", "k", "v", "【词条类别】不能为空。"},
        {"a]\r\n[b", "k", "v", "【词条类别】不能含有换行。"},
        {"x]", "k", "v", "【词条类别】不能含有“[”或“]”。"},
        {";c", "k", "v", "【词条类别】不能以“#”或“;”开头。"},
    };
    int failures = 0;
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.category) + "/" + r.key + "=" + r.value);
        // The rule is also asked directly, so the reason a caller can get beforehand is the same
        // text that the change writes to the log.
        EXPECT_EQ(Sorvin123::userDictEntryRefusal(r.category, r.key, r.value).value_or(""), r.refusal);
        modify(r.category, r.key, r.value);
        // Each refusal must add exactly one entry to the log, so the count rises by one with every
        // case.
        EXPECT_EQ(logEntries("UserDictMgr::ModifyUserDictEntry()"), ++failures);
        EXPECT_NE(log().find(r.refusal), std::string::npos);
        EXPECT_EQ(fileText(), before);
        EXPECT_EQ(entry("单位", "other"), "kept");
    }
    // What the file holds as written is taken: "=" in a value, blanks inside.
    EXPECT_EQ(Sorvin123::userDictEntryRefusal(" 单位 ", "k k", "a = b"), std::nullopt);
    modify("单位", "k k", "a = b");
    EXPECT_EQ(entry("单位", "k k"), "a = b");
    EXPECT_EQ(entry("单位", "other"), "kept");
}

// Under any umask the dictionary's folders are this user's alone (0700),
// its file and lock 0600; a link placed in the file's place is not followed:
// what it leads to is neither read nor written, and each refusal is logged.
TEST_F(UserDictionary, ItsFoldersAndFilesAreTheUsersAloneAndALinkInItsPlaceIsNotFollowed) {
    // With no bits masked, the permissions below are those the dictionary asks for and not the
    // work of the user's umask.
    const mode_t umask = ::umask(0);
    modify("单位", "kg", "千克");
    ::umask(umask);
    // Walks up from the file's folder to the test's own, so each folder made on the way is
    // checked, "drives" included.
    for (fs::path p = file().parent_path(); p != folder_.path(); p = p.parent_path())
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
    // The lock is a file of its own beside the dictionary and stays there after the change.
    for (const fs::path& f : {file(), fs::path(file().string() + ".lock")})
        EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << f;

    const fs::path elsewhere = folder_.path() / "elsewhere.qelresx";
    // Planted with the very key asked for below, so an answer of "planted" would show that the
    // link was followed.
    std::ofstream(elsewhere) << "[单位]\r\nkg=planted\r\n";
    fs::remove(file());
    fs::create_symlink(elsewhere, file());
    // Starts as true so that the false below must come from the call.
    bool found = true;
    EXPECT_EQ(entry("单位", "kg", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(logEntries("UserDictMgr::GetUserDictEntry()"), 1);
    // A change reads the dictionary before it writes, and it must stop at the link, neither
    // copying the planted entries nor replacing the link with a new file.
    modify("单位", "g", "克");
    EXPECT_EQ(logEntries("UserDictMgr::ModifyUserDictEntry()"), 1);
    // This is the system's text for ELOOP, which open() gives for a link in the last place of a
    // path when told not to follow it.
    EXPECT_NE(log().find(file().string() + ": Too many levels of symbolic links"), std::string::npos) << log();
    EXPECT_EQ(hostFileText(elsewhere), "[单位]\r\nkg=planted\r\n");
    EXPECT_TRUE(fs::is_symlink(file()));
}

// A change writes the whole file again. If two processes read it at the same time, the later write
// would drop the other's key, so reading and writing must happen under one lock. Twenty changes
// each give them many chances to meet.
TEST_F(UserDictionary, TwoProcessesChangingDifferentKeysLoseNeither) {
    constexpr int kKeys = 20;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // Each child makes its own object and does not use the one copied from the parent.
            auto mine = automation::CreateObject("Sorvin123.UserDictMgr");
            for (int i = 0; i < kKeys; ++i)
                mine->call("ModifyUserDictEntry", "", "P" + std::to_string(p), "k" + std::to_string(i),
                           "v" + std::to_string(i));
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // Exit code 0 shows only that the child came to its end, since a failed change raises
        // nothing. The entries and the empty log below show that the changes were made.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(entry("P" + std::to_string(p), "k" + std::to_string(i)), "v" + std::to_string(i))
                << p << "/" << i;
    EXPECT_EQ(logEntries("UserDictMgr::ModifyUserDictEntry()"), 0);
}

}  // namespace

namespace {

// The logger is silent on a thread that has not called InitLogger(), and this thread never does so
// itself. The one entry shows that the dictionary sets up logging on whatever thread it runs, so
// its refusals are not lost there.
TEST_F(UserDictionary, LogsItsFailuresOnAThreadWhereOnlyItRuns) {
    std::thread other([] {
        auto mine = automation::CreateObject("Sorvin123.UserDictMgr");
        mine->call("ModifyUserDictEntry", "", "", "k", "v");
    });
    other.join();
    EXPECT_EQ(logEntries("UserDictMgr::ModifyUserDictEntry()"), 1);
}

}  // namespace
