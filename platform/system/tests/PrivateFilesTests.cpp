#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/PrivateFiles.h"
#include "system/TemporarySettings.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string textOf(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the process writes is private whatever umask it was started with.
class PrivateFiles : public ::testing::Test {
protected:
    void SetUp() override { previous_ = ::umask(0); }
    void TearDown() override { ::umask(previous_); }
    sys::TemporarySettings temporary;
    fs::path folder = temporary.folder();

private:
    mode_t previous_ = 0;
};

TEST_F(PrivateFiles, AFileIsWrittenForItsOwnerOnly) {
    const fs::path fresh = folder / "exp.csv", shared = folder / "old.csv";
    std::ofstream(shared) << "old rows\n";
    ::chmod(shared.c_str(), 0644);
    for (const fs::path& file : {fresh, shared}) {
        std::ofstream out = sys::openPrivateFile(file);
        ASSERT_TRUE(out) << file;
        out << "8800000009,黄娜\n";
        out.close();
        EXPECT_EQ(modeOf(file), 0600u) << file;
        EXPECT_EQ(textOf(file), "8800000009,黄娜\n") << file;
    }
    // Added to, a log keeps what it held.
    sys::openPrivateFile(shared, std::ios::app) << "more\n";
    EXPECT_EQ(textOf(shared), "8800000009,黄娜\nmore\n");
}

TEST_F(PrivateFiles, AFileThatCannotBeMadeFailsTheStream) {
    std::ofstream out = sys::openPrivateFile(folder / "missing" / "exp.csv");
    EXPECT_FALSE(out);
    EXPECT_EQ(errno, ENOENT);
    std::error_code error;
    EXPECT_FALSE(sys::makePrivateFile(folder / "missing" / "exp.csv", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST_F(PrivateFiles, FoldersMadeAreTheOwnersAndThoseThereKeepTheirMode) {
    fs::create_directory(folder / "shared");
    ::chmod((folder / "shared").c_str(), 0755);
    std::error_code error;
    ASSERT_TRUE(sys::makePrivateFolders(folder / "shared" / "retail-member" / "workbooks", error)) << error.message();
    EXPECT_EQ(modeOf(folder / "shared"), 0755u);
    EXPECT_EQ(modeOf(folder / "shared" / "retail-member"), 0700u);
    EXPECT_EQ(modeOf(folder / "shared" / "retail-member" / "workbooks"), 0700u);
    EXPECT_TRUE(sys::makePrivateFolders(folder / "shared", error));  // there already
    std::ofstream(folder / "file");
    EXPECT_FALSE(sys::makePrivateFolders(folder / "file" / "below", error));
}

// The folder of the program's locks is the user's own: made 0700 under the
// runtime folder, and refused where another could write or replace it.
class RuntimeFolder : public PrivateFiles {
protected:
    void SetUp() override {
        PrivateFiles::SetUp();
        const char* before = std::getenv("XDG_RUNTIME_DIR");
        if (before) before_ = before;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        if (before_) ::setenv("XDG_RUNTIME_DIR", before_->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        PrivateFiles::TearDown();
    }

private:
    std::optional<std::string> before_;
};

TEST_F(RuntimeFolder, IsMadeForItsOwnerOnly) {
    const auto made = sys::privateRuntimeFolder();
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, folder / "retail-member");
    EXPECT_EQ(modeOf(*made), 0700u);
}

TEST_F(RuntimeFolder, IsRefusedWhereOthersMayWriteOrItIsALink) {
    fs::create_directory(folder / "retail-member");
    ::chmod((folder / "retail-member").c_str(), 0777);
    EXPECT_FALSE(sys::privateRuntimeFolder()) << "a folder anyone may write";
    fs::remove(folder / "retail-member");
    fs::create_directory(folder / "other");
    ::chmod((folder / "other").c_str(), 0700);
    fs::create_directory_symlink(folder / "other", folder / "retail-member");
    EXPECT_FALSE(sys::privateRuntimeFolder()) << "a link to another folder";
}

}  // namespace

namespace {

// A link placed where a file goes is never written through: opening the
// file is refused (ELOOP) and what the link leads to stays as it was; a
// file replaced whole takes the link's place instead. A replacement that
// fails leaves no file of its own and the old one as it was.
TEST_F(PrivateFiles, ALinkInAFilesPlaceIsNotFollowedAndAFailedReplacementLeavesNothing) {
    const fs::path elsewhere = folder / "elsewhere.txt", placed = folder / "exp.csv";
    std::ofstream(elsewhere) << "another's\n";
    fs::create_symlink(elsewhere, placed);
    std::ofstream refused = sys::openPrivateFile(placed);
    EXPECT_FALSE(refused);
    EXPECT_EQ(errno, ELOOP);
    std::error_code error;
    EXPECT_FALSE(sys::makePrivateFile(placed, error));
    EXPECT_EQ(error.value(), ELOOP);
    EXPECT_EQ(sys::openPrivateDescriptor(placed, O_APPEND), -1);
    EXPECT_EQ(sys::openOwnFileToRead(placed), -1);

    sys::replaceFileWith(placed, "rows\n");
    EXPECT_FALSE(fs::is_symlink(placed));
    EXPECT_EQ(textOf(placed), "rows\n");
    EXPECT_EQ(modeOf(placed), 0600u);
    EXPECT_EQ(textOf(elsewhere), "another's\n");

    try {
        sys::replaceFileBy(placed, [](const fs::path& temporary) {
            std::ofstream(temporary) << "half";
            throw std::runtime_error("the writer failed");
        });
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the writer failed");
    }
    try {
        sys::replaceFileWith(folder / "missing" / "exp.csv", "rows\n");
        ADD_FAILURE() << "no failure";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    EXPECT_EQ(textOf(placed), "rows\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"elsewhere.txt", "exp.csv"}));
}

// In a folder open to all (sticky, as the temporary folder is), a link or a
// file another user placed in the file's place is refused for what it is
// (ELOOP, EPERM), which the system says as a missing right.
TEST_F(PrivateFiles, ALinkOrAFileOfAnotherUserInASharedFolderIsRefusedForWhatItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "placing another user's files needs the administrator";
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const uid_t other = 65534;
    std::ofstream(folder / "victim") << "another's\n";
    fs::create_symlink(folder / "victim", shared / "link.log");
    ASSERT_EQ(::lchown((shared / "link.log").c_str(), other, other), 0);
    std::ofstream(shared / "theirs.log") << "theirs\n";
    ASSERT_EQ(::chown((shared / "theirs.log").c_str(), other, other), 0);
    const std::pair<const char*, int> cases[] = {{"link.log", ELOOP}, {"theirs.log", EPERM}};
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_EQ(sys::openPrivateDescriptor(shared / name, O_APPEND), -1);
        EXPECT_EQ(errno, refusal);
        errno = 0;
        EXPECT_EQ(sys::openOwnFileToRead(shared / name), -1);
        EXPECT_EQ(errno, refusal);
    }
    EXPECT_EQ(textOf(folder / "victim"), "another's\n");
    EXPECT_EQ(textOf(shared / "theirs.log"), "theirs\n");
}

// A file whose name is as long as names may be is replaced as any other
// (its temporary copy's name is cut to fit, not refused as too long), and
// leaves nothing beside it.
TEST_F(PrivateFiles, AFileOfTheLongestNameIsReplacedAsAnyOther) {
    std::string chinese;
    for (int i = 0; i < 85; ++i) chinese += "会";  // 255 bytes
    for (const std::string& name : {std::string(255, 'x'), chinese}) {
        SCOPED_TRACE(name.size());
        const fs::path target = folder / name;
        sys::replaceFileWith(target, "rows\n");
        EXPECT_EQ(textOf(target), "rows\n");
        size_t beside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) beside += entry.path() != target;
        EXPECT_EQ(beside, 0u);
        fs::remove(target);
    }
}

}  // namespace
