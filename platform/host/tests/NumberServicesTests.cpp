#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/NumberServices.h"
#include "testsupport/TemporaryDirectory.h"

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
    testsupport::TemporaryDirectory out("bill-numbers");
    const std::string props = shop.props(16394);
    const int perProcess = 40;
    auto take = [&](const std::string& file) {
        std::ofstream o(file);
        for (int i = 0; i < perProcess; ++i) {
            auto db = host::AccountSet::open(props);
            o << host::nextBillNumber(*db, 29, true) << '\n';
        }
        return 0;
    };
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = take((out.path() / "child.txt").string());
        } catch (...) {}
        ::_exit(code);
    }
    int parentCode = take((out.path() / "parent.txt").string());
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(parentCode, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::set<std::string> all;
    size_t count = 0;
    for (const char* name : {"child.txt", "parent.txt"}) {
        std::ifstream in(out.path() / name);
        for (std::string line; std::getline(in, line); ++count) all.insert(line);
    }
    EXPECT_EQ(count, 2u * perProcess);
    EXPECT_EQ(all.size(), count) << "no number was handed out twice";
    EXPECT_EQ(*all.rbegin(), "QOUT000080");
}

TEST(KeyNumbers, AreFreeForTheTablesNewRow) {
    Shop shop("insert into t_Settle (FItemID, FNumber, FName) values (57, '57', '购物卡');");
    auto take = automation::CreateObject("QelBasqBase.TakeNumber");
    std::string props = shop.props(16394);
    int32_t first = take->call("GetNextNumber", props, "t_Settle", 1, 1).toLong();
    EXPECT_GT(first, 57) << "above every key the table holds";
    EXPECT_EQ(take->call("GetNextNumber", props, "T_SETTLE", 1, 1).toLong(), first + 1);
    EXPECT_EQ(take->call("GetNextNumber", props, "t_Settle", 1, 5).toLong(), first + 6);
    EXPECT_EQ(take->call("GetNextNumber", props, "t_AuxItem", 500, 1).toLong(), 500)
        << "the seed starts an empty table";
    EXPECT_EQ(hosttest::errorOf([&] { take->call("GetNextNumber", props, "t_NoSuchTable", 1, 1); }),
              automation::err::InvalidCall);
    EXPECT_EQ(hosttest::errorOf([&] { take->call("GetNextNumber", props, "x; drop table t_User", 1, 1); }),
              automation::err::InvalidCall);
}
