// A branch sharing cards with head office on a throwaway PostgreSQL server,
// with a change of a card waiting for head office: the branch's copy of that
// card is the card until head office has the change. A save of the card
// then is the branch's own, not head office's to decide, and no alignment
// with head office's figures overwrites the copy, not even one planned
// before the change was queued.
#include <gtest/gtest.h>

#include <string>

#include "BranchOperations.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MoneyOperation.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

using namespace QelMCardManage;
using testsupport::PgCluster;
using testsupport::ShopRole;

branchops::Query branchCopyOf(MemberTier& tier) {
    return [&tier](const std::string& sql) { return tier.shop().shop().run(sql); };
}

branchops::Query headOfficeCopyOf(MemberTier& tier) {
    return [&tier](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
}

// C001 (50.00) is topped up by 20 while head office is away, then by 10 with
// head office back but the 20 still waiting (its sending, first thing in
// the save, broke before head office committed it): the 10 counts from the
// branch's 70 (head office's 50 is not the card's while the 20 waits), and
// head office takes both, in order, once they are sent.
TEST(HeadOfficeWaitingCard, ASaveOfACardWhoseChangeWaitsIsTheBranchsOwnAndKeepsTheWaitingChange) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    server.stop();
    EXPECT_EQ(SaveMoneyOperation(branchops::topUp("C001", 20)), MoneySaved::Now);
    server.start();
    sqldb::PgConnection::breakNextCommit(tier.shop().serverHeadOffice()->name(),
                                         sqldb::PgConnection::CommitBreak::BeforeSending);
    EXPECT_EQ(SaveMoneyOperation(branchops::topUp("C001", 10)), MoneySaved::Now);
    EXPECT_EQ(branchops::figuresOf(branchCopyOf(tier), "C001"), "80 100 0");
    EXPECT_EQ(HeadOfficeSender::sendQueue().waiting, 0);
    EXPECT_EQ(branchops::figuresOf(headOfficeCopyOf(tier), "C001"), "80 100 0");
    EXPECT_EQ(branchops::copyOf(headOfficeCopyOf(tier)), branchops::copyOf(branchCopyOf(tier)));
}

// Head office holds 30 of C001's points used (a redemption at another
// branch). An alignment is planned while nothing of C001 waits; before it is
// written a change of C001 is queued at the branch (a password set again to
// the one the card has, which leaves the copy's figures as read): the
// alignment leaves the copy alone. Planned again once nothing waits, it aligns.
TEST(HeadOfficeWaitingCard, AnAlignmentPlannedBeforeAChangeOfTheCardWasQueuedLeavesTheCopy) {
    auto& server = PgCluster::shared();
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(),
                    memberRows() + "update T_Pos_VipRecord set FDecNum = 30 where FCardId = 'C001';\n", 16394, &server);
    auto run = [](const HeadOfficeAlignment& align) {
        auto shop = host::AccountSet::open(GetPropsString());
        host::WriteTransaction save(shop);
        host::runSql(*shop, align.statements, align.parameters);
        save.commit();
    };
    const auto planned = HeadOfficeAlignment::of({"C001"});
    ASSERT_FALSE(planned.empty()) << "head office's copy differs";
    {
        auto shop = host::AccountSet::open(GetPropsString());
        host::WriteTransaction save(shop);
        const std::string password = "update T_Pos_VipRecord set password = '123' where FCardId = 'C001'";
        host::runSql(*shop, password, {});
        HeadOfficeQueue::add(*shop, password, PasswordChange, {}, "C001");
        save.commit();
    }
    run(planned);
    EXPECT_EQ(branchops::figuresOf(branchCopyOf(tier), "C001"), "50 100 0") << "a change of the card waits";

    tier.shop().shop().run("delete from T_Pos_HeadOfficeQueue");
    run(HeadOfficeAlignment::of({"C001"}));
    EXPECT_EQ(branchops::figuresOf(branchCopyOf(tier), "C001"), "50 100 30");
}

}  // namespace
