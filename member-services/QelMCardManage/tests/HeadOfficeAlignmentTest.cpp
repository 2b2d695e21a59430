// Two branches that share a card with head office on a throwaway PostgreSQL
// server, saving in turn while head office comes and goes: a branch's copy
// of the card follows head office's at each of its saves where head office
// answers, its checks count from head office's figures, and every journal
// row's old figure and amount make its new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BranchOperations.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/ProxyGlobal.h"
#include "host/WriteTransaction.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/SharingBranches.h"

namespace {

using branchops::onBranch;
using branchops::onHeadOffice;
using branchops::Query;
using QelMCardManage::MoneyOperation;

// A clerk's save at a branch as the card windows make it: what waits is sent
// first when head office answers (the windows' online check), then the save,
// then what it queued.
std::string saveAt(testsupport::SharingBranches& chain, int branch, const std::function<MoneyOperation()>& make) {
    ShopLogin clerk(chain.loginProperties(branch));
    QelMCardManage::HeadOfficeSender::sendQueue();
    const MoneyOperation operation = make();
    EXPECT_EQ(QelMCardManage::SaveMoneyOperation(operation), QelMCardManage::MoneySaved::Now);
    QelMCardManage::HeadOfficeSender::sendQueue();
    return operation.operationId;
}

// The journal row of an operation on a database: "old new".
std::string journalRowOf(const Query& run, const std::string& operationId) {
    auto rows = run("select FOldAmt, FResidualAmt from T_Pos_AddMoneyList where FOperationID = '" + operationId + "'");
    const auto* set = rows.lastResultSet();
    if (!set || set->rowCount() != 1) return "no row";
    return set->at(0, 0).toText() + " " + set->at(0, 1).toText();
}

TEST(HeadOfficeAlignment, EachBranchsCopyOfACardIsHeadOfficesAfterItsNextSaveAcrossAnOutage) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier::registerOnce();
    // C001: 50.00 and 100 points (none used) everywhere.
    testsupport::SharingBranches chain(server, 2, memberRows());
    const Query headOffice = onHeadOffice(chain);
    struct Step {
        const char* what;
        int branch;
        bool headOfficeUp;
        std::function<MoneyOperation()> make;  // empty: the branch only sends what waits ("retail-host sync")
    };
    const Step steps[] = {
        {"02 tops up 10", 0, true, [] { return branchops::topUp("C001", 10); }},
        {"03 tops up 20 while head office is away", 1, false, [] { return branchops::topUp("C001", 20); }},
        {"02 tops up 30 from head office's 60", 0, true, [] { return branchops::topUp("C001", 30); }},
        {"03 sends its top-up", 1, true, {}},
        // 110 at head office; 03's own copy holds 70 and would refuse it.
        {"03 takes the whole 110 off", 1, true, [] { return branchops::topUp("C001", -110); }},
        {"02 awards 7 points while head office is away", 0, false, [] { return branchops::award("C001", 7); }},
        {"03 deducts 50 points", 1, true, [] { return branchops::deduction("C001", 50); }},
        {"02 turns 30 points into 3.00", 0, true, [] { return branchops::conversion("C001", 30, 3); }},
        {"03 redeems a gift of 20 points", 1, true, [] { return branchops::redemption("C001", 20); }},
        {"02 clears what is left", 0, true, [] { return branchops::clearing("C001"); }},
    };
    std::vector<std::string> alignedOperations;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.headOfficeUp && !server.running()) server.start();
        if (!step.headOfficeUp) server.stop();
        const Query branch = onBranch(chain, step.branch);
        if (!step.make) {
            ShopLogin clerk(chain.loginProperties(step.branch));
            EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
            continue;
        }
        const std::string id = saveAt(chain, step.branch, step.make);
        if (!step.headOfficeUp) continue;
        EXPECT_EQ(branchops::figuresOf(branch, "C001"), branchops::figuresOf(headOffice, "C001"));
        if (journalRowOf(headOffice, id) != "no row") alignedOperations.push_back(id);
    }
    // Head office counted every change once, from what it held.
    EXPECT_EQ(branchops::figuresOf(headOffice, "C001"), "3 107 107");
    EXPECT_EQ(branchops::brokenChain(headOffice, "C001"), "");
    EXPECT_EQ(branchops::unbalancedRows(headOffice), "");
    for (int b = 0; b < chain.count(); ++b)
        EXPECT_EQ(branchops::unbalancedRows(onBranch(chain, b)), "") << "branch " << b;
    // The journal rows of the saves made while head office answered carry
    // head office's figures at the branch too.
    EXPECT_EQ(alignedOperations.size(), 4u);
    for (const auto& id : alignedOperations) {
        const std::string atHeadOffice = journalRowOf(headOffice, id);
        std::string atBranch = journalRowOf(onBranch(chain, 0), id);
        if (atBranch == "no row") atBranch = journalRowOf(onBranch(chain, 1), id);
        EXPECT_EQ(atBranch, atHeadOffice) << id;
    }
}

// Head office's copies differ from the branch's: C001 only by the points
// used (a redemption at another branch), C002 by its balance, O'NEIL by its
// status (lost at another branch), C003 by its points, but a change of C003
// waits for head office at the branch.
std::string differingHeadOffice() {
    return memberRows() +
           "update T_Pos_VipRecord set FDecNum = 30 where FCardId = 'C001';\n"
           "update T_Pos_VipRecord set FResidualAmt = '" +
           MemberCardCodec::EncryptAmount("99.5") +
           "' where FCardId = 'C002';\n"
           "update T_Pos_VipRecord set FCardStatus = '2' where FCardId = 'O''NEIL';\n"
           "update T_Pos_VipRecord set FAccNum = 7 where FCardId = 'C003';\n";
}

TEST(HeadOfficeAlignment, EveryCopyThatDiffersTakesHeadOfficesFiguresAndStatusUnlessItsChangesWait) {
    MemberTier tier(testsupport::ShopRole::BranchSharedOnline, memberRows(), differingHeadOffice(), 16394,
                    &testsupport::PgCluster::shared());
    const Query branch = [&](const std::string& sql) { return tier.shop().shop().run(sql); };
    const Query headOffice = [&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
    {
        // A change of C003 made while head office was away: its journal row
        // carries the queued operation.
        auto connection = tier.dataSource()->connection();
        host::WriteTransaction unit(connection);
        connection->execute(
            "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum, FOperationID) values ('C003', "
            "'3', 1, 'W1')");
        QelMCardManage::HeadOfficeQueue::add(*connection, "select 1", -1, "W1");
        unit.commit();
    }
    const std::string waiting = branchops::cardOf(branch, "C003");
    const auto inLine = QelMCardManage::HeadOfficeAlignment::bringInLine({});
    EXPECT_EQ(inLine.failure, "");
    EXPECT_EQ(inLine.aligned, 3);
    for (const char* card : {"C001", "C002", "O'NEIL"})
        EXPECT_EQ(branchops::cardOf(branch, card), branchops::cardOf(headOffice, card)) << card;
    EXPECT_EQ(branchops::cardOf(branch, "C003"), waiting) << "a card whose change waits keeps the shop's own figures";
    EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({}).aligned, 0) << "nothing differs any more";
}

// Head office reads C001 and then fails on C002 (a division by zero in
// reading its row): no card is aligned, not even the one read before.
TEST(HeadOfficeAlignment, HeadOfficeThatCannotBeReadForOneCardAlignsNone) {
    MemberTier tier(testsupport::ShopRole::BranchSharedOnline, memberRows(), differingHeadOffice(), 16394,
                    &testsupport::PgCluster::shared());
    auto& headOffice = tier.shop().serverHeadOffice()->connection();
    headOffice.exec(R"(ALTER TABLE "T_Pos_VipRecord" RENAME TO "T_Pos_VipRecord_Kept")");
    headOffice.exec(R"(CREATE VIEW "T_Pos_VipRecord" AS SELECT "FCardId", "FResidualAmt", "FAccNum",
        CASE WHEN "FCardId" = 'C002' THEN "FDecNum" / 0 ELSE "FDecNum" END AS "FDecNum", "FCardStatus"
        FROM "T_Pos_VipRecord_Kept")");
    const Query branch = [&](const std::string& sql) { return tier.shop().shop().run(sql); };
    const std::string before = branchops::cardOf(branch, "C001") + branchops::cardOf(branch, "C002");
    EXPECT_TRUE(QelMCardManage::HeadOfficeAlignment::of({"C001", "C002"}).empty());
    const auto inLine = QelMCardManage::HeadOfficeAlignment::bringInLine({"C001", "C002"});
    EXPECT_EQ(inLine.aligned, 0);
    EXPECT_NE(inLine.failure, "");
    EXPECT_EQ(branchops::cardOf(branch, "C001") + branchops::cardOf(branch, "C002"), before);
}

// ---- the whole card --------------------------------------------------------------------

// The member rows and C009, a card of C001's type not issued yet.
std::string rowsWithANewCard() {
    return memberRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
           "values ('C009', '01', '', '2099-12-31', '9', '0');\n";
}

// A branch as `sync` leaves it: head office's cards taken in, every copy in
// line. What the alignment said.
QelMCardManage::HeadOfficeAlignment::InLine syncBranch(testsupport::SharingBranches& chain, int branch) {
    ShopLogin clerk(chain.loginProperties(branch));
    EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    EXPECT_EQ(QelMCardManage::HeadOfficeCards::bringIn().failure, "");
    return QelMCardManage::HeadOfficeAlignment::bringInLine({});
}

// A member moved to a new card at branch 03, and a member renamed, given a
// new type, sex, birthday and a salesman only head office has at head
// office: branch 02 holds head office's whole card, through the card desk's
// search by the mobile and through sync.
TEST(HeadOfficeAlignment, AMemberMovedOrChangedAtHeadOfficeReachesTheOtherBranchWhole) {
    auto& server = testsupport::PgCluster::shared();
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(server, 2, rowsWithANewCard());
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    for (int b = 0; b < chain.count(); ++b) EXPECT_EQ(syncBranch(chain, b).aligned, 0) << "branch " << b;
    {
        ShopLogin clerk(chain.loginProperties(1));
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        ASSERT_EQ(tier->changeMemberCard(automation::Variant("C001"), "C001", "C009", "01"), 1)
            << automation::Err().description();
        QelMCardManage::HeadOfficeSender::sendQueue();
    }
    chain.headOffice().run(
        "insert into t_Emp (FItemID, FNumber, FName) values (9, '009', '总部业务员')\n"
        "update T_Pos_VipRecord set FVipName = '何强', FCardType = '01', FVipSex = '男', birthday = '1980-05-06', "
        "FVipAdd = '幸福路 1 号', forderid = 9 where FCardId = 'C002' select 1");
    ASSERT_NE(branchops::memberOf(branch, "C009"), branchops::memberOf(headOffice, "C009"));
    {
        // The desk's search by the member's mobile meets the card head office moved him to.
        ShopLogin clerk(chain.loginProperties(0));
        const auto in = QelMCardManage::HeadOfficeCards::takeInTyped("13800000001");
        EXPECT_EQ(in.failure, "");
        EXPECT_GE(in.aligned, 1);
    }
    EXPECT_EQ(branchops::memberOf(branch, "C009"), branchops::memberOf(headOffice, "C009"));
    EXPECT_NE(branchops::memberOf(branch, "C002"), branchops::memberOf(headOffice, "C002"))
        << "the search aligns only what it finds";
    const auto inLine = syncBranch(chain, 0);
    EXPECT_EQ(inLine.failure, "");
    EXPECT_TRUE(inLine.setAside.empty()) << "a change head office made is no other card";
    for (const char* card : {"C001", "C002", "C003", "O'NEIL", "C009"})
        EXPECT_EQ(branchops::memberOf(branch, card), branchops::memberOf(headOffice, card)) << card;
    EXPECT_EQ(branch("select forderid from T_Pos_VipRecord where FCardId = 'C002'").lastResultSet()->at(0, 0).toText(),
              "9")
        << "head office's salesman, whom the branch lacks, as head office holds him";
    EXPECT_EQ(syncBranch(chain, 0).aligned, 0) << "nothing differs any more";
}

// Head office's cards name records only head office holds (a salesman, a
// matching customer) and swap their face numbers: the branch's copies take
// them as head office holds them, as the take-in takes a card, by sync and
// by a window's search alike; none is refused over a record the branch
// lacks or over the face number the other copy held a moment before.
TEST(HeadOfficeAlignment, ACopyTakesTheRecordsHeadOfficesCardNamesAsHeadOfficeHoldsThem) {
    auto& server = testsupport::PgCluster::shared();
    MemberTier::registerOnce();
    const std::string faces =
        "update T_Pos_VipRecord set FCardFlowno = 'F-1' where FCardId = 'C001';\n"
        "update T_Pos_VipRecord set FCardFlowno = 'F-2' where FCardId = 'C002';\n";
    testsupport::SharingBranches chain(server, 1, memberRows() + faces);
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    chain.headOffice().run(
        "insert into t_Emp (FItemID, FNumber, FName) values (77, 'E77', '总部业务员') "
        "insert into t_Organization (FItemID, FNumber, FName) values (88, 'K88', '总部客户') "
        "update T_Pos_VipRecord set forderid = 77, FCustID = 88 where FCardId = 'C001' "
        "update T_Pos_VipRecord set FCardFlowno = 'F-9' where FCardId = 'C001' "
        "update T_Pos_VipRecord set FCardFlowno = 'F-1' where FCardId = 'C002' "
        "update T_Pos_VipRecord set FCardFlowno = 'F-2' where FCardId = 'C001' select 1");
    const auto records = [](const Query& run) {
        auto read = run(
            "select FCardId + ':' + isnull(FCardFlowno, '') + ':' + convert(varchar(10), isnull(forderid, 0)) + ':' + "
            "convert(varchar(10), isnull(FCustID, 0)) from T_Pos_VipRecord where FCardId in ('C001', 'C002') order "
            "by FCardId");
        std::string text;
        const auto* rows = read.lastResultSet();
        for (size_t r = 0; rows && r < rows->rowCount(); ++r) text += rows->at(r, 0).toText() + " ";
        return text;
    };
    ASSERT_EQ(records(headOffice), "C001:F-2:77:88 C002:F-1:0:0 ");
    {
        // The desk's search by the member's mobile meets C001 as head office holds it.
        ShopLogin clerk(chain.loginProperties(0));
        const auto in = QelMCardManage::HeadOfficeCards::takeInTyped("13800000001");
        EXPECT_EQ(in.failure, "");
        EXPECT_EQ(in.aligned, 1);
    }
    const auto inLine = syncBranch(chain, 0);
    EXPECT_EQ(inLine.failure, "");
    EXPECT_EQ(inLine.aligned, 1);
    EXPECT_EQ(records(branch), records(headOffice));
    for (const char* card : {"C001", "C002"})
        EXPECT_EQ(branchops::memberOf(branch, card), branchops::memberOf(headOffice, card)) << card;
    // A new card of head office's takes the face number C002 gave up there:
    // the branch takes it in before C002's copy is brought in line.
    chain.headOffice().run(
        "update T_Pos_VipRecord set FCardFlowno = 'F-7' where FCardId = 'C002' "
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt) values ('C010', 'F-1', '01', '新卡', '2099-12-31', '9', '" +
        MemberCardCodec::EncryptAmount("0") + "') select 1");
    EXPECT_EQ(syncBranch(chain, 0).failure, "");
    for (const char* card : {"C002", "C010"})
        EXPECT_EQ(branchops::memberOf(branch, card), branchops::memberOf(headOffice, card)) << card;
}

// Head office deletes cards it never used: C009 not issued, O'NEIL issued,
// C003 issued while the branch keeps a change of it waiting. Sync keeps
// each row whole aside and takes it out of the branch's cards, naming the
// issued one and counting the other; C003 stays until its change has gone.
TEST(HeadOfficeAlignment, ACardHeadOfficeDeletedLeavesTheBranchKeptAsideOnceNothingOfItWaits) {
    auto& server = testsupport::PgCluster::shared();
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(server, 1, rowsWithANewCard());
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    chain.headOffice().run("delete from T_Pos_VipRecord where FCardId in ('C009', 'O''NEIL', 'C003') select 1");
    {
        ShopLogin clerk(chain.loginProperties(0));
        auto connection = host::AccountSet::open(chain.loginProperties(0));
        host::WriteTransaction unit(connection);
        QelMCardManage::HeadOfficeQueue::add(*connection, "select 1", -1, "W3", "C003");
        unit.commit();
    }
    const auto count = [&](const std::string& sql) { return branch(sql).lastResultSet()->at(0, 0).toText(); };
    auto inLine = [&] {
        ShopLogin clerk(chain.loginProperties(0));
        EXPECT_EQ(QelMCardManage::HeadOfficeCards::bringIn().failure, "");
        return QelMCardManage::HeadOfficeAlignment::bringInLine({});
    }();
    EXPECT_EQ(inLine.failure, "");
    EXPECT_EQ(inLine.removed, 1);
    ASSERT_EQ(inLine.gone.size(), 1u);
    EXPECT_EQ(inLine.gone[0].card, "O'NEIL");
    EXPECT_EQ(inLine.waiting, 1);
    const std::string told = QelMCardManage::HeadOfficeAlignment::describeGone(inLine.gone[0]);
    for (const char* said : {"O'NEIL", "Pat", "T_Pos_VipRecordAside"})
        EXPECT_NE(told.find(said), std::string::npos) << told;
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId in ('C009', 'O''NEIL')"), "0");
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecordAside where FCardId in ('C009', 'O''NEIL')"), "2");
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId = 'C003'"), "1")
        << "a card whose change waits stays the branch's";

    EXPECT_EQ(syncBranch(chain, 0).gone.size(), 1u) << "C003 once its change went";
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord"),
              headOffice("select count(*) from T_Pos_VipRecord").lastResultSet()->at(0, 0).toText());
    const auto again = syncBranch(chain, 0);
    EXPECT_EQ(again.removed + static_cast<int>(again.gone.size()) + again.aligned, 0) << "nothing differs any more";
}

// Branch 02 made C005 itself before it shared cards (its own member, type
// and 1462.10 on it) and C006, which head office did not hold. Head office
// holds another C005: the branch's data is set aside, named with its
// balance, and the copy is head office's. When head office makes a C006 of
// its own later, that is set aside and named the same way; a change head
// office makes afterwards is only aligned.
TEST(HeadOfficeAlignment, ANumberTheBranchHeldWithItsOwnDataIsSetAsideAndNamed) {
    auto& server = testsupport::PgCluster::shared();
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(server, 1, memberRows());
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    // A branch that shared its cards before it held head office's whole
    // card: it has never aligned them whole.
    chain.branch(0).run("delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardsAlignedSince'");
    chain.headOffice().run(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt, FAccNum) values ('C005', 'HQ-5', '01', '何强', '2099-12-31', '0', '" +
        MemberCardCodec::EncryptAmount("0") + "', 0) select 1");
    chain.branch(0).run(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt, FAccNum, mobile) values ('C005', 'OWN-5', '02', '赵六', '2099-12-31', '0', '" +
        MemberCardCodec::EncryptAmount("1462.1") +
        "', 30, '13900000005');\n"
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt) values ('C006', 'OWN-6', '01', '孙七', '2099-12-31', '0', '" +
        MemberCardCodec::EncryptAmount("8") + "')");
    auto inLine = syncBranch(chain, 0);
    EXPECT_EQ(inLine.failure, "");
    ASSERT_EQ(inLine.setAside.size(), 1u);
    EXPECT_EQ(inLine.setAside[0].card, "C005");
    EXPECT_EQ(inLine.setAside[0].name, "赵六");
    EXPECT_EQ(inLine.setAside[0].balance, "1462.10");
    EXPECT_EQ(inLine.setAside[0].points, "30.00");
    const std::string told = QelMCardManage::HeadOfficeAlignment::describe(inLine.setAside[0]);
    for (const char* said : {"C005", "赵六", "1462.10", "何强", "T_Pos_VipRecordAside"})
        EXPECT_NE(told.find(said), std::string::npos) << told;
    EXPECT_EQ(branchops::memberOf(branch, "C005"), branchops::memberOf(headOffice, "C005"));
    auto kept = chain.branch(0).run(
        "select FVipName, FCardType, FCardFlowno, dbo.f_decrypt(FResidualAmt), FAccNum, FRecord from "
        "T_Pos_VipRecordAside where FCardId = 'C005'");
    ASSERT_EQ(kept.lastResultSet()->rowCount(), 1u);
    EXPECT_EQ(kept.lastResultSet()->at(0, 0).toText(), "赵六");
    EXPECT_EQ(kept.lastResultSet()->at(0, 3).toReal(), 1462.1);
    EXPECT_NE(kept.lastResultSet()->at(0, 5).toText().find("13900000005"), std::string::npos)
        << "every column of the branch's row is kept";
    EXPECT_EQ(branchops::figuresOf(branch, "C006"), "8 0 0") << "a card head office lacks stays the branch's";

    // Head office makes a C006 of its own, and gives C001 the face number
    // the branch's own C006 bears: C001's copy takes it first, and C006's
    // own data set aside after it still bears it.
    chain.headOffice().run(
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) values "
        "('C006', '01', '周涛', '2099-12-31', '0', '" +
        MemberCardCodec::EncryptAmount("0") +
        "') update T_Pos_VipRecord set FCardFlowno = 'OWN-6' where FCardId = 'C001' select 1");
    inLine = syncBranch(chain, 0);
    EXPECT_EQ(inLine.failure, "");
    ASSERT_EQ(inLine.setAside.size(), 1u);
    EXPECT_EQ(inLine.setAside[0].card, "C006");
    EXPECT_EQ(inLine.setAside[0].balance, "8.00");
    EXPECT_EQ(branchops::memberOf(branch, "C006"), branchops::memberOf(headOffice, "C006"));
    EXPECT_EQ(branchops::memberOf(branch, "C001"), branchops::memberOf(headOffice, "C001"));
    EXPECT_EQ(chain.branch(0)
                  .run("select FCardFlowno from T_Pos_VipRecordAside where FCardId = 'C006'")
                  .lastResultSet()
                  ->at(0, 0)
                  .toText(),
              "OWN-6");

    chain.headOffice().run(
        "update T_Pos_VipRecord set FVipName = '何强强', FCardType = '02' where FCardId = 'C005' select 1");
    inLine = syncBranch(chain, 0);
    EXPECT_EQ(inLine.aligned, 1);
    EXPECT_TRUE(inLine.setAside.empty());
    EXPECT_EQ(branchops::memberOf(branch, "C005"), branchops::memberOf(headOffice, "C005"));
    EXPECT_EQ(chain.branch(0).run("select count(*) from T_Pos_VipRecordAside").lastResultSet()->at(0, 0).toText(), "2");
}

}  // namespace
