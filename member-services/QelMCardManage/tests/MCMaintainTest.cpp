/*
 * Calls MCMaintain, the member cards' tier object, against a seeded stand-alone shop and checks
 * its card tests, lists, SQL batches and queries. The fixture reaches the object in two ways,
 * through the factory and plainly, and some tests also go through late-bound call() or get(),
 * since callers on each route must see the same results and errors. Lists come back as a Vector of
 * Dictionary records or, on request, as an open Recordset. What a batch wrote, or left unwritten,
 * is read straight from the shop's tables and not through the tier.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MCMaintain.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/ClsGlobal.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqldb/Text.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Each test gets a fresh fixture and so a new MemberTier, which lets one test change balances
// without upsetting the rows another expects.
class MCMaintainTest : public ::testing::Test {
protected:
    MemberTier tier_{ShopRole::StandAlone, memberRows()};

    // Gives a null pointer when the list is not a Vector, for instance when the tier answered with
    // a Recordset.
    static std::shared_ptr<lumo::Vector> rows(const automation::ObjectPtr& list) {
        return std::dynamic_pointer_cast<lumo::Vector>(list);
    }
    // Rows count from 1, as the Vector's items do. The list must be a Vector holding that row,
    // since nothing is checked here.
    static std::shared_ptr<lumo::Dictionary> row(const automation::ObjectPtr& list, int i) {
        return std::dynamic_pointer_cast<lumo::Dictionary>(rows(list)->item(i).toObject());
    }
    // Keeps the record's own order, which the lookup test compares with the expected columns
    // position by position.
    static std::vector<std::string> keys(const lumo::Dictionary& record) {
        std::vector<std::string> names;
        for (const auto& entry : record.entries()) names.push_back(entry.key);
        return names;
    }
};

// The card operations' balance texts: what cannot be read raises, it never
// becomes a balance of 0.
TEST(MCMaintainAmounts, AnUnreadableAmountOrBalanceRaises) {
    // Deriving from MCMaintain and naming the two functions in using declarations lets the test
    // call them directly, without a card or a database.
    struct Tier : QelMCardManage::MCMaintain {
        using MCMaintain::decryptAmtText;
        using MCMaintain::encryptAmtText;
    };
    EXPECT_EQ(Tier::decryptAmtText(Tier::encryptAmtText("150.5")), "150.5");
    // The last character is a letter O and not a zero. Were it read leniently, a typing slip would
    // turn into a wrong balance.
    EXPECT_EQ(automation::errorNumberOf([] { Tier::encryptAmtText("15O"); }), automation::err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { Tier::decryptAmtText("zzz"); }), automation::err::InvalidCall);
}

TEST_F(MCMaintainTest, DeclaresRequiresTransactionBeforeAnyOtherCall) {
    // Read on an object that has had no other call, because the host needs the mode before it lets
    // a caller's work begin.
    auto plain = tier_.plainly();
    EXPECT_EQ(plain->get("TransMode").toLong(), 2);
    EXPECT_EQ(ZarGlobal::ClsGlobal::transModeOf(*tier_.throughFactory()), host::TransMode::RequiresTransaction);
}

TEST_F(MCMaintainTest, CardTestsCompareTheCardsAsTyped) {
    auto tier = tier_.throughFactory();
    EXPECT_TRUE(tier->checkCardExist("C001"));
    EXPECT_FALSE(tier->checkCardExist("C999"));
    // The second argument is a condition in SQL that must hold along with the card number: C001
    // has status 0, so asking for status 3 answers false although the card exists.
    EXPECT_TRUE(tier->checkCardExist("C001", "FCardStatus='0'"));
    EXPECT_FALSE(tier->checkCardExist("C001", "FCardStatus='3'"));
    EXPECT_TRUE(tier->checkCardExist("O'NEIL")) << "a quote in a card number is part of the number";
    EXPECT_FALSE(tier->checkCardExist("x' or '1'='1")) << "and cannot widen the query";

    EXPECT_TRUE(tier->checkPassword(Variant("C001"), "123"));
    EXPECT_FALSE(tier->checkPassword(Variant("C001"), ""));
    EXPECT_FALSE(tier->checkPassword(Variant("C001"), "' or ''='"));
    // C002's password is Null in the table, and Null counts here as the empty text; C001 has a
    // password, so the empty text fails for it above.
    EXPECT_TRUE(tier->checkPassword(Variant("C002"), "")) << "no password matches the empty text";
    EXPECT_TRUE(tier->checkPassword(Variant("C003"), ""));

    EXPECT_EQ(tier->getCardTypeName("C001"), "普通卡");
    // An ended validity and an unknown card both give an empty name, so the answer alone does not
    // tell a caller which it was.
    EXPECT_EQ(tier->getCardTypeName("C002"), "") << "its validity has ended";
    EXPECT_EQ(tier->getCardTypeName("C999"), "");

    EXPECT_TRUE(tier->checkCardTypeEqual("C001", "01"));
    EXPECT_FALSE(tier->checkCardTypeEqual("C001", "02"));
}

TEST_F(MCMaintainTest, GetListFiltersBeforeItOrders) {
    auto tier = tier_.throughFactory();
    // The condition and the order are handed over apart from the select and joined to it by the
    // tier. Only C002 and C003 are of type 02, and the descending order puts C003 first.
    auto list = tier->getList("select FCardId, FCardType from T_Pos_VipRecord", 0, "FCardType = '02'", "FCardId desc");
    ASSERT_EQ(rows(list)->count(), 2);
    EXPECT_EQ(row(list, 1)->item("FCardId").toString(), "C003");
    EXPECT_EQ(row(list, 2)->item("FCardId").toString(), "C002");

    // The last argument, false, asks for the open Recordset in place of the Vector.
    auto recordset = std::dynamic_pointer_cast<ado::Recordset>(
        tier->getList("select FCardId from T_Pos_VipRecord", 0, {}, "FCardId", false));
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->value("FCardId").toString(), "C001");

    // Late-bound with the optional arguments left out: a list vector.
    Variant late = tier->call("GetList", "select FCardId from T_Pos_VipRecord");
    // With no condition, all four seeded cards come back.
    EXPECT_EQ(rows(late.toObject())->count(), 4);
}

TEST_F(MCMaintainTest, LookupListsOfEveryType) {
    struct Case {  // constant data
        int type;
        std::initializer_list<const char*> columns;
    };
    static constexpr Case cases[] = {
        {1,
         {"FItemID", "FBeginDate", "FEndDate", "FBranchID", "FBranchNo", "FItemNum", "FVipNum", "FNumber", "FBarCode",
          "FName", "FStockName", "FBrcnshNo", "FUnit", "PPoint", "FIsAuxi", "FCardType", "type_name"}},
        {4, {"FItemID", "FNumber", "FBarCode", "FName", "FUnit"}},
        {5, {"FItemID", "FNumber", "FName", "FDeleted", "FProperty", "FParentID"}},
        {10, {"FItemID", "FName", "FNumber", "FDeleted"}},
        {34, {"FItemID", "FName", "FNumber", "FDeleted"}},
        {501, {"FTypeid", "type_name"}},
    };
    auto tier = tier_.throughFactory();
    for (const auto& c : cases) {
        auto list = tier->getTableInfo(Variant(c.type), "");
        // A lookup without rows gives no object, so the seed has to hold at least one row for each
        // type listed; the assertion stops the test before row() uses a null list.
        ASSERT_TRUE(list) << c.type;
        auto first = row(list, 1);
        auto names = keys(*first);
        // The sizes must match before the loop below, which indexes the expected columns by the
        // position of the actual names.
        ASSERT_EQ(names.size(), c.columns.size()) << c.type;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(sqldb::equalsIgnoreCase(names[i], c.columns.begin()[i])) << c.type << " " << names[i];
    }
    // Stock, unit and card type come with their names beside the numbers, so a screen can show the
    // record without further lookups.
    auto gift = row(tier->getTableInfo(Variant(1), ""), 1);
    EXPECT_DOUBLE_EQ(gift->item("PPoint").toDouble(), 250) << "points per piece";
    EXPECT_EQ(gift->item("FStockName").toString(), "旗舰店");
    EXPECT_EQ(gift->item("FUnit").toString(), "个");
    EXPECT_EQ(gift->item("type_name").toString(), "普通卡");

    auto cardTypes = tier->getTableInfo(Variant(501), "FTypeid = '02'");
    EXPECT_EQ(rows(cardTypes)->count(), 1);
    auto open = std::dynamic_pointer_cast<ado::Recordset>(tier->getTableInfo(Variant(501), "", false));
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->eof());
    // Both forms, list and Recordset, answer a null pointer when no row matches, so callers must
    // test the result before using it. An unknown type raises instead.
    EXPECT_FALSE(tier->getTableInfo(Variant(501), "1 = 0")) << "no row: no object";
    EXPECT_FALSE(tier->getTableInfo(Variant(501), "1 = 0", false));
    EXPECT_THROW(tier->getTableInfo(Variant(7), ""), automation::AutomationError) << "no inner query for type 7";
}

TEST_F(MCMaintainTest, ExecuteSqlRunsTheBatchAsOneUnit) {
    // The card's balance is stored as encrypted text, while the journal keeps plain numbers: 50
    // before, 100 added, 150 after. The batch therefore carries the new balance in both forms.
    const std::string topUp = MemberCardCodec::EncryptAmount("150");
    const std::string batch =
        "update T_Pos_VipRecord set FResidualAmt='" + topUp +
        "' where FCardId='C001'\r\n"
        "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FComFlag)\r\n"
        "select 'C001', 100, 50, 150, '', '1'";
    tier_.throughFactory()->executeSQL(tier_.loginProperties(), batch);
    EXPECT_EQ(tier_.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(), topUp);
    EXPECT_EQ(tier_.shopValue("select count(*) from T_Pos_AddMoneyList where FCardId = 'C001'").toInteger(), 1);
}

TEST_F(MCMaintainTest, AFailingStatementLeavesNoneOfTheBatch) {
    // The stored text is kept as it stands, so the comparison after the failure needs no
    // decrypting.
    const std::string before =
        tier_.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText();
    // The first two statements can succeed on their own and only the last names a missing table,
    // so there is earlier work that has to be undone.
    const std::string batch =
        "update T_Pos_VipRecord set FResidualAmt='1' where FCardId='C001'\r\n"
        "insert T_Pos_AddMoneyList(FCardId, FPlusAmt) select 'C001', 100\r\n"
        "insert T_Pos_NoSuchTable(FCardId) select 'C001'";
    // The batch must be all or nothing both for an object made by the factory and for a plain one.
    // Both passes run on the same shop, so anything left by the first would also show in the
    // second.
    for (auto tier : {tier_.throughFactory(), tier_.plainly()}) {
        try {
            tier->executeSQL(tier_.loginProperties(), batch);
            FAIL() << "the batch must fail";
        } catch (const automation::AutomationError& e) {
            // The source names the method the caller used, while the description still carries the
            // server's own text with the name of the missing table.
            EXPECT_EQ(e.source(), "ZarMCardManage.MCMaintain.ExecuteSQL");
            EXPECT_NE(e.number(), 0);
            EXPECT_NE(e.description().find("T_Pos_NoSuchTable"), std::string::npos) << e.description();
        }
        EXPECT_EQ(tier_.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C001'").toText(), before);
        EXPECT_EQ(tier_.shopValue("select count(*) from T_Pos_AddMoneyList").toInteger(), 0);
    }
    // Late-bound callers see the same error.
    try {
        // A late-bound call passes through the dispatcher first, which must hand the error on with
        // its source unchanged.
        tier_.throughFactory()->call("ExecuteSQL", tier_.loginProperties(), batch);
        FAIL() << "the batch must fail";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.source(), "ZarMCardManage.MCMaintain.ExecuteSQL");
    }
}

TEST_F(MCMaintainTest, ExecQueryAnswersTheRecordset) {
    auto recordset = tier_.plainly()->execQuery("select FVipName from T_Pos_VipRecord where FCardId = 'C001'");
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->value("FVipName").toString(), "张三");
    EXPECT_THROW(tier_.plainly()->execQuery("select * from T_Pos_NoSuchTable"), automation::AutomationError);
}

TEST_F(MCMaintainTest, ExecQueryServesTheLoginOnADataSourceNoCallHasLoggedInYet) {
    // As in the host before any other tier call: the factory's data source holds no login yet.
    auto fresh = std::make_shared<ZarGlobal::CDataSource>();
    // The proxy is shared, so this changes the data source the tier finds. The new one knows no
    // login, and the query can only succeed if execQuery supplies it; the fixture's own data
    // source is put back at the end.
    host::ProxyGlobal::instance()->setMonitor(fresh);
    auto recordset = tier_.plainly()->execQuery("select FVipName from T_Pos_VipRecord where FCardId = 'C001'");
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->value("FVipName").toString(), "张三");
    host::ProxyGlobal::instance()->setMonitor(tier_.dataSource());
}

}  // namespace
