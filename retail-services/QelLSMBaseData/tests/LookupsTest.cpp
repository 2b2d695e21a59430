// The lookups of the retail windows: prices at a time of day, barcodes,
// branches and shop groups, the function-key batch and the in-use test.
#include <gtest/gtest.h>

#include "Errors.h"
#include "RetailTier.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Clock.h"

namespace {

using automation::Variant;
using namespace QelLSMBaseData;

// Branches 11 and 12 are live, 13 is deleted, and stock 20 has a four-character number that the
// branch lists below must not show. Group 005 lists branch 12 before 11, so an answer of "01 02"
// can only come from sorting. The one row of group 006 has branch 0, which matches no stock.
constexpr const char* kLookupsRows = R"(
insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '一店');
insert into t_Stock (FItemID, FNumber, FName) values (12, '02', '二店');
insert into t_Stock (FItemID, FNumber, FName, FDeleted) values (13, '03', '三店', 1);
insert into t_Stock (FItemID, FNumber, FName) values (20, '0101', '仓库甲');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 12, '东区');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (5, '005', 11, '东区');
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FGroupName) values (6, '006', 0, '空组');
insert into t_Ls_ItemPrice (FBranchShop, FItemID, FUnitID, FRetailPrice, FRPPrice, FRPBeginDate, FRPEndDate, FRPBeginTime, FRPEndTime)
    values (11, 100, 1, 10, 8, '2024-03-01', '2024-03-01', '10:00', '11:00');
insert into t_Ls_ItemPrice (FBranchShop, FItemID, FUnitID, FRetailPrice, FRPPrice, FRPBeginDate, FRPEndDate, FRPBeginTime, FRPEndTime)
    values (0, 100, 1, 12, 9, '2024-02-01', '2024-03-01', '11:00', '12:00');
insert into t_Ls_ItemPrice (FBranchShop, FItemID, FUnitID, FRetailPrice) values (0, 101, 1, null);
insert into T_Pos_Counter (FItemID, FNumber, FName) values (1, '0001', '一号柜');
insert into T_Pos_Counter (FItemID, FNumber, FName) values (2, '0002', '二号柜');
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FItemID, FCounterNo) values ('010001', '2024-03-01', 11, 100, '0001');
)";

class Lookups : public ::testing::Test {
public:
    // Puts a blank after each value, so two rows read "01 02 " and an empty list reads "". The
    // variant must hold a lumo::Vector, as the cast is not checked. It is public and static
    // because the LoginBranch tests call it without the fixture.
    static std::string column(const Variant& list, const char* name) {
        std::string values;
        auto vector = std::dynamic_pointer_cast<lumo::Vector>(list.toObject());
        for (const auto& row : vector->items()) values += automation::objectOf(row).get("Item", name).toString() + " ";
        return values;
    }

protected:
    // GoogleTest builds a new fixture for each test, so rows deleted or seeded in one test do not
    // reach the next.
    RetailTier shop_{kLookupsRows};
};

TEST_F(Lookups, APromotionInForceBeatsTheRetailPriceAndTheShopsOwnRowTheRowForAllShops) {
    // Shop 11 has its own row and shop 0 stands for all shops. At 11:30 the shop's promotion
    // (10:00 to 11:00) is over, so the 9 of shop 0 wins even over the shop's own retail price of
    // 10. At 13:00 no promotion runs and the own 10 beats the 12. Shop 12 at 11:00 has only the
    // row of shop 0, whose window opens at that very minute, so the start time is inclusive.
    const struct {
        int hour, minute;
        int32_t shop, item;
        double price;
    } cases[] = {
        {10, 30, 11, 100, 8},  // the shop's promotion
        {11, 30, 11, 100, 9},  // past it: the promotion of all shops
        {13, 0, 11, 100, 10},  // no promotion: the shop's price
        {13, 0, 12, 100, 12},  // a shop without a row of its own
        {11, 0, 12, 100, 9},   // the last minute of a promotion counts
        {13, 0, 11, 101, 0},   // a price that is null
        {13, 0, 11, 102, 0},   // no row anywhere
    };
    for (const auto& c : cases) {
        // The scope lives for one pass of the loop, so each case is priced at its own time.
        vb::Clock::Scope at(automation::makeDate(2024, 3, 1, c.hour, c.minute));
        EXPECT_DOUBLE_EQ(shop_.tier()->call("GetRetailPrice", c.shop, c.item, 1).toDouble(), c.price)
            << c.hour << ":" << c.minute << " shop " << c.shop << " item " << c.item;
    }
    // 10:30 is inside the hours of the shop's promotion but one day past its end date, so the date
    // has to be checked as well as the time.
    vb::Clock::Scope nextDay(automation::makeDate(2024, 3, 2, 10, 30));
    EXPECT_DOUBLE_EQ(shop_.tier()->call("GetRetailPrice", 11, 100, 1).toDouble(), 10) << "the promotion is over";
}

TEST_F(Lookups, BranchesAndShopGroups) {
    auto tier = shop_.tier();
    // Id 1 has no row in T_Branch_Group_Info, yet it answers with both live branches under the
    // name 所有店.
    EXPECT_EQ(column(tier->call("GetBranchInShopCompose", 1), "FNumber"), "01 02 ");
    EXPECT_EQ(column(tier->call("GetBranchInShopCompose", " 1 "), "FGroupName"), "所有店 所有店 ");
    EXPECT_EQ(column(tier->call("GetBranchInShopCompose", 5), "FNumber"), "01 02 ") << "in code order";
    EXPECT_EQ(column(tier->call("GetBranchInShopCompose", 6), "FNumber"), "");
    // An id that is no number lists nothing, or is refused by the database.
    try {
        // Either outcome passes. What must not happen is that the text after the 5 acts as a
        // condition and lists branches.
        EXPECT_EQ(column(tier->call("GetBranchInShopCompose", "5 or 1=1"), "FNumber"), "");
    } catch (const automation::AutomationError&) {}

    // Branch 12 belongs to group 005 alone. Asked on behalf of 005 it is not used elsewhere, while
    // for 006 that same row counts as use by another group.
    EXPECT_FALSE(tier->call("BranchUsedOther", 12, "005").toBool());
    EXPECT_TRUE(tier->call("BranchUsedOther", 12, "006").toBool());
    EXPECT_TRUE(tier->call("BranchUsedOther", 12, "x' or '1'='1").toBool()) << "a code that is no group's";
    // The highest FItemID in the group table is 6, so the next is 7. With the table emptied below,
    // numbering starts again at 1.
    EXPECT_EQ(tier->call("GetMaxFItemID").toLong(), 7);
    shop_.run("delete from T_Branch_Group_Info");
    EXPECT_EQ(tier->call("GetMaxFItemID").toLong(), 1);
    // A stand-alone shop has no login branch.
    EXPECT_TRUE(tier->call("GetBranch", true).isNothing());
}

TEST(LoginBranch, IsTheOnlyBranchListedWhateverGetSelf) {
    // This role has a login branch, unlike the stand-alone shop of the fixture, so both values of
    // the argument must list branch 01 and nothing else.
    RetailTier branch(kLookupsRows, testsupport::ShopRole::BranchOwnCards);
    for (bool self : {true, false})
        EXPECT_EQ(Lookups::column(branch.tier()->call("GetBranch", self), "FNumber"), "01 ");
}

TEST(LoginBranch, AQueryThatFailsIsRaisedNotAnsweredAsNoBranch) {
    RetailTier branch(kLookupsRows, testsupport::ShopRole::BranchOwnCards);
    // Without the table the query itself fails. That must raise, because Nothing is the proper
    // answer of a shop that has no login branch.
    branch.run("drop table t_Stock");
    EXPECT_THROW(branch.tier()->call("GetBranch", true), automation::AutomationError);
}

TEST_F(Lookups, BarcodesAndUnits) {
    shop_.shop().shop().seed("insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (100, 1, '6900100')");
    auto tier = shop_.tier();
    EXPECT_EQ(tier->call("GetBarCode", 100, 1).toString(), "6900100");
    // A unit without a barcode answers the text "0", not an empty string.
    EXPECT_EQ(tier->call("GetBarCode", 100, 2).toString(), "0");
    EXPECT_EQ(automation::objectOf(tier->call("GetUnitID", 100)).get("RecordCount").toLong(), 1);
}

TEST_F(Lookups, ChangedFunctionKeysAreSavedAndAnEmptyBatchRunsNothing) {
    auto keys = lumo::Vector::create();
    auto key = lumo::Dictionary::create();
    // HasChange marks whether the row is to be saved. At "0" the new name must not reach the
    // table, so the stored name stays 数量.
    for (auto [k, v] : {std::pair{"FFuncId", "F02"},
                        {"FFuncUdname", "数'量"},
                        {"FPosKey", "x"},
                        {"Flag", "0"},
                        {"Memo", "m"},
                        {"HasChange", "0"}})
        key->setItem(k, Variant(v));
    keys->add(Variant(key));
    Variant vector(keys);
    EXPECT_TRUE(shop_.tier()->call("UpdatePOSFun", automation::byRef(vector)).isEmpty());
    EXPECT_EQ(shop_.value("select FFuncUdname from T_Pos_Function where FFuncId = 'F02'").toText(), "数量");
    // The vector refers to this same dictionary, so changing the flag here changes the batch
    // without building it again.
    key->setItem("HasChange", "1");
    shop_.tier()->call("UpdatePOSFun", automation::byRef(vector));
    // The four columns are joined to check them in one go: 数'量, x, 0 and m. The quote in the name
    // must be stored as typed.
    EXPECT_EQ(
        shop_.value("select FFuncUdname + FPosKey + Flag + Memo from T_Pos_Function where FFuncId = 'F02'").toText(),
        "数'量x0m");
}

TEST_F(Lookups, InUseIsAskedOfTheDatabaseAndAnErrorNeverReadsAsNotInUse) {
    auto tier = shop_.tier();
    // The only sale was made at counter number 0001, which is the counter with id 1. Counter 2 has
    // no sale, so it is free.
    EXPECT_TRUE(tier->call("CheckObjectInUsed", 621, 1).toBool());
    EXPECT_FALSE(tier->call("CheckObjectInUsed", 621, 2).toBool());
    EXPECT_FALSE(tier->call("CheckObjectInUsed", 622, "0000").toBool());
    // An id the procedure cannot read, an object type it does not know: the error itself.
    EXPECT_THROW(tier->call("CheckObjectInUsed", 621, "x"), automation::AutomationError);
    // A caller that got False here could go on to delete a record still in use, so a failed check
    // has to raise.
    EXPECT_THROW(tier->call("CheckObjectInUsed", 9999, 1), automation::AutomationError);
}

TEST(InUseWithoutTheProcedure, FailsClosedWithItsOwnError) {
    // Takes the procedure out of the list of supported ones before the tier is asked.
    RetailTier shop("delete from t_SupportedProc where FProcName = 'sp_ObjectInUsed';");
    try {
        shop.tier()->call("CheckObjectInUsed", 621, 1);
        // Reached only if the call returned an answer. A try block is used instead of EXPECT_THROW
        // because the error's number, description and source are checked too.
        ADD_FAILURE() << "in use cannot be told";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), err::NotFound);
        EXPECT_EQ(e.description(), "sp_ObjectInUsed Not Found");
        // The source text starts with ZarLSMBaseData although the object is created under
        // QelLSMBaseData, so it cannot be derived from the prog id.
        EXPECT_EQ(e.source(), "ZarLSMBaseData.BaseDataMaintain.CheckObjectInUsed");
    }
}

}  // namespace
