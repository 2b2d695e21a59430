/*
 * Drives the member-card object from vipMaintain through late-bound calls such as Create, Update
 * and GetList, then reads the tables back with SQL to see what was stored. The MemberCards fixture
 * covers a branch that keeps its own cards. There opening money and points must agree with their
 * journals, and a failed write must leave nothing behind. The sharing-branch tests follow an edit
 * further: Update puts it in HeadOfficeQueue, sendQueue delivers it, MemberDataConflicts reports
 * fields changed on both sides, and HeadOfficeAlignment copies head office's card back. Those
 * calls depend on that order, because each works on what the one before left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDataTier.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MemberDataConflicts.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "testsupport/PgCluster.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Seeds one card type, salesman 7 and two cards that are already out of normal use: L1 with status
// 2, an encrypted balance of 30 and 8 points, and V1 with status 3 and nothing on it. No journal
// rows are seeded, so any journal a test finds was written by the call under test.
std::string rows() {
    return "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n"
           "insert into t_Emp (FItemID, FNumber, FName) values (7, 'E7', '王业务');\n"
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FResidualAmt, FAccNum, FDecNum) "
           "values "
           "('L1', '01', '挂失者', '2', '" +
           MemberCardCodec::EncryptAmount("30") +
           "', 8, 0), "
           "('V1', '01', '作废者', '3', '0', 0, 0);\n";
}

// Builds a card that Create accepts as it stands when the amounts are plain. The opening amount
// goes in twice, encrypted as FResidualAmt and readable as fill_amt, because Create refuses a card
// where the two disagree. Tests that need a mismatch overwrite one of them afterwards. The
// apostrophe in the name makes every save of this card depend on correct SQL quoting, and forderid
// 7 points at the salesman seeded by rows().
std::shared_ptr<lumo::Dictionary> newCard(const char* id, const char* openingAmount, double openingPoints) {
    return dict({{"FCardId", id},
                 {"FCardFlowno", std::string("F-") + id},
                 {"FCardType", "01"},
                 {"FVipName", "O'Hara 李"},
                 {"FVipStartDate", "2024-05-01"},
                 {"FVipEndDate", "2027-04-30"},
                 {"FCardStatus", "0"},
                 {"forderid", 7},
                 {"FAccNum", openingPoints},
                 {"FResidualAmt", MemberCardCodec::EncryptAmount(openingAmount)},
                 {"fill_amt", openingAmount},
                 {"fuserid", 16394},
                 {"FModifyDate", "2024-05-01 09:00:00"},
                 {"ExtendProperties", 1}});
}

// Each test gets its own fixture object, and several of them create the same card M1 or count
// whole tables, so they rely on starting from the seeded rows alone.
class MemberCards : public ::testing::Test {
protected:
    // Declared before vip_ because members are built in declaration order and destroyed in
    // reverse: the tier is up before the card object is made and outlives it.
    MemberTier tier_{ShopRole::BranchOwnCards, rows()};
    std::shared_ptr<automation::Object> vip_ = vipMaintain("50");

    int64_t count(const std::string& sql) { return tier_.shopValue(sql).toInteger(); }
    // A database null comes back as a visible marker, so an expectation can't mistake it for an
    // empty string.
    std::string text(const std::string& sql) {
        auto v = tier_.shopValue(sql);
        return v.isNull() ? "<null>" : v.toText();
    }
    // Row counts for one card in a fixed order: money added, points given, consumption. An opening
    // with both money and points gives {1, 1, 1}, and an empty one gives {0, 0, 0}.
    std::vector<int64_t> journals(const std::string& card) {
        return {count("select count(*) from T_Pos_AddMoneyList where FCardId = '" + card + "'"),
                count("select count(*) from T_Pos_VipGiftList where FCardId = '" + card + "'"),
                count("select count(*) from T_Pos_VipConsume where FCardId = '" + card + "'")};
    }
};

TEST_F(MemberCards, ANewCardWithOpeningValueAndPointsGetsItsJournals) {
    auto card = newCard("M1", "100", 50);
    EXPECT_TRUE(vip_->call("Create", card).toBool());
    EXPECT_EQ(journals("M1"), (std::vector<int64_t>{1, 1, 1}));
    // The journal keeps its amounts readable, unlike the card's own FResidualAmt, which has to be
    // decrypted further down. The query needs no card filter because M1's opening is the only row
    // in the table at this point.
    EXPECT_EQ(text("select other1 + '|' + convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), FResidualAmt) + "
                   "'|' + convert(varchar(20), FPlusRealAmt) + '|' + FBranchno from T_Pos_AddMoneyList"),
              "初始金额|100|100|100|01");
    EXPECT_EQ(text("select flag + '|' + memo from T_Pos_VipGiftList where FVipNum = 50 and Fbranchid = 11"),
              "3|初始积分");
    // The 50 opening points stand in both columns, as the current gain and as the resulting total,
    // so the sum is 50 + 50 = 100.
    EXPECT_EQ(count("select FVipCurAccNum + FVipAccNum from T_Pos_VipConsume where FCardId = 'M1'"), 100);
    EXPECT_EQ(MemberCardCodec::DecryptAmount(text("select FResidualAmt from T_Pos_VipRecord where FCardId = 'M1'")),
              "100");
    // The apostrophe must come back exactly once, neither lost nor doubled by the quoting.
    EXPECT_EQ(text("select FVipName from T_Pos_VipRecord where FCardId = 'M1'"), "O'Hara 李");
    EXPECT_EQ(count("select count(*) from t_HostLog where FFunctionID = 'MCM0001' and FDescription = '新增会员卡:M1'"),
              1);

    // With zero money and zero points there is nothing to record, so the card is made without
    // journal rows.
    EXPECT_TRUE(vip_->call("Create", newCard("M2", "0", 0)).toBool());
    EXPECT_EQ(journals("M2"), (std::vector<int64_t>{0, 0, 0}));
}

TEST_F(MemberCards, ABalanceWithoutItsOpeningJournalIsRefused) {
    auto card = newCard("M3", "100", 0);
    // The balance now says 1000 while fill_amt still says 100. Saving it would leave 900 that no
    // journal explains.
    card->setItem("FResidualAmt", MemberCardCodec::EncryptAmount("1000"));
    EXPECT_THROW(vip_->call("Create", card), automation::AutomationError);
    // Leaving the opening amount out must not get round the comparison: a balance of 1000 with no
    // fill_amt is refused as well.
    card->remove("fill_amt");
    EXPECT_THROW(vip_->call("Create", card), automation::AutomationError);
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId = 'M3'"), 0);
    EXPECT_EQ(count("select count(*) from T_Pos_AddMoneyList"), 0);
}

// Counted in whole hundredths, halves away from zero on their digits: 1.005
// is the balance of 1.01 the card was given, 0.1 + 0.2 points are 0.3, and
// the journals hold what the card was opened with.
TEST_F(MemberCards, OpeningsAreCountedToTheCent) {
    // Both values are awkward in binary. The double nearest 1.005 lies slightly below it, so
    // rounding that double would give 1.00, while rounding the digits gives 1.01. The sum 0.1 +
    // 0.2 is 0.30000000000000004, which must be stored as 0.3 for the exact comparisons below to
    // hold.
    auto card = newCard("M6", "1.005", 0.1 + 0.2);
    card->setItem("FResidualAmt", MemberCardCodec::EncryptAmount("1.01"));
    EXPECT_TRUE(vip_->call("Create", card).toBool());
    EXPECT_EQ(tier_.shopValue("select FPlusAmt from T_Pos_AddMoneyList where FCardId = 'M6'").toReal(), 1.01);
    EXPECT_EQ(tier_.shopValue("select FVipNum from T_Pos_VipGiftList where FCardId = 'M6'").toReal(), 0.3);
    EXPECT_EQ(tier_.shopValue("select FVipCurAccNum from T_Pos_VipConsume where FCardId = 'M6'").toReal(), 0.3);
    // A balance a cent off its opening amount has no journal to stand on.
    card = newCard("M7", "1.005", 0);
    // 1.005 counts as 1.01, so a balance of 1.00 is one cent short and must be refused, not
    // accepted as near enough.
    card->setItem("FResidualAmt", MemberCardCodec::EncryptAmount("1.00"));
    EXPECT_THROW(vip_->call("Create", card), automation::AutomationError);
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId = 'M7'"), 0);
}

// Each case makes just one of the two values negative, so the message shows which check refused
// it. Both cases can use the card number M5 because neither may leave a card behind.
TEST_F(MemberCards, ANegativeOpeningBalanceOrPointsIsRefused) {
    struct Case {
        const char* amount;
        double points;
        const char* message;
    };
    const Case cases[] = {{"-50", 0, "初始金额不能为负数！"}, {"0", -5, "初始积分不能为负数！"}};
    for (const Case& c : cases) {
        try {
            vip_->call("Create", newCard("M5", c.amount, c.points));
            // Reached only if Create returned without throwing. Without it, a card that was
            // wrongly accepted would be passed over at this step.
            ADD_FAILURE() << c.message;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId = 'M5'"), 0);
    EXPECT_EQ(journals("M5"), (std::vector<int64_t>{0, 0, 0}));
}

TEST_F(MemberCards, AJournalThatCannotBeWrittenLeavesNoCard) {
    // Without this table the consumption row can't be inserted. The opening of 20 with 5 points
    // calls for all three journals, so the card, the other two journals and the log entry must all
    // be undone together, whatever had been written before the failure.
    tier_.shop().shop().run("drop table T_Pos_VipConsume");
    EXPECT_THROW(vip_->call("Create", newCard("M4", "20", 5)), automation::AutomationError);
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId = 'M4'"), 0);
    EXPECT_EQ(count("select count(*) from T_Pos_AddMoneyList") + count("select count(*) from T_Pos_VipGiftList"), 0);
    EXPECT_EQ(count("select count(*) from t_HostLog"), 0);
}

TEST_F(MemberCards, AnUpdateWritesNoJournalAndLeavesBalanceAndPointsAlone) {
    // A top-up made since the editor read the card must not be undone by its save.
    auto card = newCard("L1", "999", 999);
    // The number the card had when it was read, which tells Update which row to change.
    card->setItem("FCardId_old", "L1");
    // newCard sets status 0, so L1's own status 2 is put back to keep this save from changing it.
    card->setItem("FCardStatus", "2");
    card->setItem("FVipName", "新名字");
    EXPECT_TRUE(vip_->call("Update", card).toBool());
    EXPECT_EQ(text("select FVipName from T_Pos_VipRecord where FCardId = 'L1'"), "新名字");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(text("select FResidualAmt from T_Pos_VipRecord where FCardId = 'L1'")),
              "30");
    EXPECT_EQ(count("select FAccNum from T_Pos_VipRecord where FCardId = 'L1'"), 8);
    EXPECT_EQ(journals("L1"), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_EQ(count("select count(*) from t_HostLog where FDescription = '修改会员卡:L1'"), 1);
}

TEST_F(MemberCards, DisableAndRestoreKeepTheStatusAndTheBalance) {
    // The ids go in as one ready-quoted list, and the last argument is the value FDeleted is to
    // take: 1 disables, 0 restores. Being disabled is kept apart from FCardStatus, which is why
    // statuses 2 and 3 can survive the round trip.
    EXPECT_TRUE(vip_->call("SetItemDeleted", "'L1','V1'", 1).toBool());
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FDeleted = 1"), 2);
    EXPECT_TRUE(vip_->call("SetItemDeleted", "'L1','V1'", 0).toBool());
    EXPECT_EQ(text("select FCardStatus from T_Pos_VipRecord where FCardId = 'L1'"), "2") << "a lost card stays lost";
    EXPECT_EQ(text("select FCardStatus from T_Pos_VipRecord where FCardId = 'V1'"), "3") << "a void card stays void";
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FDeleted = 0"), 2);
    // Restoring two cards in one call writes one log entry, not one for each card.
    EXPECT_EQ(count("select count(*) from t_HostLog where FDescription like '反禁用会员卡:%'"), 1);
}

TEST_F(MemberCards, TheThreeListsAndTheDetail) {
    EXPECT_TRUE(vip_->call("Create", newCard("M1", "100", 50)).toBool());
    // Leaves three cards of which V1 is disabled. List type 0 must leave it out and return two
    // rows, while types 1 and 2 still show all three.
    vip_->call("SetItemDeleted", "'V1'", 1);
    struct Case {
        int type;
        int rows;
        std::vector<const char*> columns;
    };
    const std::vector<Case> cases = {
        {0,
         2,
         {"FItemID", "FName", "FCardStatus_name", "FResidualAmt1", "FPlusAmt", "FSalesman", "cur_num", "BirthMD"}},
        {1, 3, {"FItemID", "FCardTypeName", "FCardStatus_name", "FSalesman", "FbranchName"}},
        {2, 3, {"FItemID", "FNumber", "FSavingFlag", "FDeleted"}},
    };
    for (const auto& c : cases) {
        auto list =
            std::dynamic_pointer_cast<lumo::Vector>(vip_->call("GetList", "", "FItemID", true, c.type).toObject());
        ASSERT_TRUE(list) << c.type;
        ASSERT_EQ(list->count(), c.rows) << c.type;
        // The shortest list has two rows, so item 2 exists in each of the three lists.
        auto first = std::dynamic_pointer_cast<lumo::Dictionary>(list->item(2).toObject());
        for (const char* column : c.columns) EXPECT_TRUE(first->lookup(column)) << c.type << " " << column;
    }
    auto detail = std::dynamic_pointer_cast<lumo::Dictionary>(vip_->call("GetDetail", "M1").toObject());
    ASSERT_TRUE(detail);
    // FResidualAmt1 is the balance as a plain number, so the caller needs no decryption.
    EXPECT_EQ(detail->item("FResidualAmt1").toDouble(), 100);
    EXPECT_EQ(detail->item("FPlusAmt").toDouble(), 100);
    EXPECT_EQ(detail->item("FSalesman").toString(), "王业务");
    EXPECT_EQ(detail->item("FCardStatus_name").toString(), "正常");
    EXPECT_TRUE(vip_->call("GetDetail", "V1").isNothing()) << "a disabled card has no detail";
    // The id must be treated as one literal value. If its quote ended the string in the SQL, the
    // condition would be true for every card and a detail would come back.
    EXPECT_TRUE(vip_->call("GetDetail", "M1' or '1'='1").isNothing());
    auto recordset = std::dynamic_pointer_cast<ado::Recordset>(vip_->call("GetList", "FItemID = 'M1'").toObject());
    ASSERT_TRUE(recordset) << "without package, the recordset";
    EXPECT_EQ(recordset->value("FVipName").toString(), "O'Hara 李");
}

TEST_F(MemberCards, ACardWithJournalsIsInUse) {
    // The opening of 10 writes a money journal, which is what marks M1 as used. M2 opens with
    // nothing and so stays deletable.
    EXPECT_TRUE(vip_->call("Create", newCard("M1", "10", 0)).toBool());
    EXPECT_TRUE(vip_->call("Create", newCard("M2", "0", 0)).toBool());
    // Must exist before Delete is called, since the refusal is shown as a dialog. The session
    // supplies the OK answer and keeps the dialog's text for the check below.
    ui::Session session("answer OK");
    EXPECT_FALSE(vip_->call("Delete", "M1").toBool());
    EXPECT_NE(session.dialogs().at(0).request.text.find("当前会员卡已有业务发生或已被使用，不能删除！"),
              std::string::npos);
    EXPECT_TRUE(vip_->call("Delete", "M2").toBool());
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FCardId in ('M1', 'M2')"), 1);
}

TEST_F(MemberCards, AnUpdateBoundToTheStatusItReadWritesOnlyWhileTheCardStillHasIt) {
    auto card = lumo::Dictionary::create();
    card->setItem("FCardId", "V1");
    card->setItem("FCardId_old", "V1");
    // V1 is stored with status 3, so a claim to have read 9 stands for a card that changed after
    // the editor loaded it. The update must fail and write nothing. With 3 the same dictionary
    // goes through.
    card->setItem("FCardStatus_old", "9");
    card->setItem("FCardStatus", "0");
    card->setItem("FVipName", "新主人");
    EXPECT_THROW(vip_->call("Update", card), automation::AutomationError);
    EXPECT_EQ(text("select FCardStatus from T_Pos_VipRecord where FCardId = 'V1'"), "3");
    card->setItem("FCardStatus_old", "3");
    EXPECT_TRUE(vip_->call("Update", card).toBool());
    EXPECT_EQ(text("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'V1'"), "0新主人");
}

// At a branch sharing cards head office keeps the member's data: the
// editor's change of a card goes to head office through the queue, only the
// fields the clerk changed (head office's own change of another field
// meanwhile stays), and the next alignment leaves it, whole, on both sides.
TEST(MemberCardsAtASharingBranch, AChangeOfAMembersDataReachesHeadOfficeFieldByField) {
    MemberTier tier(ShopRole::BranchSharedOnline, rows(), rows(), 16394, &testsupport::PgCluster::shared());
    auto vip = vipMaintain("50");
    // Changes head office's copy only, before the branch saves. The branch still holds a null
    // address, so a save that sent the whole card would wipe this one out.
    tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FVipAdd = '总部改的地址' where FCardId = 'L1'");
    // What the editor read, against which the saved card is compared. The name and mobile differ
    // and are sent. The address and memo went from null to an empty string, which counts as no
    // change, so head office's address survives.
    const auto asRead = dict(
        {{"FVipName", "挂失者"}, {"mobile", Variant::null()}, {"FVipAdd", Variant::null()}, {"memo", Variant::null()}});
    auto card = dict({{"FCardId", "L1"},
                      {"FCardId_old", "L1"},
                      {"FVipName", "新名字"},
                      {"mobile", "13900000001"},
                      {"FVipAdd", ""},
                      {"memo", ""},
                      {"fuserid", 16394},
                      {"FModifyDate", "2024-05-02 10:00:00"}});
    card->setItem(host::RecordAsReadKey, Variant(asRead));
    EXPECT_TRUE(vip->call("Update", card).toBool());
    // Update itself only queues the change. Delivery is the separate sendQueue call further down,
    // after which nothing waits.
    EXPECT_EQ(QelMCardManage::HeadOfficeQueue::waiting(), 1);
    EXPECT_TRUE(QelMCardManage::HeadOfficeQueue::cardWaits("L1"))
        << "the branch's copy stays its own until head office has it";
    EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    const std::string member =
        "select FVipName + '|' + isnull(mobile, '') + '|' + isnull(FVipAdd, '') from "
        "T_Pos_VipRecord where FCardId = 'L1'";
    EXPECT_EQ(tier.headOfficeValue(member).toText(), "新名字|13900000001|总部改的地址");
    EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({}).failure, "");
    // The address reaches the branch only through the alignment, so this shows that both copies
    // now agree on all three fields.
    EXPECT_EQ(tier.shopValue(member).toText(), "新名字|13900000001|总部改的地址");
}

// Head office checks the branch's change of a member's data by the rules of
// every write: a salesman head office does not hold, or a card head office
// disabled in its card list meanwhile, refuses it there. Each change waits,
// named as its refusal, and head office's cards keep what they held.
TEST(MemberCardsAtASharingBranch, AChangeHeadOfficeRefusesWaitsNamed) {
    MemberTier tier(ShopRole::BranchSharedOnline, rows(), rows(), 16394, &testsupport::PgCluster::shared());
    // Employee 8 exists at the branch alone. The branch can therefore accept him as L1's salesman,
    // and the refusal has to come from head office.
    tier.shop().shop().run("insert into t_Emp (FItemID, FNumber, FName) values (8, 'E8', '本店业务员')");
    tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FDeleted = 1 where FCardId = 'V1'");
    // Folds both cards into one string for a single comparison. Each case yields null for the
    // other card's row, and max ignores nulls, so each half holds just its own card's salesman and
    // name.
    const std::string members =
        "select max(case when FCardId = 'L1' then isnull(convert(varchar(10), forderid), '') + '|' + FVipName end) "
        "+ '/' + max(case when FCardId = 'V1' then isnull(convert(varchar(10), forderid), '') + '|' + FVipName end) "
        "from T_Pos_VipRecord";
    const std::string held = tier.headOfficeValue(members).toText();
    struct Change {
        const char* card;
        const char* field;
        Variant value;
        const char* refusal;
    };
    const Change changes[] = {
        {"L1", "forderid", Variant(8), "【业务员】选择的记录已被删除或禁用，不能再使用：请重新选择。"},
        {"V1", "FVipName", Variant("新名字"), "会员卡 V1 已被禁用，不能修改会员资料。"},
    };
    std::string refused;
    for (const auto& change : changes) {
        auto card = dict({{"FCardId", change.card},
                          {"FCardId_old", change.card},
                          {change.field, change.value},
                          {"FModifyDate", "2024-05-02 10:00:00"}});
        // Update succeeds because the branch's own data allows both changes. The refusals appear
        // only when the queue is sent.
        EXPECT_TRUE(vipMaintain("50")->call("Update", card).toBool()) << change.card;
        // Builds the expected failure text in the order the changes were queued, one refusal to a
        // line, with no line break before the first.
        refused += (refused.empty() ? "" : "\r\n") + std::string("总部没有接受这笔操作：") + change.refusal;
    }
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.waiting, 2);
    EXPECT_EQ(sent.failure, refused);
    EXPECT_EQ(tier.headOfficeValue(members).toText(), held);
}

// The branch's editor changes L1's name, salesman, birthday and memo while
// head office is away (the change waits in the queue); head office's own
// editor names the member and gives him a salesman of its own meanwhile.
// Once sent, head office keeps its own name and salesman, takes the
// birthday and memo nobody else changed, and keeps both values of each for
// the branch's sync, which names the card, the field and both values once;
// the branch's copy is then head office's.
TEST(MemberCardsAtASharingBranch, AChangeKeptWhileHeadOfficeWasAwayReplacesOnlyWhatNobodyChangedSince) {
    MemberTier tier(ShopRole::BranchSharedOnline, rows(), rows(), 16394, &testsupport::PgCluster::shared());
    auto vip = vipMaintain("50");
    // The values both sides started from. Head office's name and salesman no longer match them
    // when the change arrives, so those two are conflicts. Its birthday and memo are still empty
    // as read, so the branch's values go in.
    const auto asRead =
        dict({{"FVipName", "挂失者"}, {"forderid", 0}, {"birthday", Variant::null()}, {"memo", Variant::null()}});
    auto card = dict({{"FCardId", "L1"},
                      {"FCardId_old", "L1"},
                      {"FVipName", "孙静B"},
                      {"forderid", 7},
                      {"birthday", "1980-05-06"},
                      {"memo", "分店备注"},
                      {"fuserid", 16394},
                      {"FModifyDate", "2024-05-02 10:00:00"}});
    card->setItem(host::RecordAsReadKey, Variant(asRead));
    EXPECT_TRUE(vip->call("Update", card).toBool());
    tier.shop().runOnHeadOffice(
        "insert into t_Emp (FItemID, FNumber, FName) values (8, 'E8', '总部业务员')\n"
        "update T_Pos_VipRecord set FVipName = '孙静H', forderid = 8 where FCardId = 'L1'");
    // Fields in conflict don't hold the change back: it counts as delivered and leaves the queue.
    EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    const std::string member =
        "select FVipName + '|' + convert(varchar(10), forderid) + '|' + convert(varchar(10), birthday, 120) + '|' + "
        "isnull(memo, '') from T_Pos_VipRecord where FCardId = 'L1'";
    EXPECT_EQ(tier.headOfficeValue(member).toText(), "孙静H|8|1980-05-06|分店备注");
    const auto kept = QelMCardManage::MemberDataConflicts::bringIn();
    EXPECT_EQ(kept.failure, "");
    ASSERT_EQ(kept.conflicts.size(), 2u);
    std::string told;
    for (const auto& conflict : kept.conflicts) told += QelMCardManage::MemberDataConflicts::describe(conflict);
    // Salesmen must be told by name, not by the stored ids 7 and 8, and fields by the labels a
    // clerk knows.
    for (const char* said : {"L1", "姓名", "孙静B", "孙静H", "业务员", "王业务", "总部业务员"})
        EXPECT_NE(told.find(said), std::string::npos) << told;
    EXPECT_TRUE(QelMCardManage::MemberDataConflicts::bringIn().conflicts.empty()) << "named once";
    EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({}).failure, "");
    EXPECT_EQ(tier.shopValue(member).toText(), "孙静H|8|1980-05-06|分店备注");
}

// A name head office holds with blanks around it, which the editor shows
// and saves without them, is still the value the branch read: the branch's
// change of it replaces it, and no conflict is kept.
TEST(MemberCardsAtASharingBranch, AValueReadWithBlanksAroundItIsReplacedAsNobodyChangedIt) {
    MemberTier tier(ShopRole::BranchSharedOnline, rows(), rows(), 16394, &testsupport::PgCluster::shared());
    // Run on both sides so that the two copies agree before the edit. The only possible difference
    // is then the blanks.
    const std::string blanks = "update T_Pos_VipRecord set FVipName = ' 孙静 ' where FCardId = 'L1'";
    tier.shop().runOnHeadOffice(blanks);
    tier.shop().shop().run(blanks);
    auto card = dict({{"FCardId", "L1"},
                      {"FCardId_old", "L1"},
                      {"FVipName", "孙静B"},
                      {"fuserid", 16394},
                      {"FModifyDate", "2024-05-02 10:00:00"}});
    card->setItem(host::RecordAsReadKey, Variant(dict({{"FVipName", " 孙静 "}})));
    EXPECT_TRUE(vipMaintain("50")->call("Update", card).toBool());
    EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    EXPECT_EQ(tier.headOfficeValue("select FVipName from T_Pos_VipRecord where FCardId = 'L1'").toText(), "孙静B");
    EXPECT_TRUE(QelMCardManage::MemberDataConflicts::bringIn().conflicts.empty());
}

}  // namespace

// At a branch sharing cards head office makes the cards and the branch takes
// them in: a card made at the branch (the batch of cards, any road to the
// tier) would be one head office never knew, which no save could use. The
// tier refuses it, and nothing is written.
TEST(MemberCardsAtASharingBranch, NoCardIsMadeThere) {
    // Only the branch is given rows here. N1 opens with nothing, like the card M2 that a branch
    // with its own cards accepts, so it is the branch's role that makes the tier refuse it.
    MemberTier tier(ShopRole::BranchSharedOffline, rows());
    auto vip = vipMaintain("50");
    try {
        vip->call("Create", newCard("N1", "0", 0));
        ADD_FAILURE() << "a card was made at a branch sharing cards";
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(e.description().find("由总部建立"), std::string::npos) << e.description();
    }
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipRecord where FCardId = 'N1'").toInteger(), 0);
    // The refused card must not be left in the queue for head office either.
    EXPECT_EQ(QelMCardManage::HeadOfficeQueue::waiting(), 0);
}
