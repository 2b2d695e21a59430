/*
 * Checks the two number services: bill numbers, which follow a pattern per transaction type, and
 * keys for new table rows. Both keep their counters in the shop's database, so calls on the same
 * shop build on each other and their order matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/NumberServices.h"

using hosttest::Shop;

TEST(BillNumbers, FollowTheRuleOfTheTransactionType) {
    Shop shop;
    auto numbers = automation::CreateObject("QelBillDataAccess.SaveData");
    std::string props = shop.props(16394);
    EXPECT_EQ(numbers->call("GetBillNo", props, 21, false).toString(), "XOUT000001") << "only told, not taken";
    EXPECT_EQ(numbers->call("GetBillNo", props, 21, true).toString(), "XOUT000001");
    EXPECT_EQ(numbers->call("GetBillNo", props, 21, true, automation::Variant::nothing()).toString(), "XOUT000002");
    EXPECT_EQ(numbers->call("GetBillNo", props, 80).toString(), "ZSEFP000001");
    EXPECT_EQ(hosttest::errorOf([&] { numbers->call("GetBillNo", props, 999, true); }), automation::err::InvalidCall);
}

TEST(BillNumbers, AreUniqueWhenTwoProcessesTakeThemAtOnce) {
    Shop shop;
    const std::string props = shop.props(16394);
    // The account set is opened inside the callback, so each process has its own connection; an
    // SQLite connection must not be carried across a fork.
    auto taken = hosttest::takenInTwoProcessesAtOnce(40, [&] {
        auto db = host::AccountSet::open(props);
        return host::nextBillNumber(*db, 29, true);
    });
    ASSERT_TRUE(taken);
    const std::set<std::string> all(taken->begin(), taken->end());
    EXPECT_EQ(taken->size(), 80u);
    EXPECT_EQ(all.size(), taken->size()) << "no number was handed out twice";
    // The digits are zero-padded, so the last string in the set is also the highest number. Two
    // times 40 calls end at 80, which leaves no gaps.
    EXPECT_EQ(*all.rbegin(), "QOUT000080");
}

TEST(KeyNumbers, AreFreeForTheTablesNewRow) {
    Shop shop("insert into t_Settle (FItemID, FNumber, FName) values (57, '57', '购物卡');");
    auto take = automation::CreateObject("QelBasqBase.TakeNumber");
    std::string props = shop.props(16394);
    int32_t first = take->call("GetNextNumber", props, "t_Settle", 1, 1).toLong();
    EXPECT_GT(first, 57) << "above every key the table holds";
    EXPECT_EQ(take->call("GetNextNumber", props, "T_SETTLE", 1, 1).toLong(), first + 1);
    // A step of 5 answers the last key of the block: after first + 1 it reserves first + 2 to
    // first + 6.
    EXPECT_EQ(take->call("GetNextNumber", props, "t_Settle", 1, 5).toLong(), first + 6);
    EXPECT_EQ(take->call("GetNextNumber", props, "t_AuxItem", 500, 1).toLong(), 500)
        << "the seed starts an empty table";
    EXPECT_EQ(hosttest::errorOf([&] { take->call("GetNextNumber", props, "t_NoSuchTable", 1, 1); }),
              automation::err::InvalidCall);
    // The table name must be a known one; other text is refused.
    EXPECT_EQ(hosttest::errorOf([&] { take->call("GetNextNumber", props, "x; drop table t_User", 1, 1); }),
              automation::err::InvalidCall);
}
