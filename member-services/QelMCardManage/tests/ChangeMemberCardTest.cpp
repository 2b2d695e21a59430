/*
 * Exercises changeMemberCard, which moves a member's balance, points and personal data from an old
 * card to a new one and answers 1, or -1 when it refuses. Each test loads changeRows into a fresh
 * database, makes the call and then reads the tables back, so the figures expected below follow
 * from those rows. Refusals and mid-way failures are checked by expectUntouched, which compares
 * the main cards, journals, totals and log with their opening state. The last two tests add a head
 * office database and show whose figures and whose check decide when a branch shares its cards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "sqldb/Value.h"
#include "ui/Session.h"
#include "vb/Clock.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Cards with their opening journals: C100 (50 stored, 100 points of which 10
// deducted; a quote in the name, no birthday, null counters) is changed for
// N200 (20 stored, 5 points, a branch-totals row of its own).
std::string changeRows(const std::string& oldBalance = "50") {
    // The counts in expectUntouched depend on these rows: two money journal rows, one
    // branch-totals row and no points journal. The parameter sets both C100's balance and its
    // opening journal row, keeping the two in step. The remaining cards each carry one reason for
    // refusal, such as D400 with a balance that cannot be unscrambled or T600 with another card
    // type.
    return "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1'), "
           "('02', '金卡', '1', '1');\n"
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FResidualAmt, FAccNum, FDecNum, "
           "birthday, FConsumCount, num1, mobile, FCardFlowno, FUseNum, FSalaryLevel, password, FSaleDate) values "
           "('C100', '01', 'O''Brien 张', '0', '" +
           MemberCardCodec::EncryptAmount(oldBalance) +
           "', 100, 10, null, null, null, '13900000001', 'F100', 7, null, 'p''w', '2023-03-01'),"
           "('N200', '01', null, '9', '" +
           MemberCardCodec::EncryptAmount("20") +
           "', 5, 0, '1990-06-15', 3, 4, null, 'F200', 0, '12', null, null),"
           "('V300', '01', '作废者', '3', '0', 0, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('D400', '01', '坏卡', '0', 'STUV', 0, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('I500', '01', '已发', '0', '0', 0, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('T600', '02', null, '9', '0', 0, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('E700', '01', '失效者', '1', '0', 0, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('X800', '01', '禁用者', '0', '" +
           MemberCardCodec::EncryptAmount("30") +
           "', 40, 0, null, 0, 0, null, null, 0, null, null, null),"
           "('N900', '01', null, '9', '0', 0, 0, null, 0, 0, null, null, 0, null, null, null);\n"
           "update T_Pos_VipRecord set FDeleted = 1 where FCardId in ('X800', 'N900');\n"
           "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1) values "
           "('C100', " +
           oldBalance + ", 0, " + oldBalance +
           ", '初始金额'), ('N200', 20, 0, 20, '初始金额');\n"
           "insert into T_Pos_VipConsume (FCardId, Fbranchid, FBranchno, FVipCurAccNum, FVipAccNum, "
           "FVipMinusTotalNum) values ('N200', 11, '01', 5, 5, 0);\n";
}

// Shared readers for the tests; each test makes its own MemberTier and passes it in, so no
// database is carried from one test to the next.
class ChangeMemberCard : public ::testing::Test {
protected:
    // Holds the clock at 10:30 on 15 May 2024 for the whole test, which lets the journal and
    // modification times be compared as exact text.
    vb::Clock::Scope clock_{automation::makeDate(2024, 5, 15, 10, 30)};

    // Unscrambles the balance in C++ instead of through the database function. It suits only
    // readable balances, so D400 is compared by its raw text.
    static std::string balanceOf(MemberTier& tier, const std::string& card) {
        return MemberCardCodec::DecryptAmount(
            tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'").toText());
    }
    static double value(MemberTier& tier, const std::string& sql) { return tier.shopValue(sql).toReal(); }
    static std::string text(MemberTier& tier, const std::string& sql) {
        auto v = tier.shopValue(sql);
        // Gives null a text of its own, so that a null birthday and an empty other3 cannot be
        // mistaken for each other.
        return v.isNull() ? "<null>" : v.toText();
    }
    // Nothing of a change is written: balances, journals, totals, log.
    static void expectUntouched(MemberTier& tier, const std::string& oldBalance = "50") {
        // Callers that open C100 with another balance must pass it here; N200 is expected at its
        // fixed 20.
        EXPECT_EQ(balanceOf(tier, "C100"), oldBalance);
        EXPECT_EQ(balanceOf(tier, "N200"), "20");
        EXPECT_EQ(text(tier, "select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "0");
        EXPECT_EQ(value(tier, "select count(*) from T_Pos_AddMoneyList"), 2);
        EXPECT_EQ(value(tier, "select count(*) from T_Pos_VipGiftList"), 0);
        EXPECT_EQ(value(tier, "select count(*) from T_Pos_VipConsume"), 1);
        EXPECT_EQ(value(tier, "select count(*) from t_HostLog where FDescription = '会员卡换卡'"), 0);
    }
};

TEST_F(ChangeMemberCard, MovesBalanceAndPointsWithAJournalOnBothCardsAndVoidsTheOldOne) {
    MemberTier tier(ShopRole::BranchOwnCards, changeRows());
    // C100 brings 50 in money and 100 - 10 = 90 points; N200 already holds 20 and 5, so it must
    // end at 70 and 95.
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), 1);

    // Money and points moved, none left on the old card.
    EXPECT_EQ(balanceOf(tier, "C100"), "0");
    // Reads the column as stored: an emptied card holds the plain text 0, which also unscrambles
    // to 0.
    EXPECT_EQ(text(tier, "select FResidualAmt from T_Pos_VipRecord where FCardId = 'C100'"), "0");
    EXPECT_EQ(text(tier, "select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "3");
    EXPECT_EQ(value(tier, "select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = 'C100'"), 0);
    EXPECT_EQ(balanceOf(tier, "N200"), "70");
    EXPECT_EQ(value(tier, "select FAccNum from T_Pos_VipRecord where FCardId = 'N200'"), 95);
    // With FAccNum also 95, this shows that FDecNum on the new card is 0: the net 90 points move,
    // not the old card's 100 and 10 separately.
    EXPECT_EQ(value(tier, "select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = 'N200'"), 95);

    // Each journal row agrees with the change it records, and each card's journal with its balance.
    auto rows = tier.shop().shop().run(
        "select FCardId, FOldAmt, FPlusAmt, FResidualAmt, other1, FBalanceStyle, FComFlag, fuserid, Fbranchid, "
        "FBranchno, convert(varchar(19), FOperDate, 120) from T_Pos_AddMoneyList where other1 like '换卡%' order by "
        "FFlowID");
    auto* money = rows.firstResultSet();
    // Asserted because the loop below reads two rows by index.
    ASSERT_EQ(money->rowCount(), 2u);
    // Rows come in the order they were written, the old card's reduction first. In each, old
    // amount plus change gives the new balance: 50 - 50 = 0 and 20 + 50 = 70.
    const std::vector<std::vector<std::string>> expected = {
        {"C100", "50", "-50", "0", "换卡减值", "1", "1", "16394", "11", "01", "2024-05-15 10:30:00"},
        {"N200", "20", "50", "70", "换卡加值", "1", "1", "16394", "11", "01", "2024-05-15 10:30:00"}};
    for (size_t r = 0; r < 2; ++r)
        for (size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(money->at(r, c).toText(), expected[r][c]) << r << "," << c;
    // The opening rows count here too, so C100 sums to 50 - 50 = 0 and N200 to 20 + 50 = 70.
    for (const char* card : {"C100", "N200"}) {
        EXPECT_EQ(
            automation::formatDouble(value(
                tier, std::string("select sum(FPlusAmt) from T_Pos_AddMoneyList where FCardId = '") + card + "'")),
            balanceOf(tier, card))
            << card;
    }
    auto points = tier.shop().shop().run(
        "select FCardId, flag, FVipNum, FItemNum, memo, FComFlag from T_Pos_VipGiftList order by FFlowID");
    // The opening data has no points journal, so both rows belong to this change. The number is
    // positive in each, and the flag gives the direction: 1 takes the 90 points away, 3 adds them.
    ASSERT_EQ(points.firstResultSet()->rowCount(), 2u);
    EXPECT_EQ(points.firstResultSet()->at(0, 0).toText(), "C100");
    EXPECT_EQ(points.firstResultSet()->at(0, 1).toText(), "1");
    EXPECT_EQ(points.firstResultSet()->at(0, 2).toReal(), 90);
    EXPECT_EQ(points.firstResultSet()->at(0, 4).toText(), "换卡冲减积分");
    EXPECT_EQ(points.firstResultSet()->at(1, 1).toText(), "3");
    EXPECT_EQ(points.firstResultSet()->at(1, 2).toReal(), 90);
    EXPECT_EQ(points.firstResultSet()->at(1, 4).toText(), "换卡奖励积分");

    // Branch totals: the old card's row is made, the new card's own row grows.
    EXPECT_EQ(value(tier, "select FVipMinusTotalNum from T_Pos_VipConsume where FCardId = 'C100' and Fbranchid = 11"),
              90);
    EXPECT_EQ(text(tier, "select FComFlag from T_Pos_VipConsume where FCardId = 'C100'"), "1");
    // Both columns opened at 5 and each grows by 90, so their sum is 95 + 95 = 190; adding to only
    // one of them would give 100.
    EXPECT_EQ(value(tier, "select FVipCurAccNum + FVipAccNum from T_Pos_VipConsume where FCardId = 'N200'"), 190);

    // The member's data on the new card: quotes kept, nulls null, null counters 0; the face number printed on
    // each card stays its own.
    EXPECT_EQ(text(tier, "select FCardFlowno from T_Pos_VipRecord where FCardId = 'N200'"), "F200");
    EXPECT_EQ(text(tier, "select FCardFlowno from T_Pos_VipRecord where FCardId = 'C100'"), "F100");
    EXPECT_EQ(text(tier, "select FVipName from T_Pos_VipRecord where FCardId = 'N200'"), "O'Brien 张");
    EXPECT_EQ(text(tier, "select password from T_Pos_VipRecord where FCardId = 'N200'"), "p'w");
    // N200 had a birthday of its own, so this shows that the old card's null replaces it and the
    // new card's value does not linger.
    EXPECT_EQ(text(tier, "select birthday from T_Pos_VipRecord where FCardId = 'N200'"), "<null>");
    // N200 held 3 here, 4 in num1 and 12 in FSalaryLevel. The old card's nulls replace those too,
    // but arrive as 0.
    EXPECT_EQ(text(tier, "select FConsumCount from T_Pos_VipRecord where FCardId = 'N200'"), "0");
    EXPECT_EQ(text(tier, "select num1 from T_Pos_VipRecord where FCardId = 'N200'"), "0");
    EXPECT_EQ(text(tier, "select FUseNum from T_Pos_VipRecord where FCardId = 'N200'"), "7");
    EXPECT_EQ(text(tier, "select FSalaryLevel from T_Pos_VipRecord where FCardId = 'N200'"), "0");
    EXPECT_EQ(text(tier, "select other3 from T_Pos_VipRecord where FCardId = 'N200'"), "");
    EXPECT_EQ(text(tier, "select FCardStatus from T_Pos_VipRecord where FCardId = 'N200'"), "0");
    // The sale date comes over from the old card, whereas the modification date below is the time
    // of the change.
    EXPECT_EQ(text(tier, "select convert(varchar(10), FSaleDate, 120) from T_Pos_VipRecord where FCardId = 'N200'"),
              "2023-03-01");
    EXPECT_EQ(text(tier, "select convert(varchar(19), FModifyDate, 120) from T_Pos_VipRecord where FCardId = 'N200'"),
              "2024-05-15 10:30:00");
    EXPECT_EQ(
        value(tier, "select count(*) from t_HostLog where FDescription = '会员卡换卡' and FFunctionID = 'MCM0001'"), 1);
}

// The member's salesman and auxiliary entries move as the old card holds
// them: one taken out of use since it was chosen is no choice of this change.
TEST_F(ChangeMemberCard, AMembersEntriesTakenOutOfUseSinceMoveWithHim) {
    // Each case sets one column on C100 to an entry that exists, then runs sinceThen to disable or
    // delete that entry.
    struct Case {
        const char* what;
        const char* column;
        const char* value;
        const char* sinceThen;
    };
    const std::vector<Case> cases = {
        {"a disabled salesman", "forderid", "7", "update t_Emp set FDeleted = 1 where FItemID = 7"},
        {"a deleted salesman", "forderid", "7", "delete from t_Emp where FItemID = 7"},
        {"a disabled education", "degree", "900", "update t_SubMessage set FDeleted = 1 where FInterID = 900"},
        {"a disabled salary level", "FSalaryLevel", "901", "update t_SubMessage set FDeleted = 1 where FInterID = 901"},
    };
    for (const auto& c : cases) {
        MemberTier tier(ShopRole::StandAlone,
                        changeRows() +
                            "insert into t_Emp (FItemID, FNumber, FName) values (7, '007', '王业务');\n"
                            "insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (900, 23, '09', '本科'), "
                            "(901, 616, '09', '五千以上');\n"
                            "update T_Pos_VipRecord set " +
                            c.column + " = " + c.value + " where FCardId = 'C100';");
        // Runs after the tier has loaded its rows, so that the card already refers to the entry
        // when it goes out of use.
        tier.shop().shop().db().exec(c.sinceThen);
        // Cleared for each case so that a failure message shows this call's error and not one left
        // by an earlier case.
        automation::Err().clear();
        EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), 1)
            << c.what << ": " << automation::Err().description();
        // The new card must hold the same number even though the entry behind it is disabled or
        // gone; a check against current entries would refuse the change or lose the value.
        EXPECT_EQ(text(tier, std::string("select ") + c.column + " from T_Pos_VipRecord where FCardId = 'N200'"),
                  c.value)
            << c.what;
        EXPECT_EQ(balanceOf(tier, "N200"), "70") << c.what;
    }
}

TEST_F(ChangeMemberCard, AnEmptyOldCardStillWritesBothJournalPairs) {
    MemberTier tier(ShopRole::StandAlone, changeRows("0"));
    // Clears the 100 and 10 points that changeRows gives C100, so that there is neither money nor
    // points to move.
    tier.shop().shop().run("update T_Pos_VipRecord set FAccNum = 0, FDecNum = 0 where FCardId = 'C100'");
    EXPECT_EQ(tier.plainly()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), 1);
    // The filter on other1 leaves out C100's opening row, which also has an amount of 0 here and
    // would make the count three.
    EXPECT_EQ(value(tier, "select count(*) from T_Pos_AddMoneyList where other1 like '换卡%' and FPlusAmt = 0"), 2);
    EXPECT_EQ(value(tier, "select count(*) from T_Pos_VipGiftList where FVipNum = 0"), 2);
    EXPECT_EQ(balanceOf(tier, "N200"), "20");
}

TEST_F(ChangeMemberCard, ARefusedChangeWritesNothing) {
    // Cases that name no message of their own expect the general failure text; the two disabled
    // cards must be named in the message.
    struct Case {
        const char* what;
        const char* oldCard;
        const char* newCard;
        const char* said = "换卡失败";
    };
    const std::vector<Case> cases = {{"a missing new card", "C100", "N999"},
                                     {"a missing old card", "C999", "N200"},
                                     {"a void old card", "V300", "N200"},
                                     {"a damaged old balance", "D400", "N200"},
                                     {"a damaged new balance", "C100", "D400"},
                                     {"a new card already issued", "C100", "I500"},
                                     {"a new card of another type", "C100", "T600"},
                                     {"an expired old card", "E700", "N200"},
                                     {"a disabled old card", "X800", "N200", "原会员卡 X800 已被禁用"},
                                     {"a disabled new card", "C100", "N900", "新会员卡 N900 已被禁用"}};
    for (const auto& c : cases) {
        // A fresh database for each case, so that one refusal cannot hide what another wrote.
        MemberTier tier(ShopRole::StandAlone, changeRows());
        automation::Err().clear();
        EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant(c.oldCard), c.oldCard, c.newCard, "01"), -1)
            << c.what;
        // Looks for the text anywhere in the description, so wording around it may vary.
        EXPECT_NE(automation::Err().description().find(c.said), std::string::npos)
            << "the clerk is told: " << c.what << ": " << automation::Err().description();
        expectUntouched(tier);
        // Compared raw because this text does not unscramble to an amount; it must survive
        // unchanged even when D400 itself takes part in the change.
        EXPECT_EQ(text(tier, "select FResidualAmt from T_Pos_VipRecord where FCardId = 'D400'"), "STUV") << c.what;
        EXPECT_EQ(balanceOf(tier, "X800"), "30") << c.what;
        EXPECT_EQ(text(tier, "select FCardStatus from T_Pos_VipRecord where FCardId = 'N900'"), "9") << c.what;
        EXPECT_EQ(value(tier, "select FAccNum from T_Pos_VipRecord where FCardId = 'N900'"), 0) << c.what;
    }
}

TEST_F(ChangeMemberCard, AFailureInsideTheBatchLeavesNothingOfIt) {
    MemberTier tier(ShopRole::StandAlone, changeRows());
    // The new card's points journal fails after both card rows were written.
    tier.shop().shop().db().exec(
        "create trigger fail_points before insert on T_Pos_VipGiftList when new.flag = '3' "
        "begin select raise(abort, 'disk full'); end");
    // The old card's points row has flag 1 and goes in before the trigger fires. In SQLite
    // raise(abort) undoes only the failing insert, so the earlier writes disappear only if the
    // whole change is rolled back.
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), -1);
    tier.shop().shop().db().exec("drop trigger fail_points");
    expectUntouched(tier);
    // expectUntouched does not look at the new card's status, so it is checked here: N200 must
    // still be unissued.
    EXPECT_EQ(text(tier, "select FCardStatus from T_Pos_VipRecord where FCardId = 'N200'"), "9");
}

TEST_F(ChangeMemberCard, ARefusedRightWritesNothing) {
    MemberTier clerk(
        ShopRole::StandAlone,
        changeRows() + "insert into t_User (FUserID, FName, FType, FGroupID) values (20001, 'clerk', 0, 0);", {},
        20001);
    // Must exist before the call, because the refusal opens a dialog that needs an answer.
    ui::Session session("answer OK");
    EXPECT_EQ(clerk.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), -1);
    EXPECT_EQ(session.dialogs().size(), 1u) << "the security service's refusal";
    // The refusal has to come before the first write, or be rolled back with it; either way the
    // tables show nothing.
    expectUntouched(clerk);
}

TEST_F(ChangeMemberCard, EqualNumbersChangeTheCardType) {
    MemberTier tier(ShopRole::StandAlone, changeRows());
    auto mc = tier.throughFactory();
    // Called by name with plain strings, which also covers the late-bound way into the method; the
    // other calls here use the typed one.
    EXPECT_EQ(mc->call("ChangeMemberCard", "C100", "C100", "C100", "02").toLong(), 1);
    EXPECT_EQ(text(tier, "select FCardType from T_Pos_VipRecord where FCardId = 'C100'"), "02");
    EXPECT_EQ(balanceOf(tier, "C100"), "50") << "nothing else moves";
    EXPECT_EQ(mc->changeMemberCard(Variant("C100"), "C100", "C100", "09"), -1) << "no such type";
    EXPECT_EQ(mc->changeMemberCard(Variant("C999"), "C999", "C999", "01"), -1) << "no such card";
    // The two refused calls must leave the type set by the first one alone.
    EXPECT_EQ(text(tier, "select FCardType from T_Pos_VipRecord where FCardId = 'C100'"), "02");
    // Three calls were made but only the successful one is logged.
    EXPECT_EQ(value(tier, "select count(*) from t_HostLog where FDescription = '会员卡换卡'"), 1);
}

TEST_F(ChangeMemberCard, ABranchSharingCardsReplaysTheMoveOnHeadOfficesOwnCopies) {
    // Head office knows of a top-up made at another branch: its C100 holds 80.
    MemberTier tier(ShopRole::BranchSharedOnline, changeRows(), changeRows("80"));
    ui::Session session;
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), 1);
    // The factory's unit of work has committed the change: head office follows, as the desk sends it.
    EXPECT_TRUE(QelMCardManage::ReplayWaitingChanges());
    // Neither the change nor the sending to head office may put a dialog in front of the clerk.
    EXPECT_TRUE(session.dialogs().empty());
    // The shop itself held 50, which would have given 70. Head office's 80 plus the new card's 20
    // gives 100.
    EXPECT_EQ(balanceOf(tier, "N200"), "100") << "the shop moved head office's figures too";
    auto headOffice = [&](const std::string& sql) { return tier.headOfficeValue(sql); };
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  headOffice("select FResidualAmt from T_Pos_VipRecord where FCardId = 'N200'").toText()),
              "100")
        << "head office moved what it holds, with no guard on the shop's values";
    EXPECT_EQ(headOffice("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'").toText(), "3");
    // Head office's journal records its own 80 leaving the card, not the 50 the shop held before
    // the change.
    EXPECT_EQ(headOffice("select FPlusAmt from T_Pos_AddMoneyList where other1 = '换卡减值'").toReal(), -80);
    EXPECT_EQ(headOffice("select FDescription from t_Log").toText(), "分店[01]换卡");
    EXPECT_EQ(headOffice("select FVipName from T_Pos_VipRecord where FCardId = 'N200'").toText(), "O'Brien 张");
}

TEST_F(ChangeMemberCard, AnOldCardThatHeadOfficeHoldsVoidIsRefusedWithNothingWrittenAnywhere) {
    MemberTier tier(ShopRole::BranchSharedOnline, changeRows(),
                    changeRows() + "update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'C100';");
    // Opened so that the check at the end can show that the refusal raised no dialog and came back
    // only as -1 with a description.
    ui::Session session;
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(Variant("C100"), "C100", "N200", "01"), -1);
    // Head office's own check of the move refuses it.
    EXPECT_EQ(automation::Err().description(), "换卡失败：原会员卡 C100 不存在或不在正常、挂失状态。");
    expectUntouched(tier);
    // Nothing may be left waiting for head office, or a later sending would carry a change that
    // the shop itself never made.
    EXPECT_EQ(value(tier, "select count(*) from T_Pos_HeadOfficeQueue"), 0);
    // The two rows are head office's own opening journal from changeRows.
    EXPECT_EQ(tier.headOfficeValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 2);
    EXPECT_EQ(tier.headOfficeValue("select count(*) from t_Log").toInteger(), 0);
    EXPECT_TRUE(session.dialogs().empty());
}

}  // namespace
