/*
 * Drives MCMaintain over the t_LS_ card tables and the card desk's T_Pos_VipRecord, then reads the
 * tables back with SQL. Changes go mainly through UpdateMCInfo, where a code picks the kind of
 * change and a number the operation within it. The tests look at the card row, its journal and the
 * host log, since a refused call must leave them as they were. Every fixture test starts on a new
 * shop with the same rows, while the steps inside one test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Cards 1 '0001' (120 points, 30 stored), 2 '0099' (no points), 3 '0050' (40 points).
const char* const kOlderModel =
    "insert into t_LS_MemberType (FItemID, FNumber, FName, FLeastAmount) values (1, '01', '普通会员', 50);\n"
    "insert into t_LS_MemberCard (FNumber, FMemberType, FState, FLeavePoints, FTotalPoints, FLeaveAmountStored, "
    "FLeastAmount, FAvailableFrom, FAvailableTo, FSendCardDate) values "
    "('0001', 1, '1', 120, 200, 30, 50, '2024-01-01', '2025-12-31', '2024-02-01'), "
    "('0099', 1, '1', 0, 0, 0, 50, '2024-01-01', '2025-12-31', '2024-02-01'), "
    "('0050', 1, '1', 40, 40, 0, 50, '2024-03-01', '2025-12-31', '2024-04-01');\n"
    "insert into t_LS_PointRebate (FPointValue, FRebateAmount) values (100, 5), (500, 30);\n";

std::shared_ptr<lumo::Dictionary> record(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto r = lumo::Dictionary::create();
    for (const auto& [key, value] : entries) r->setItem(key, value);
    return r;
}

class OlderCardModel : public ::testing::Test {
protected:
    // Declared before mc_, since the factory can make that object only after tier_ has registered
    // the classes and logged in. Both row sets are loaded because code 4 works on the
    // T_Pos_VipRecord cards and the other codes used here on kOlderModel's.
    MemberTier tier_{ShopRole::StandAlone, memberRows() + kOlderModel};
    std::shared_ptr<QelMCardManage::MCMaintain> mc_ = tier_.throughFactory();

    double number(const std::string& sql) { return tier_.shopValue(sql).toReal(); }
    std::string text(const std::string& sql) { return tier_.shopValue(sql).toText(); }
    // Counts exact descriptions, so a wrong prefix or card number gives 0. The text goes into the
    // SQL as it is and must hold no single quote.
    int64_t logLines(const std::string& description) {
        return tier_
            .shopValue("select count(*) from t_HostLog where FFunctionID = 'MCM0001' and FDescription = '" +
                       description + "'")
            .toInteger();
    }
    // Both arguments go by reference, so the service can replace what obj holds; some tests look
    // at obj afterwards.
    bool update(Variant& obj, const char* code, int16_t operate = 0) {
        Variant et(code);
        return mc_->call("UpdateMCInfo", automation::byRef(obj), automation::byRef(et), operate).toBool();
    }
};

TEST_F(OlderCardModel, IssuesTheNextNumberOnceAndRefusesItAgain) {
    // The highest number, '0099', decides, although '0050' was inserted last; the width of four is
    // kept.
    EXPECT_EQ(mc_->getNextMCNumber(), "0100");
    auto card = record({{"FNumber", "0100"},
                        {"FMemberType", 1},
                        {"FPassword", "a'b"},
                        {"FAvailableFrom", "2024-05-01"},
                        {"FAvailableTo", "2026-04-30"}});
    Variant late(card);
    EXPECT_TRUE(mc_->call("MakeCard", automation::byRef(late)).toBool());
    EXPECT_EQ(text("select FState + '|' + FPassword from t_LS_MemberCard where FNumber = '0100'"), "0|a'b");
    // The 50 is not in the record sent: it comes from the row of member type 1.
    EXPECT_EQ(number("select FLeastAmount from t_LS_MemberCard where FNumber = '0100'"), 50);
    EXPECT_EQ(logLines("制卡:0100"), 1);
    EXPECT_FALSE(mc_->makeCard(card)) << "a number already issued";
    EXPECT_EQ(number("select count(*) from t_LS_MemberCard where FNumber = '0100'"), 1);
    EXPECT_EQ(logLines("制卡:0100"), 1);

    EXPECT_TRUE(mc_->makeCard(record({{"FNumber", "0101"}, {"FMemberType", 9}})));
    EXPECT_EQ(number("select FLeastAmount from t_LS_MemberCard where FNumber = '0101'"), 0) << "no member type row";
    // With no cards left there is no highest number to step from, and numbering starts at 0001.
    tier_.shop().shop().run("delete from t_LS_MemberCard");
    EXPECT_EQ(mc_->getNextMCNumber(), "0001");
}

TEST_F(OlderCardModel, RebateStepsAndCardSearch) {
    // 300 points lie between the steps at 100 and 500, so the lower one applies and gives 5; 99.5
    // reaches no step and gives null, which a late-bound caller sees as Nothing.
    auto step = std::dynamic_pointer_cast<lumo::Vector>(mc_->getPRInfo(300));
    ASSERT_TRUE(step);
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(step->item(1).toObject());
    EXPECT_EQ(first->item("FPointValue").toDouble(), 100);
    EXPECT_EQ(first->item("FRebateAmount").toDouble(), 5);
    EXPECT_FALSE(mc_->getPRInfo(99.5));
    EXPECT_FALSE(mc_->call("GetPRInfo", 500).isNothing());
    EXPECT_TRUE(mc_->call("GetPRInfo", 5).isNothing());

    struct Case {
        std::vector<std::pair<const char*, Variant>> filter;
        std::vector<std::string> numbers;
    };
    // Card 0099, which has no points, is missing even from the unfiltered list and from the range
    // 0 to 100. Numbers compare as text: '0050' sorts after '0010', so NumberE keeps only 0001,
    // and the quote in it must stay inside the value, or the condition would hold for 0050 too.
    const std::vector<Case> cases = {
        {{}, {"0001", "0050"}},
        {{{"NumberB", "0010"}}, {"0050"}},
        {{{"NumberE", "0010' or '1'='1"}}, {"0001"}},
        {{{"PointB", "0"}, {"PointE", "100"}}, {"0050"}},
        {{{"PointB", 50}}, {"0001"}},
        {{{"AvailableB", "2024-02-01"}}, {"0050"}},
        {{{"SendCardDateE", "2024-03-01"}}, {"0001"}},
    };
    for (const auto& c : cases) {
        auto filter = lumo::Dictionary::create();
        for (const auto& [key, value] : c.filter) filter->setItem(key, value);
        // The lists are compared in order, so the order has to be fixed.
        filter->setItem("OrderBy", "FNumber");
        auto list = std::dynamic_pointer_cast<lumo::Vector>(mc_->queryMCInfo(filter));
        ASSERT_TRUE(list);
        std::vector<std::string> numbers;
        for (int i = 1; i <= list->count(); ++i)
            numbers.push_back(
                std::dynamic_pointer_cast<lumo::Dictionary>(list->item(i).toObject())->item("FNumber").toString());
        EXPECT_EQ(numbers, c.numbers);
    }
    try {
        mc_->queryMCInfo(nullptr);
        FAIL();
    } catch (const automation::AutomationError& e) {
        // The error number is signed and this one has its top bit set, so it is compared as
        // unsigned.
        EXPECT_EQ(static_cast<uint32_t>(e.number()), 0x80044043u);
        EXPECT_EQ(e.description(), "缺少数据包");
    }
}

TEST_F(OlderCardModel, MemberDataIssueAndPointsAdjustments) {
    Variant member(record({{"FCardId", 1}, {"FNumber", "0001"}, {"FMemberName", "李'四"}, {"ExtendProperties", 1}}));
    EXPECT_TRUE(update(member, "6"));
    EXPECT_TRUE(member.isNothing()) << "the caller's record is released";
    EXPECT_EQ(text("select FMemberName from t_LS_MemberCard where FCardId = 1"), "李'四");
    EXPECT_EQ(logLines("会员卡修改:0001"), 1);

    // Code 1 with operation 2 issues the card: its stored amount goes from 0 to 10, and the
    // journal row carries the 2 as FOperateType and the new balance as FLeaveAmount.
    Variant issue(record({{"FCardId", 3},
                          {"FNumber", "0050"},
                          {"FState", "1"},
                          {"FIsSend", true},
                          {"FLeaveAmountStored", 10},
                          {"FFillAmount", 10},
                          {"FIsSaving", "1"}}));
    EXPECT_TRUE(update(issue, "1", 2));
    EXPECT_EQ(number("select FLeaveAmountStored from t_LS_MemberCard where FCardId = 3"), 10);
    EXPECT_EQ(number("select FLeaveAmount from t_LS_CardConsume where FMemberCard = 3 and FOperateType = 2"), 10);
    EXPECT_EQ(logLines("发卡:0050"), 1);

    // 120 - 20 leaves 100 points. The caller's variable is not emptied as with code 6 but comes
    // back holding a record whose FMemberCard is the card's id.
    Variant adjust(record({{"FCardId", 1}, {"FNumber", "0001"}, {"FAdjustPoint", -20}, {"FNote", "兑换"}}));
    EXPECT_TRUE(update(adjust, "2", 4));
    auto points = std::dynamic_pointer_cast<lumo::Dictionary>(adjust.toObject());
    ASSERT_TRUE(points) << "the caller's variable holds the points record";
    EXPECT_EQ(points->item("FMemberCard").toLong(), 1);
    EXPECT_EQ(number("select FLeavePoints from t_LS_MemberCard where FCardId = 1"), 100);
    EXPECT_EQ(number("select FAdjustPoint from t_LS_ChangePoint where FMemberCard = 1"), -20);
    EXPECT_EQ(logLines("会员卡积分管理:0001"), 1);

    // A gain raises both figures, 40 + 15 = 55 each, so the sum is 110.
    Variant gain(record({{"FCardId", 3}, {"FNumber", "0050"}, {"FAdjustPoint", 15}}));
    EXPECT_TRUE(update(gain, "2"));
    EXPECT_EQ(number("select FLeavePoints + FTotalPoints from t_LS_MemberCard where FCardId = 3"), 55 + 55);

    Variant tooMuch(record({{"FCardId", 1}, {"FNumber", "0001"}, {"FAdjustPoint", -1000}}));
    EXPECT_FALSE(update(tooMuch, "2")) << "points never go below zero";
    EXPECT_EQ(number("select count(*) from t_LS_ChangePoint"), 2);
    EXPECT_EQ(number("select FLeavePoints from t_LS_MemberCard where FCardId = 1"), 100);

    Variant unknown(record({{"FCardId", 1}}));
    EXPECT_FALSE(update(unknown, "9"));
}

TEST_F(OlderCardModel, ClearingTakesThePointsHeldNowAndIsAllOrNothing) {
    auto list = lumo::Vector::create();
    list->add(Variant(record({{"FCardId", 1}, {"FNumber", "0001"}, {"FLeavePoints", 999}})));
    // Card 99 does not exist, so the call fails on its second item, and what it did to card 1 has
    // to be undone.
    list->add(Variant(record({{"FCardId", 99}, {"FNumber", "9999"}, {"FLeavePoints", 5}})));
    Variant failing(list);
    EXPECT_FALSE(update(failing, "3", 5));
    EXPECT_EQ(number("select FLeavePoints from t_LS_MemberCard where FCardId = 1"), 120) << "the first item is undone";
    EXPECT_EQ(number("select count(*) from t_LS_ChangePoint"), 0);

    auto good = lumo::Vector::create();
    // The 999 sent for card 1 is not what it holds; the journal must show the 120 really taken, or
    // it would not add up with the balance.
    good->add(Variant(record({{"FCardId", 1}, {"FNumber", "0001"}, {"FLeavePoints", 999}})));
    good->add(Variant(record({{"FCardId", 3}, {"FNumber", "0050"}, {"FLeavePoints", 40}})));
    Variant clearing(good);
    EXPECT_TRUE(update(clearing, "3", 5));
    EXPECT_EQ(number("select sum(FLeavePoints) from t_LS_MemberCard"), 0);
    EXPECT_EQ(number("select FAdjustPoint from t_LS_ChangePoint where FMemberCard = 1"), -120) << "what the card held";
    EXPECT_EQ(logLines("会员卡积分清零:0001") + logLines("会员卡积分清零:0050"), 2);

    // Nothing to clear counts as a refusal, not as success.
    Variant empty(lumo::Vector::create());
    EXPECT_FALSE(update(empty, "3"));
}

TEST_F(OlderCardModel, TopUpRaisesTheStoredBalanceWithItsJournal) {
    // 30 + 25 gives 55 stored, of which the card's least amount of 50 must stay, so 5 may be
    // spent. The journal records the top-up as operation type 17.
    Variant topUp(record({{"FMembercard", 1}, {"FFillAmount", "25"}, {"FSettleName", "现金"}, {"FNetAmount", 25}}));
    EXPECT_TRUE(update(topUp, "7"));
    EXPECT_EQ(number("select FLeaveAmountStored from t_LS_MemberCard where FCardId = 1"), 55);
    EXPECT_EQ(number("select FLeaveAmount from t_LS_CardConsume where FMemberCard = 1 and FOperateType = 17"), 55);
    EXPECT_EQ(number("select FLeaveConsumeAmount from t_LS_CardConsume where FMemberCard = 1"), 5);
    EXPECT_EQ(logLines("充值：卡号：0001,付款方式：现金,充值金额：25"), 1);
    // 55 - 100 would go below zero, and card 42 below does not exist.
    Variant overdraw(record({{"FMembercard", 1}, {"FFillAmount", -100}}));
    EXPECT_FALSE(update(overdraw, "7"));
    Variant missing(record({{"FMembercard", 42}, {"FFillAmount", 1}}));
    EXPECT_FALSE(update(missing, "7"));
    // An amount whose cents a double cannot keep is refused, in the user's language.
    Variant huge(record({{"FMembercard", 1}, {"FFillAmount", "99999999999999"}}));
    EXPECT_FALSE(update(huge, "7"));
    EXPECT_NE(automation::Err().description().find("充值金额超出可以准确计算的范围"), std::string::npos)
        << automation::Err().description();
    EXPECT_EQ(number("select count(*) from t_LS_CardConsume"), 1);
    // Cents add up exactly: 55 + 0.1 + 0.2 is 55.3, not 55.300000000000004.
    for (const char* cents : {"0.1", "0.2"}) {
        Variant small(record({{"FMembercard", 1}, {"FFillAmount", cents}, {"FSettleName", "现金"}}));
        EXPECT_TRUE(update(small, "7"));
    }
    EXPECT_EQ(number("select FLeaveAmountStored from t_LS_MemberCard where FCardId = 1"), 55.3);
    // What may still be spent is counted in cents too: 55.3 less the 50 kept.
    EXPECT_EQ(number("select FLeaveConsumeAmount from t_LS_CardConsume where FLeaveAmount = 55.3"), 5.3);
}

TEST_F(OlderCardModel, APointsAdjustmentTypedWithAHalfHundredthMovesCardAndJournalAlike) {
    // As a double, 1.005 lies just under the half and would round to 1.00; rounding the decimal
    // text gives 1.01. Card and journal must use the same rounded figure, or the move from 40 to
    // 41.01 would not match its journal row.
    Variant adjust(record({{"FCardId", 3}, {"FNumber", "0050"}, {"FAdjustPoint", "1.005"}}));
    EXPECT_TRUE(update(adjust, "2"));
    EXPECT_EQ(number("select FLeavePoints from t_LS_MemberCard where FCardId = 3"), 41.01);
    EXPECT_EQ(number("select FAdjustPoint from t_LS_ChangePoint where FMemberCard = 3"), 1.01);
}

TEST_F(OlderCardModel, CardStatusOperationsAsTheCardDeskSendsThem) {
    struct Case {
        int16_t operate;
        std::vector<std::pair<const char*, Variant>> keys;
        const char* column;
        const char* expected;
    };
    // The rows build on each other on one card: 4 moves it from 0 to 2 and 5 brings it back to 0,
    // which lets 6 set 3, since 6 is refused at status 2. Reordering them can break the test.
    const std::vector<Case> cases = {
        {4, {{"FCardStatus", "2"}}, "FCardStatus", "2"},
        {5, {{"FCardStatus", "0"}}, "FCardStatus", "0"},
        {10,
         {{"FVipEndDate", "2030-01-31"}, {"FCardStatus", "0"}},
         "convert(varchar(10), FVipEndDate, 120)",
         "2030-01-31"},
        {6, {{"FCardStatus", "3"}}, "FCardStatus", "3"},
        {11, {{"password", "n'ew"}}, "password", "n'ew"},
    };
    for (const auto& c : cases) {
        auto r = record({{"FCardId", "C001"}});
        for (const auto& [key, value] : c.keys) r->setItem(key, value);
        Variant obj(r);
        EXPECT_TRUE(update(obj, "4", c.operate)) << c.operate;
        EXPECT_EQ(text(std::string("select ") + c.column + " from T_Pos_VipRecord where FCardId = 'C001'"), c.expected)
            << c.operate;
    }
    EXPECT_EQ(logLines("会员卡维护:C001"), 5);

    // With no operation given and FState in the record, the log line names the new status instead
    // of using the general wording. The card stood at 3 after operation 6 and is now at 1, which
    // the next check relies on.
    Variant named(record({{"FCardId", "C001"}, {"FCardStatus", "1"}, {"FState", 1}}));
    EXPECT_TRUE(update(named, "4"));
    EXPECT_EQ(logLines("会员卡失效:C001"), 1);
    Variant untouched(record({{"FCardId", "C001"}, {"FCardStatus", "2"}}));
    EXPECT_TRUE(update(untouched, "4", 9)) << "operation 9 writes only the log";
    EXPECT_EQ(text("select FCardStatus from T_Pos_VipRecord where FCardId = 'C001'"), "1");
    Variant missing(record({{"FCardId", "C999"}, {"FCardStatus", "2"}}));
    EXPECT_FALSE(update(missing, "4"));
    EXPECT_EQ(logLines("会员卡维护:C999"), 0);
}

// The desk's status operations test the card's status again inside the
// write: a card lost or voided since the clerk's search is not revived.
TEST_F(OlderCardModel, StatusOperationsTestTheStatusTheCardHasNow) {
    struct Case {
        const char* now;
        int16_t operate;
        std::vector<std::pair<const char*, Variant>> keys;
        bool done;
        const char* after;
    };
    // Operation 4 is done from 1 but not from 2 or 3, so repeating it is refused. Operation 10 is
    // done at each status tried but sets 0 only from 1; 2 and 3 stay, though the record asks for
    // 0. Operation 11 leaves the status alone.
    const std::vector<Case> cases = {
        {"3", 4, {{"FCardStatus", "2"}}, false, "3"},
        {"2", 4, {{"FCardStatus", "2"}}, false, "2"},
        {"1", 4, {{"FCardStatus", "2"}}, true, "2"},
        {"0", 5, {{"FCardStatus", "0"}}, false, "0"},
        {"3", 5, {{"FCardStatus", "0"}}, true, "0"},
        {"2", 6, {{"FCardStatus", "3"}}, false, "2"},
        {"3", 10, {{"FVipEndDate", "2030-01-31"}, {"FCardStatus", "0"}}, true, "3"},
        {"2", 10, {{"FVipEndDate", "2030-01-31"}, {"FCardStatus", "0"}}, true, "2"},
        {"1", 10, {{"FVipEndDate", "2030-01-31"}, {"FCardStatus", "0"}}, true, "0"},
        {"3", 11, {{"password", "x"}}, true, "3"},
    };
    for (const auto& c : cases) {
        // Set directly in the table, as a change by another clerk would be, so that each row
        // starts from its own status whatever the last one left.
        tier_.shop().shop().run(std::string("update T_Pos_VipRecord set FCardStatus = '") + c.now +
                                "' where FCardId = 'C001'");
        auto r = record({{"FCardId", "C001"}});
        for (const auto& [key, value] : c.keys) r->setItem(key, value);
        Variant obj(r);
        // Err can still hold an earlier error, so without this a refusal could make the next
        // accepted row look refused.
        automation::Err().clear();
        EXPECT_EQ(update(obj, "4", c.operate), c.done) << c.now << " " << c.operate;
        EXPECT_EQ(automation::Err().number() != 0, !c.done) << "a refusal says why: " << c.now << " " << c.operate;
        EXPECT_EQ(text("select FCardStatus from T_Pos_VipRecord where FCardId = 'C001'"), c.after)
            << c.now << " " << c.operate;
    }
    EXPECT_EQ(logLines("会员卡维护:C001"), 6) << "only what was done is logged";
}

TEST(OlderCardModelRights, RefusedRightsWriteNothing) {
    // Needs a tier of its own, because the fixture logs in as the administrator; user 20001 is put
    // into t_User and logged in through the last argument.
    MemberTier clerk(ShopRole::StandAlone,
                     memberRows() + kOlderModel +
                         "insert into t_User (FUserID, FName, FType, FGroupID) values (20001, 'clerk', 0, 0);",
                     {}, 20001);
    auto mc = clerk.throughFactory();
    ui::Session session;
    struct Case {
        const char* code;
        std::shared_ptr<lumo::Dictionary> obj;
    };
    const std::vector<Case> cases = {
        {"4", record({{"FCardId", "C001"}, {"FCardStatus", "3"}})},
        {"2", record({{"FCardId", 1}, {"FAdjustPoint", -20}})},
        {"7", record({{"FMembercard", 1}, {"FFillAmount", 25}})},
    };
    for (const auto& c : cases) {
        session.script("answer OK");
        Variant obj(c.obj), et(c.code);
        EXPECT_FALSE(mc->call("UpdateMCInfo", automation::byRef(obj), automation::byRef(et)).toBool()) << c.code;
    }
    session.script("answer OK");
    EXPECT_FALSE(mc->makeCard(record({{"FNumber", "0777"}})));
    session.script("answer OK");
    // Changing a card reports the refusal as -1, not as false.
    EXPECT_EQ(mc->changeMemberCard(Variant("C001"), "C001", "C002", ""), -1);
    // These are the figures the rows were loaded with: status 0, no points journal, 30 stored,
    // three cards and an empty log.
    EXPECT_EQ(clerk.shopValue("select FCardStatus from T_Pos_VipRecord where FCardId = 'C001'").toText(), "0");
    EXPECT_EQ(clerk.shopValue("select count(*) from t_LS_ChangePoint").toInteger(), 0);
    EXPECT_EQ(clerk.shopValue("select FLeaveAmountStored from t_LS_MemberCard where FCardId = 1").toReal(), 30);
    EXPECT_EQ(clerk.shopValue("select count(*) from t_LS_MemberCard").toInteger(), 3);
    EXPECT_EQ(clerk.shopValue("select count(*) from t_HostLog").toInteger(), 0);
}

}  // namespace
