#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
