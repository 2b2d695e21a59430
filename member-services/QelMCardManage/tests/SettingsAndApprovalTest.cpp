/*
 * Exercises the member-card settings and approval services against seeded shop tables. Each test
 * builds its own MemberTier with seed SQL, creates the service under its registered name, calls it
 * and then reads the tables back through shopValue, so a save is judged by what it stored and not
 * only by its return value. Several calls are repeated late-bound through call(), where objects
 * come back inside a Variant. The steps within a test build on one another: later expectations
 * rely on the values and log rows that earlier saves left.
 */
#include <gtest/gtest.h>

#include <string>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/CheckMaintain.h"
#include "QelMCardManage/ConfigMaintain.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace {

using automation::Variant;
using QelMCardManage::CheckMaintain;
using QelMCardManage::ConfigMaintain;
using testsupport::ShopRole;

// Positions count from 1. The list must hold a Vector, as the inner cast is dereferenced at once;
// an entry that is not a Dictionary gives nullptr.
std::shared_ptr<lumo::Dictionary> row(const automation::ObjectPtr& list, int i) {
    return std::dynamic_pointer_cast<lumo::Dictionary>(
        std::dynamic_pointer_cast<lumo::Vector>(list)->item(i).toObject());
}

TEST(ConfigMaintain, ReadsACategoryAsADictionary) {
    // The IC row must stay out of the VIP result, which shows that the category filters. The
    // doubled quote in the seed stores the key Birthday's.
    MemberTier tier(ShopRole::StandAlone,
                    "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'PointRate', '2'), "
                    "('VIP', 'Birthday''s', 'x'), ('IC', 'Other', '1');");
    auto config = tier.created<ConfigMaintain>("QelMCardManage.ConfigMaintain");
    auto settings = config->getConfigInfo("VIP");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->item("PointRate").toString(), "2");
    EXPECT_EQ(settings->item("Birthday's").toString(), "x");
    EXPECT_FALSE(settings->lookup("Other"));
    auto none = config->getConfigInfo("NOSUCH");
    ASSERT_TRUE(none) << "a category without rows is an empty dictionary";
    EXPECT_EQ(none->count(), 0);
    // Pasted unescaped between quotes, this text would read 'VIP' or '1'='1' and match all three
    // seeded rows. A count of 0 shows it was compared whole.
    EXPECT_EQ(config->getConfigInfo("VIP' or '1'='1")->count(), 0) << "the category is a value, not SQL";
    Variant late = config->call("GetConfigInfo", "VIP");
    EXPECT_TRUE(std::dynamic_pointer_cast<lumo::Dictionary>(late.toObject())->lookup("PointRate"));
}

TEST(ConfigMaintain, SavesTheBatchWithItsLogLineOrNothing) {
    MemberTier tier(ShopRole::StandAlone,
                    "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'A', '1');");
    auto config = tier.created<ConfigMaintain>("QelMCardManage.ConfigMaintain");
    // One string carries both statements, separated by CRLF: A goes from 1 to 2, and B is new.
    Variant batch(
        std::string("update t_SystemProfile set FValue = '2' where FCategory = 'VIP' and FKey = 'A'\r\n"
                    "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'B', '3')"));
    EXPECT_TRUE(config->saveConfigInfo(batch));
    EXPECT_EQ(tier.shopValue("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'A'").toText(),
              "2");
    // Two statements ran, yet one log row is expected: the log counts saves, not statements.
    EXPECT_EQ(tier.shopValue("select count(*) from t_HostLog where FFunctionID = 'MCM0003' and FDescription = "
                             "'修改会员设置'")
                  .toInteger(),
              1);

    // A failure reaches the desk with its cause, nothing of the batch kept: a
    // table that is not there, a value longer than its column.
    for (const std::string& failingSql : {std::string("insert into t_NoSuchTable (x) values (1)"),
                                          "update t_SystemProfile set FValue = '" + std::string(256, 'x') +
                                              "' where FCategory = 'VIP' and FKey = 'A'"}) {
        // The valid update comes first on purpose. It would set A to 9 before the second statement
        // fails, so finding 2 afterwards proves that it was undone.
        Variant failing("update t_SystemProfile set FValue = '9' where FCategory = 'VIP' and FKey = 'A'\r\n" +
                        failingSql);
        EXPECT_THROW(config->saveConfigInfo(failing), automation::AutomationError) << failingSql;
        EXPECT_THROW(config->call("SaveConfigInfo", failing), automation::AutomationError) << "late-bound alike";
    }
    EXPECT_EQ(tier.shopValue("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'A'").toText(),
              "2");
    // Four failed saves, two statements each tried early-bound and late-bound, added no log row to
    // the one from the good save.
    EXPECT_EQ(tier.shopValue("select count(*) from t_HostLog where FFunctionID = 'MCM0003'").toInteger(), 1);

    // Given the settings as read, a save over another clerk's change of one of them is refused.
    auto asRead = lumo::Dictionary::create();
    // The table holds 2 since the first save, so 1 stands for a value read before that change.
    asRead->setItem("A", "1");
    Variant stale(std::string("update t_SystemProfile set FValue = '3' where FCategory = 'VIP' and FKey = 'A'"));
    // EXPECT_THROW would check only the exception's type; catching it here lets the error number
    // be compared too.
    try {
        config->saveConfigInfo(stale, Variant(asRead));
        ADD_FAILURE() << "a save over another clerk's change stood";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), host::RecordChangedError);
    }
    // With the value as read now equal to the stored 2, the very statement refused above goes
    // through.
    asRead->setItem("A", "2");
    EXPECT_TRUE(config->saveConfigInfo(stale, Variant(asRead)));
    EXPECT_EQ(tier.shopValue("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'A'").toText(),
              "3");
}

// Three pending edits (unlimited uses, 5 uses, a card without a record yet) and one approved.
const char* const kEdits =
    "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '普通卡');\n"
    "insert into t_Emp (FItemID, FNumber, FName) values (7, 'E7', '王业务');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('E1', '01', '甲', '0'), "
    "('E2', '01', '乙', '2');\n"
    "insert into T_Pos_VipRecordEdit (FApproveFlag, FCardId, FCardType, FVipName, FCardStatus, forderid, FUseNum) "
    "values ('0', 'E1', '01', '甲2', '0', 7, 0), ('0', 'E2', '01', '乙2', '2', 0, 5), "
    "('0', 'E''3', '01', '丙', '9', 0, 0), ('1', 'E4', '01', '丁', '0', 0, 0);\n";

TEST(CheckMaintain, ListsThePendingEditsWithTheirNames) {
    MemberTier tier(ShopRole::StandAlone, kEdits);
    auto check = tier.created<CheckMaintain>("QelMCardManage.CheckMaintain");
    // The seed sets no FEditID, and the checks below expect this order to follow the insertion:
    // E1, E2, E'3. The approved E4 must not appear.
    auto list = check->getList({}, "c.FEditID");
    ASSERT_TRUE(list);
    ASSERT_EQ(std::dynamic_pointer_cast<lumo::Vector>(list)->count(), 3);
    auto first = row(list, 1);
    EXPECT_EQ(first->item("FCardId").toString(), "E1");
    EXPECT_EQ(first->item("limit_use").toString(), "无限次") << "unlimited uses read as a label";
    // The salesman's name comes from t_Emp: forderid 7 on the edit matches FItemID 7.
    EXPECT_EQ(first->item("salesman").toString(), "王业务");
    EXPECT_EQ(first->item("type_name").toString(), "普通卡");
    EXPECT_EQ(first->item("status_name").toString(), "正常");
    EXPECT_EQ(row(list, 2)->item("limit_use").toString(), "5");
    EXPECT_EQ(row(list, 2)->item("status_name").toString(), "挂失");
    EXPECT_EQ(row(list, 3)->item("status_name").toString(), "未使用");

    // The filter is an SQL fragment that brings its own leading "and" and uses the query's alias
    // c.
    auto narrowed = check->getList(" and c.FCardId = 'E2'");
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Vector>(narrowed)->count(), 1);
    // With the third argument false the result is a Recordset instead of a Vector, already
    // standing on its first row.
    auto recordset = std::dynamic_pointer_cast<ado::Recordset>(check->getList({}, "FCardId desc", false));
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->value("FCardId").toString(), "E2");
    // Unlike getConfigInfo, which answers an empty dictionary, an empty list here is a null
    // pointer, in both result forms.
    EXPECT_FALSE(check->getList(" and 1 = 0")) << "no pending edit: nothing";
    EXPECT_FALSE(check->getList(" and 1 = 0", {}, false));
    Variant late = check->call("GetList");
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Vector>(late.toObject())->count(), 3);

    auto current = check->getRalCurMCInfo();
    ASSERT_EQ(std::dynamic_pointer_cast<lumo::Vector>(current)->count(), 3);
    // Counted over all rows instead of checked at one position, because this call takes no order.
    // E'3 is the card that has an edit but no row in T_Pos_VipRecord.
    int withoutRecord = 0;
    for (int i = 1; i <= 3; ++i)
        if (row(current, i)->item("FVipName").isNull()) ++withoutRecord;
    EXPECT_EQ(withoutRecord, 1) << "the card without a record has Null columns";
}

TEST(CheckMaintain, ApprovesTheListedCardsWithOneLogLine) {
    MemberTier tier(ShopRole::StandAlone, kEdits);
    auto check = tier.created<CheckMaintain>("QelMCardManage.CheckMaintain");
    auto chosen = lumo::Vector::create();
    // E'3 is given with a plain quote, so the approval finds its row only if the quote is escaped
    // or bound on the way into SQL.
    for (const char* card : {"E1", "E2", "E'3"}) {
        auto record = lumo::Dictionary::create();
        record->setItem("FCardId", card);
        chosen->add(Variant(record));
    }
    Variant list(chosen);
    EXPECT_TRUE(check->call("UpdateMCApproveInfo", automation::byRef(list)).toBool());
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipRecordEdit where FApproveFlag = '0'").toInteger(), 0);
    EXPECT_EQ(tier.shopValue("select count(*) from t_HostLog where FFunctionID = 'MCM0001'").toInteger(), 1);
    // Three cards were approved, but the single log row names just the last one in the list. The
    // query needs no condition while that is the only row in the table.
    EXPECT_EQ(tier.shopValue("select FDescription from t_HostLog").toText(), "审核会员卡:E'3");

    // An empty list and a null one both answer false, and the log count below stays at 1, so
    // neither writes a log row.
    Variant empty(lumo::Vector::create());
    EXPECT_FALSE(check->updateMCApproveInfo(empty));
    Variant nothing(nullptr);
    EXPECT_FALSE(check->updateMCApproveInfo(nothing));
    EXPECT_EQ(tier.shopValue("select count(*) from t_HostLog").toInteger(), 1);
}

}  // namespace
