/*
 * Checks that a task on one key can be held by a single holder at a time, across windows and
 * processes. A lock is taken with taskExec, which gives a handle above 0 or 0 for a refusal, and
 * given back with commitTask and that handle. Child processes play the second program, since a
 * lock must hold between programs and outlast neither its process nor its login object.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "host/LoginObject.h"

using automation::Variant;
using hosttest::inChildProcess;
using hosttest::Shop;

namespace {

// Only the task and the key vary; the remaining arguments are the same each time, so a refusal can
// come only from these two.
int32_t take(host::LoginObject& login, int32_t task, const std::string& key) {
    return login.taskExec(task, "挂失", Variant("POS-01"), Variant(int16_t{3}), Variant(int16_t{0}),
                          Variant(int16_t{0}), Variant(key));
}

// In a process of its own: 0 when the lock was refused, 1 when granted.
int takeInAnotherProcess(const std::string& props, int32_t task, const std::string& key, bool release = true) {
    // The login object is made inside the child, so the lock belongs to the child's process and
    // not to the test's.
    return inChildProcess([&] {
        // Left alive: a process that ends without releasing leaves its lock behind.
        auto* login = new host::LoginObject(props);
        int32_t handle = take(*login, task, key);
        // With release set to false the child ends with its lock still in the table, which the
        // test of the takeover needs.
        if (handle > 0 && release) login->commitTask(handle);
        return handle > 0 ? 1 : 0;
    });
}

}  // namespace

TEST(TaskLock, RefusedToASecondProcessWhileHeldAndGrantedAfterCommit) {
    Shop shop;
    std::string props = shop.props(20);
    host::LoginObject login(props);
    int32_t handle = take(login, 2002, "VIP0001");
    ASSERT_GT(handle, 0);
    // The same login object is refused as well: a lock isn't counted up for its holder.
    EXPECT_EQ(take(login, 2002, "VIP0001"), 0) << "another window of this process is refused too";
    EXPECT_EQ(takeInAnotherProcess(props, 2002, "VIP0001"), 0);
    EXPECT_EQ(takeInAnotherProcess(props, 2002, "VIP0002"), 1) << "another card is free";
    EXPECT_EQ(takeInAnotherProcess(props, 2003, "VIP0001"), 1) << "another task is free";

    EXPECT_TRUE(login.commitTask(handle));
    // The second release of the same handle finds nothing to release and says so with False.
    EXPECT_FALSE(login.commitTask(handle)) << "released once";
    EXPECT_EQ(takeInAnotherProcess(props, 2002, "VIP0001"), 1);
}

TEST(TaskLock, ALockLeftByAnEndedProcessIsTakenOver) {
    Shop shop;
    std::string props = shop.props(20);
    EXPECT_EQ(takeInAnotherProcess(props, 2002, "VIP0009", false), 1);
    // Proves that the row is really still there, so the grant below is a takeover and not a lock
    // on a free key.
    EXPECT_EQ(shop.scalar("select count(*) from t_TaskLock"), "1") << "the child ended without releasing it";
    host::LoginObject login(props);
    EXPECT_GT(take(login, 2002, "VIP0009"), 0);
}

TEST(TaskLock, LocksStillHeldAreReleasedWithTheLoginObject) {
    Shop shop;
    std::string props = shop.props(20);
    {
        auto login = std::make_shared<host::LoginObject>(props);
        ASSERT_GT(take(*login, 2002, "VIP0001"), 0);
        // An unknown handle is refused and must leave the held lock alone.
        EXPECT_FALSE(login->commitTask(424242)) << "a handle this process does not hold";
    }
    // The login object has gone out of scope with its lock uncommitted, so the row can only have
    // been removed by its destruction.
    EXPECT_EQ(shop.scalar("select count(*) from t_TaskLock"), "0");
}

TEST(TaskLock, LateBoundAsTheCardDeskCallsIt) {
    Shop shop;
    auto login = std::make_shared<host::LoginObject>(shop.props(20));
    // Passed by reference, as a script would pass its variables, so each needs a Variant of its
    // own.
    Variant task(2002), op("换卡"), a(int16_t{0}), b(int16_t{0}), key("VIP0001");
    Variant handle = login->call("taskexec", automation::byRef(task), automation::byRef(op), "POS-01", int16_t{3},
                                 automation::byRef(a), automation::byRef(b), automation::byRef(key));
    EXPECT_GT(handle.toLong(), 0);
    // The handle goes back as a Variant by reference too, not as a plain number.
    Variant h = handle;
    EXPECT_TRUE(login->call("CommitTask", automation::byRef(h)).toBool());
}
