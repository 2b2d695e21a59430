/*
 * Checks that FileLock shuts out a second holder, between threads and within one, and that it
 * fails when its file cannot be made or is a link. Each test takes its folder from
 * TemporarySettings, so the lock files vanish with it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "automation/ErrorNumberOf.h"
#include "system/FileLock.h"
#include "system/TemporarySettings.h"

namespace {

TEST(FileLock, LetsOneHolderAtATime) {
    sys::TemporarySettings folder;
    auto lockFile = folder.folder() / "data.lock";
    std::atomic<bool> holding{false};
    std::atomic<int> overlaps{0};
    auto work = [&] {
        for (int i = 0; i < 200; ++i) {
            sys::FileLock lock(lockFile);
            // exchange answers the former value, so true means the other thread was inside at the
            // same time.
            if (holding.exchange(true)) ++overlaps;
            // Cleared while the lock is still held, as lock is destroyed only at the end of the
            // loop body.
            holding = false;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_TRUE(std::filesystem::exists(lockFile));
}

TEST(FileLock, WithoutWaitingIsHeldOnlyWhenNobodyHoldsIt) {
    sys::TemporarySettings folder;
    auto lockFile = folder.folder() / "data.lock";
    {
        sys::FileLock first(lockFile);
        // A lock that waited would never return here, because first lives until the block ends.
        sys::FileLock second(lockFile, sys::FileLock::Wait::No);
        EXPECT_FALSE(second.held());
    }
    sys::FileLock again(lockFile, sys::FileLock::Wait::No);
    EXPECT_TRUE(again.held()) << "taken once the holder let go";
}

TEST(FileLock, RefusesALockFileThatCannotBeMade) {
    sys::TemporarySettings folder;
    EXPECT_EQ(automation::errorNumberOf([&] { sys::FileLock lock(folder.folder() / "missing" / "data.lock"); }), 70);
}

// A link someone put where the lock file goes is not followed: the lock
// would otherwise make or hold a file of the link's choosing.
TEST(FileLock, RefusesALockFileThatIsALink) {
    sys::TemporarySettings folder;
    const auto target = folder.folder() / "elsewhere";
    // The link leads to nothing on purpose: had the lock followed it and made its file, target
    // would exist at the end.
    std::filesystem::create_symlink(target, folder.folder() / "data.lock");
    EXPECT_EQ(automation::errorNumberOf([&] { sys::FileLock lock(folder.folder() / "data.lock"); }), 70);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
