/*
 * Exercises card types (BaseNumber 51) on a shop seeded with one type, 01, that has a row in each
 * rule table and two cards. The tests call the object late-bound and then query the tables
 * directly to see what was written and what was left alone. The main yardstick is the list of row
 * counts per rule table that rules() returns. Type 01 serves the cases where cards are in the way,
 * while newType supplies a second type, 11, that no card names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BaseDataTier.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Item categories 1001, 1002 (1003 deleted), cards of type 01 with consumed uses.
const char* const kRows =
    "insert into t_Item (FItemID, FItemClassID, FNumber, FName, FDetail, FDeleted) values "
    "(1001, 4, '01', '食品', 0, 0), (1002, 4, '02', '日用', 0, 0), (1003, 4, '03', '旧类', 0, 1), "
    "(1004, 4, '01.01', '饼干', 1, 0);\n"
    "insert into T_Pos_VipType (FTypeId, type_name, FLimiteCount, FSaleWay) values ('01', '老卡', 10, '0');\n"
    "insert into T_Pos_VipParam (FCardType, FKey, FValue) values ('01', 'PointWay', '1');\n"
    "insert into T_Pos_VipTypeDisc (FTypeId, item_cls, discount) values ('01', 1001, 90);\n"
    "insert into T_Pos_VipDiscount (FTypeId, FAccNum, FAccDisc) values ('01', 100, 95);\n"
    "insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('01', 1001, 10, 1);\n"
    "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate) values ('01', 1000, 1);\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FConsumVipCount, FUseNum) values "
    "('K1', '01', '0', 3, 7), ('K2', '01', '0', 12, 0);\n";

// GoogleTest makes a new fixture object for each TEST_F, so every test here starts from the seeded
// rows and no change carries over.
class CardTypes : public ::testing::Test {
protected:
    // Declared before vip_, so it is built first and destroyed last: the object works on the shop
    // set up here.
    MemberTier tier_{ShopRole::StandAlone, kRows};
    std::shared_ptr<automation::Object> vip_ = vipMaintain("51");

    int64_t count(const std::string& sql) { return tier_.shopValue(sql).toInteger(); }
    // Shows a null as <null>, so that a failed comparison tells it from an empty text.
    std::string text(const std::string& sql) {
        auto v = tier_.shopValue(sql);
        return v.isNull() ? "<null>" : v.toText();
    }
    // Row counts of the type's five rule tables and its settings.
    std::vector<int64_t> rules(const std::string& code) {
        // Four tables hold the type under FTypeId, but T_Pos_VipParam under FCardType, hence the
        // separate query for the last count. The order is fixed, and the expected lists below
        // depend on it.
        std::vector<int64_t> counts;
        for (const char* table : {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount", "T_Pos_VipSet", "T_Pos_VipPointToAmt"})
            counts.push_back(count(std::string("select count(*) from ") + table + " where FTypeId = '" + code + "'"));
        counts.push_back(count("select count(*) from T_Pos_VipParam where FCardType = '" + code + "'"));
        return counts;
    }
    // A complete record of a type the seed does not have: its columns, three change flags at 1
    // with their lists, and the settings. Each call builds a new one, so a test may remove or
    // alter entries freely.
    static std::shared_ptr<lumo::Dictionary> newType() {
        return dict(
            {{"FTypeId", "11"},
             {"type_name", "金卡"},
             {"FLimiteCount", 0},
             {"FSaleWay", "0"},
             {"FPriceType", "1"},
             {"FAccFlag", "1"},
             {"FSavingFlag", "1"},
             {"fuserid", 16394},
             {"FVipAccType", "0"},
             {"ExtendProperties", Variant(dict({{"x", 1}}))},
             {"DiscTypeChg", 1},
             {"_Discount", Variant(vec({dict({{"item_cls", 1001}, {"discount", 85}, {"FNumber", "01"}}),
                                        dict({{"item_cls", 1002}, {"discount", 95}, {"memo", "日用"}})}))},
             {"PointWayChg", 1},
             {"_Point", Variant(vec({dict({{"item_cls", 1001}, {"FVipAmt", 10}, {"FVipNum", 2}})}))},
             {"StoreValChg", 1},
             {"_StoringVal", Variant(vec({dict({{"FAccNum", 500}, {"FZhRate", 2}, {"memo", "x"}})}))},
             {"_Setting", Variant(dict({{"PointWay", "1"}, {"PointTranValWay", "0"}, {"MonthlyIncPoint", "5"}}))}});
    }
};

TEST_F(CardTypes, ACreatedTypeCarriesEveryRuleSetAndItsSettings) {
    auto record = newType();
    EXPECT_TRUE(vip_->call("Create", record).toBool());
    // Joins six columns into one text: the name 金卡, then FSaleWay 0, FPriceType 1, FAccFlag 1,
    // FSavingFlag 1 and FVipAccType 0.
    EXPECT_EQ(text("select type_name + FSaleWay + FPriceType + FAccFlag + FSavingFlag + FVipAccType from T_Pos_VipType "
                   "where FTypeId = '11'"),
              "金卡01110");
    // Two rows from _Discount, none in the table by points since FSaleWay is 0, one each from
    // _Point and _StoringVal, and three settings.
    EXPECT_EQ(rules("11"), (std::vector<int64_t>{2, 0, 1, 1, 3}));
    EXPECT_EQ(
        count("select count(*) from T_Pos_VipTypeDisc where FTypeId = '11' and item_cls = 1001 and discount = 85"), 1);
    EXPECT_EQ(count("select count(*) from T_Pos_VipPointToAmt where FTypeId = '11' and FZhRate = 2"), 1);
    EXPECT_EQ(text("select FValue from T_Pos_VipParam where FCardType = '11' and FKey = 'MonthlyIncPoint'"), "5");
    EXPECT_TRUE(record->lookup("ExtendProperties")) << "the caller's record keeps what was left out of the write";
    EXPECT_EQ(
        count("select count(*) from t_HostLog where FFunctionID = 'MCM0002' and FDescription = '新增会员卡类别:11'"),
        1);

    // Read back: the row, its rule sets, and for way 0 every category (100 where the type has none).
    auto detail = std::dynamic_pointer_cast<lumo::Dictionary>(vip_->call("GetDetail", "11").toObject());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->item("FName").toString(), "金卡");
    EXPECT_EQ(detail->item("FSaleWay_name").toString(), "固定折扣");
    auto discount = std::dynamic_pointer_cast<lumo::Vector>(detail->item("_Discount").toObject());
    // Two entries: neither the deleted category 1003 nor the detail item 1004 of the seed shows
    // up.
    ASSERT_EQ(discount->count(), 2);
    // Positions count from 1, so this is category 1002, with its seeded name and the discount 95
    // from newType.
    auto second = std::dynamic_pointer_cast<lumo::Dictionary>(discount->item(2).toObject());
    EXPECT_EQ(second->item("FName").toString(), "日用");
    EXPECT_EQ(second->item("discount").toDouble(), 95);
    auto settings = std::dynamic_pointer_cast<lumo::Dictionary>(detail->item("_Setting").toObject());
    EXPECT_EQ(settings->item("PointTranValWay").toString(), "0");
    // Type 11 has FLimiteCount 0, so the filter excludes the row although the key matches.
    EXPECT_TRUE(vip_->call("GetDetail", "11", "FLimiteCount > 0").isNothing()) << "the filter narrows the detail";
}

TEST_F(CardTypes, CreatingWithoutChangeFlagsWritesOnlyTheRowAndItsSettings) {
    auto record = newType();
    for (const char* flag : {"DiscTypeChg", "PointWayChg", "StoreValChg"}) record->remove(flag);
    EXPECT_TRUE(vip_->call("Create", record).toBool());
    // The lists are still in the record, but without their flags none is written. The settings
    // have no flag, so their three entries are stored all the same.
    EXPECT_EQ(rules("11"), (std::vector<int64_t>{0, 0, 0, 0, 3}));
}

// Updates type 01 once per case and compares the row counts, in the same order as
// CardTypes::rules. It is a plain TEST because each case needs a shop of its own and not one for
// the whole test.
TEST(CardTypeUpdates, RewriteDeleteOrKeepEachRuleSet) {
    struct Case {
        const char* what;
        // Laid over the base record with setItem, so a case can add an entry or replace one such
        // as FSaleWay.
        std::vector<std::pair<const char*, Variant>> changes;
        std::vector<int64_t> rules;
    };
    // A flag of 1 writes the rule set anew, 2 deletes it, and no flag leaves it alone. In the last
    // case two steps replace the one seeded ladder row, and PointTranValWay joins the seeded
    // PointWay, which gives the counts 2 and 2.
    const std::vector<Case> cases = {
        {"nothing changed", {}, {1, 1, 1, 1, 1}},
        {"discounts deleted", {{"DiscTypeChg", 2}}, {0, 0, 1, 1, 1}},
        {"discounts by points replace both tables",
         {{"DiscTypeChg", 1},
          {"FSaleWay", "1"},
          {"_Discount", Variant(vec({dict({{"FAccNum", 10}, {"FAccDisc", 90}})}))}},
         {0, 1, 1, 1, 1}},
        {"points by the item's own value keep no category rules",
         {{"PointWayChg", 1},
          {"_Point", Variant(vec({dict({{"item_cls", 1002}, {"FVipAmt", 1}, {"FVipNum", 1}})}))},
          {"_Setting", Variant(dict({{"PointWay", "2"}}))}},
         {1, 1, 0, 1, 1}},
        {"a ladder by amount",
         {{"StoreValChg", 1},
          {"_StoringVal",
           Variant(vec({dict({{"FAccNum", 100}, {"saving_amt", 5}}), dict({{"FAccNum", 200}, {"saving_amt", 12}})}))},
          {"_Setting", Variant(dict({{"PointWay", "1"}, {"PointTranValWay", "1"}}))}},
         {1, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        MemberTier tier(ShopRole::StandAlone, kRows);
        auto vip = vipMaintain("51");
        // Old and new code are equal, so the cards that use type 01 do not stop these updates.
        auto record = dict(
            {{"FTypeId", "01"}, {"FTypeId_old", "01"}, {"type_name", "老卡"}, {"FLimiteCount", 10}, {"FSaleWay", "0"}});
        for (const auto& [key, value] : c.changes) record->setItem(key, value);
        EXPECT_TRUE(vip->call("Update", record).toBool()) << c.what;
        std::vector<int64_t> counts;
        for (const char* table : {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount", "T_Pos_VipSet", "T_Pos_VipPointToAmt"})
            counts.push_back(
                tier.shopValue(std::string("select count(*) from ") + table + " where FTypeId = '01'").toInteger());
        counts.push_back(tier.shopValue("select count(*) from T_Pos_VipParam where FCardType = '01'").toInteger());
        EXPECT_EQ(counts, c.rules) << c.what;
    }
    // Checked apart from the table above because the stored values matter here, not only the
    // number of rows.
    MemberTier tier(ShopRole::StandAlone, kRows);
    auto vip = vipMaintain("51");
    EXPECT_TRUE(vip->call("Update", dict({{"FTypeId", "01"},
                                          {"FTypeId_old", "01"},
                                          {"StoreValChg", 1},
                                          {"_StoringVal", Variant(vec({dict({{"FAccNum", 1}, {"saving_amt", 5}})}))},
                                          {"_Setting", Variant(dict({{"PointTranValWay", "1"}}))}}))
                    .toBool());
    EXPECT_EQ(tier.shopValue("select saving_amt from T_Pos_VipPointToAmt where FTypeId = '01'").toReal(), 5);
    EXPECT_EQ(tier.shopValue("select FValue from T_Pos_VipParam where FCardType = '01' and FKey = 'PointTranValWay'")
                  .toText(),
              "1")
        << "a key the type had no row for is added";
}

// The remaining uses are the limit less the uses consumed: with limit 10, K1 gets 10 - 3 = 7 and
// K2 gets 10 - 12 = -2. K2 is seeded with 0, so its -2 proves that the update wrote it.
TEST_F(CardTypes, AnUpdateSetsEveryCardsRemainingUses) {
    EXPECT_TRUE(vip_->call("Update", dict({{"FTypeId", "01"}, {"FTypeId_old", "01"}, {"FLimiteCount", 10}})).toBool());
    EXPECT_EQ(count("select FUseNum from T_Pos_VipRecord where FCardId = 'K1'"), 7);
    EXPECT_EQ(count("select FUseNum from T_Pos_VipRecord where FCardId = 'K2'"), -2) << "beyond the limit";
    // K1 goes from 7 to 0 here and K2 from -2 to 0, so both cards count.
    EXPECT_TRUE(vip_->call("Update", dict({{"FTypeId", "01"}, {"FTypeId_old", "01"}, {"FLimiteCount", 0}})).toBool());
    EXPECT_EQ(count("select count(*) from T_Pos_VipRecord where FUseNum = 0"), 2) << "no limit: unlimited uses";
}

TEST_F(CardTypes, ACodeChangeIsRefusedWhileAnythingNamesTheTypeAndTakesTheRulesAlongOtherwise) {
    // The same change of code, 01 to 21, is tried while the type is in use and again once it is
    // free.
    auto rename = [&] {
        return vip_->call("Update", dict({{"FTypeId", "21"}, {"FTypeId_old", "01"}, {"type_name", "新卡"}}));
    };
    // Cards, then a pending edit, then a gift offer: each keeps the code.
    const char* const users[] = {
        "",
        "delete from T_Pos_VipRecord; insert into T_Pos_VipRecordEdit (FCardId, FCardType) values ('K3', '01')",
        "delete from T_Pos_VipRecordEdit; insert into T_Pos_VipGift (FItemID, FCardType, FBranchID) values (1, '01', "
        "0)",
    };
    // Each step removes the previous user before adding the next, so a single table names the type
    // at a time. The empty first step relies on the seeded cards K1 and K2.
    for (const char* user : users) {
        if (*user) tier_.shop().shop().seed(user);
        try {
            rename();
            ADD_FAILURE() << "renamed although in use: " << user;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description(), "当前卡类别已有业务发生或已被使用，编码不能修改！");
        }
        // The refusal comes after the row was rewritten inside the transaction, so the old name
        // shows that the write was taken back.
        EXPECT_EQ(text("select type_name from T_Pos_VipType where FTypeId = '01'"), "老卡") << user;
        EXPECT_EQ(rules("01"), (std::vector<int64_t>{1, 1, 1, 1, 1})) << user;
    }
    // Removes the last row that names the type, after which the same call goes through.
    tier_.shop().shop().run("delete from T_Pos_VipGift");
    EXPECT_TRUE(rename().toBool());
    EXPECT_EQ(count("select count(*) from T_Pos_VipType where FTypeId = '01'"), 0);
    // No change flag is set, yet the five rule rows follow the type to its new code, and none
    // stays behind under 01.
    EXPECT_EQ(rules("21"), (std::vector<int64_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(rules("01"), (std::vector<int64_t>{0, 0, 0, 0, 0}));
    // The log names the type by its old code.
    EXPECT_EQ(count("select count(*) from t_HostLog where FDescription = '修改会员卡类别:01'"), 1);
}

// A save carries the type as the window read it, and is written only over
// that: compared with the type stored under the code it was read by, also
// when the save gives it a new code.
TEST_F(CardTypes, ASaveIsWrittenOnlyOverTheTypeAsReadUnderTheCodeItWasReadBy) {
    // Uses type 11 because no card names it; the cards of type 01 would block a new code for
    // another reason.
    ASSERT_TRUE(vip_->call("Create", newType()).toBool());
    // Reads the type at once and returns a function that saves it later, so that a test can change
    // the row in between. The inner lambda captures by copy, since it outlives this call and its
    // parameters.
    auto save = [&](const char* from, const char* to, const char* name) {
        auto asRead = vip_->call("GetDetail", from);
        return [=, this] {
            auto record = dict({{"FTypeId", to}, {"FTypeId_old", from}, {"type_name", name}});
            // This entry is what makes update compare the stored record with the one read.
            record->setItem(host::RecordAsReadKey, asRead);
            return vip_->call("Update", record);
        };
    };
    // True only for the changed-record error. A save that goes through gives false, and an error
    // with another text also fails the check inside.
    auto refused = [&](const std::function<Variant()>& saving) {
        try {
            saving();
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description(), host::RecordChangedText);
            return e.number() == host::RecordChangedError;
        }
        return false;
    };

    // Another clerk renames the type after it was read, under the same code or a new one.
    auto stale = save("11", "11", "白金卡");
    auto staleRecoded = save("11", "12", "白金卡");
    // Changes the row behind both prepared saves, whose copies still hold the name 金卡.
    tier_.shop().shop().run("update T_Pos_VipType set type_name = '别人的卡' where FTypeId = '11'");
    EXPECT_TRUE(refused(stale));
    EXPECT_TRUE(refused(staleRecoded));
    EXPECT_EQ(text("select type_name from T_Pos_VipType where FTypeId = '11'"), "别人的卡");
    EXPECT_EQ(count("select count(*) from T_Pos_VipType where FTypeId = '12'"), 0);

    // Read again, it is saved under its new code.
    EXPECT_TRUE(save("11", "12", "白金卡")().toBool());
    EXPECT_EQ(text("select type_name from T_Pos_VipType where FTypeId = '12'"), "白金卡");
    // The row was given the new code, not copied to it.
    EXPECT_EQ(count("select count(*) from T_Pos_VipType where FTypeId = '11'"), 0);
}

TEST_F(CardTypes, AnUpdateOfATypeThatIsNotThereIsRefused) {
    // The new code 01 exists but the old code 09 does not. Were the update to go on, flag 2 would
    // delete the discounts of 01 and the limit 99 would change its cards.
    auto record = dict({{"FTypeId", "01"}, {"FTypeId_old", "09"}, {"DiscTypeChg", 2}, {"FLimiteCount", 99}});
    EXPECT_THROW(vip_->call("Update", record), automation::AutomationError);
    EXPECT_EQ(rules("01"), (std::vector<int64_t>{1, 1, 1, 1, 1})) << "another type's rules stay";
    // Still the seeded 7; a limit of 99 would have made it 99 - 3 = 96.
    EXPECT_EQ(count("select FUseNum from T_Pos_VipRecord where FCardId = 'K1'"), 7);
    // The old key is required even when the record names an existing type.
    record->remove("FTypeId_old");
    EXPECT_THROW(vip_->call("Update", record), automation::AutomationError) << "no old key at all";
}

TEST_F(CardTypes, AFollowUpWriteThatFailsLeavesNothing) {
    auto record = newType();
    // Alters the settings inside the record through the shared object. The row itself is valid, so
    // the failure comes from the follow-up write of this value.
    std::dynamic_pointer_cast<lumo::Dictionary>(record->item("_Setting").toObject())->setItem("PointTranValWay", "7");
    EXPECT_THROW(vip_->call("Create", record), automation::AutomationError);
    EXPECT_EQ(count("select count(*) from T_Pos_VipType where FTypeId = '11'"), 0);
    EXPECT_EQ(rules("11"), (std::vector<int64_t>{0, 0, 0, 0, 0}));
    // The log entry belongs to the same transaction, so a failed create leaves none.
    EXPECT_EQ(count("select count(*) from t_HostLog"), 0);

    // Without this table the points step of the update fails. The new name and the deleted
    // discounts belong to the same update, so both must be back at their seeded state.
    tier_.shop().shop().run("drop table T_Pos_VipSet");
    EXPECT_THROW(vip_->call("Update", dict({{"FTypeId", "01"},
                                            {"FTypeId_old", "01"},
                                            {"type_name", "改名"},
                                            {"DiscTypeChg", 2},
                                            {"PointWayChg", 2}})),
                 automation::AutomationError);
    EXPECT_EQ(text("select type_name from T_Pos_VipType where FTypeId = '01'"), "老卡");
    EXPECT_EQ(count("select count(*) from T_Pos_VipTypeDisc where FTypeId = '01'"), 1);
}

TEST_F(CardTypes, DeleteRemovesTheTypeWithItsRulesUnlessItIsInUse) {
    // A failed single delete opens a dialog, which this script answers.
    ui::Session session("answer OK");
    // Refused because cards K1 and K2 are of this type.
    EXPECT_FALSE(vip_->call("Delete", "01").toBool());
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_NE(session.dialogs()[0].request.text.find("当前会员卡类别已有业务发生或已被使用，不能删除！"),
              std::string::npos)
        << session.dialogs()[0].request.text;
    EXPECT_FALSE(vip_->call("Delete", "01", true).toBool());
    EXPECT_EQ(session.dialogs().size(), 1u) << "a batch delete skips it silently";
    // The refused deletes took the type's row out and put it back; its rules must be complete too.
    EXPECT_EQ(rules("01"), (std::vector<int64_t>{1, 1, 1, 1, 1}));

    // With the cards gone nothing names the type any more.
    tier_.shop().shop().run("delete from T_Pos_VipRecord");
    EXPECT_TRUE(vip_->call("Delete", "01").toBool());
    // 01 was the only type seeded, so the table is empty afterwards.
    EXPECT_EQ(count("select count(*) from T_Pos_VipType"), 0);
    EXPECT_EQ(rules("01"), (std::vector<int64_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(count("select count(*) from t_HostLog where FDescription = '删除会员卡类别:01'"), 1);
}

TEST_F(CardTypes, DisablingChangesOnlyTheFlagAndTakesOnlyQuotedKeys) {
    EXPECT_TRUE(vip_->call("SetItemDeleted", "'01'", 1).toBool());
    EXPECT_EQ(count("select FDeleted from T_Pos_VipType where FTypeId = '01'"), 1);
    // The log holds the key list as it was passed, quotes included, and each quote is doubled
    // inside this SQL literal.
    EXPECT_EQ(count("select count(*) from t_HostLog where FDescription = '禁用会员卡类别:''01'''"), 1);
    // The second key reads as x'y and matches no type; the call still succeeds and restores 01.
    EXPECT_TRUE(vip_->call("SetItemDeleted", "'01', 'x''y'", 0).toBool());
    EXPECT_EQ(count("select FDeleted from T_Pos_VipType where FTypeId = '01'"), 0);
    // In turn: no opening quote, a bracket and then a semicolon where a comma belongs, empty text,
    // and nothing after the comma. Each makes the parser return nothing, so no statement is run.
    for (const char* bad : {"01", "'01') or (1=1", "'01'; delete from T_Pos_VipType --", "", "'01',"})
        EXPECT_THROW(vip_->call("SetItemDeleted", bad, 1), automation::AutomationError) << bad;
    // Type 01 is still there and enabled, so none of the refused calls disabled or deleted it.
    EXPECT_EQ(count("select count(*) from T_Pos_VipType where FDeleted = 0"), 1);
}

TEST_F(CardTypes, ListsChecksAndLookups) {
    // True as the third argument asks for a Vector in place of the recordset.
    auto list = std::dynamic_pointer_cast<lumo::Vector>(vip_->call("GetList", "", "FNumber", true).toObject());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Dictionary>(list->item(1).toObject())->item("FItemID").toString(), "01");
    // A list without rows is still a Vector, with count 0, and not Nothing.
    auto empty = std::dynamic_pointer_cast<lumo::Vector>(vip_->call("GetList", "1 = 0", "", true).toObject());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_THROW(vip_->call("GetList", "no_such_column = 1"), automation::AutomationError);
    EXPECT_NE(vip_->call("GetListSql", "FLimiteCount > 0", "FNumber")
                  .toString()
                  .find(" Where (FLimiteCount > 0) Order By FNumber"),
              std::string::npos);

    auto found = vip_->call("ExistCheck", "type_name", "老卡").toObject();
    EXPECT_TRUE(found->get("ReturnOK").toBool());
    EXPECT_EQ(found->get("ReturnValue").toLong(), 1);
    // The value is quoted as a whole and compared as a name, which no type has.
    auto missing = vip_->call("ExistCheck", "type_name", "x' or '1'='1").toObject();
    EXPECT_FALSE(missing->get("ReturnOK").toBool());
    EXPECT_TRUE(missing->get("ReturnObject").isNothing());
    // The blanks and the equals sign make this no plain column name, so it raises instead of
    // answering not found.
    EXPECT_THROW(vip_->call("ExistCheck", "1=1 or type_name", "x"), automation::AutomationError);

    // 51 is the object type of card types. Cards K1 and K2 name 01, and nothing names 77.
    EXPECT_TRUE(vip_->call("IsObjectInUsed", 51, "01").toBool());
    EXPECT_FALSE(vip_->call("IsObjectInUsed", 51, "77").toBool());
    EXPECT_FALSE(vipMaintain("51", "ZarMMCBaseData.VIPMaintain")->call("GetDetail", "01").isNothing())
        << "the lookup lists' name for the class";
    EXPECT_FALSE(vip_->call("InstanceClassByNumber").isNothing());
    // The plug-in is chosen anew on each call, so a number changed on a live object takes effect
    // at once.
    vip_->let("BaseNumber", "52");
    EXPECT_TRUE(vip_->call("InstanceClassByNumber").isNothing());
}

TEST(CardTypeRights, RefusedModifyAndDeleteRightsWriteNothing) {
    // Adds a user 20001 to the seed and passes that number as the last argument, so that the calls
    // run for a user who lacks the rights to modify and delete.
    MemberTier clerk(
        ShopRole::StandAlone,
        std::string(kRows) + "insert into t_User (FUserID, FName, FType, FGroupID) values (20001, 'c', 0, 0);", {},
        20001);
    auto vip = vipMaintain("51");
    ui::Session session;
    // Scripted again before each call: one answer for the one dialog that a refusal opens.
    session.script("answer OK");
    EXPECT_FALSE(
        vip->call("Update", dict({{"FTypeId", "01"}, {"FTypeId_old", "01"}, {"type_name", "改"}, {"DiscTypeChg", 2}}))
            .toBool());
    session.script("answer OK");
    EXPECT_FALSE(vip->call("SetItemDeleted", "'01'", 1).toBool()) << "disabling modifies";
    // Without cards the type could be deleted, so the missing right is all that stops the delete
    // below.
    clerk.shop().shop().run("delete from T_Pos_VipRecord");
    session.script("answer OK");
    EXPECT_FALSE(vip->call("Delete", "01").toBool());
    // One dialog for each of the three calls: on a refused right remove returns False without
    // raising, so it adds no error dialog of its own.
    EXPECT_EQ(session.dialogs().size(), 3u) << "the security service's refusals only";
    EXPECT_EQ(clerk.shopValue("select type_name from T_Pos_VipType where FTypeId = '01'").toText(), "老卡");
    EXPECT_EQ(clerk.shopValue("select FDeleted from T_Pos_VipType where FTypeId = '01'").toInteger(), 0);
    // Had the update gone through, its DiscTypeChg of 2 would have removed this row.
    EXPECT_EQ(clerk.shopValue("select count(*) from T_Pos_VipTypeDisc").toInteger(), 1);
}

}  // namespace
