// Users' data rights on retail base-data items: the FRightUserID lists of a
// type's table and of its catalogue row.
#include <gtest/gtest.h>

#include "Errors.h"
#include "RetailTier.h"
#include "automation/Error.h"
#include "sqldb/Database.h"

namespace {

using automation::Variant;
using namespace QelLSMBaseData;

// Counters and their lists; counter 9 is disabled.
constexpr const char* kRightsRows = R"(
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (3, '0003', '三', '');
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (7, '0007', '七', '2');
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (8, '0008', '八', '11,1,21');
insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FRightUserID) values (9, '0009', '九', '1', '2,5');
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (10, '0010', '十', '5');
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (11, '0011', '十一', null);
insert into T_Pos_Counter (FItemID, FNumber, FName, FRightUserID) values (12, '0012', '十二', '1,11');
update t_BaseDataItem set FRightUserID = '5,51' where FItemClassID = 621;
insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (11, '01', '一店', '16394');
insert into T_Pos_cashier (FCashierNo, FCashierName, FRightUserID) values ('0001', '收银甲', '5,16394');
)";

// FRightUserID holds user ids separated by commas. The seeded lists include an empty one, a null
// one, ids that contain other ids, such as 1 in 11, and a disabled counter.
class DataRights : public ::testing::Test {
protected:
    // Joins the lists of the counters by ascending id, each followed by a semicolon, and puts the
    // catalogue row's list last. A null list reads (null), so it differs from an empty one. The
    // seeded state gives ;2;11,1,21;2,5;5;(null);1,11;5,51.
    std::string lists() {
        std::string all;
        for (int id : {3, 7, 8, 9, 10, 11, 12})
            all += shop_
                       .value("select isnull(FRightUserID, '(null)') from T_Pos_Counter where FItemID = " +
                              std::to_string(id))
                       .toText() +
                   ";";
        return all + shop_.value("select FRightUserID from t_BaseDataItem where FItemClassID = 621").toText();
    }
    void save(int32_t user, const std::string& items, int32_t operFlag, bool authorise) {
        shop_.tier()->call("SaveItemRight", shop_.loginProperties(), 621, user, items, operFlag, authorise);
    }
    RetailTier shop_{kRightsRows};
};

TEST_F(DataRights, GrantingReplacesOneUsersRightsOnTheEnabledItems) {
    // Another type's catalogue row read last: the rights stay in the counters' table.
    shop_.tier()->call("GetBaseData", 622);
    save(5, "(3,7)", 0, true);
    // User 5 is first taken out of the enabled counters and then added to 3 and 7. Counter 10
    // therefore loses its 5, the null list of 11 becomes empty, and disabled counter 9 keeps 2,5.
    // In the catalogue row 5 moves from the front to the end, 51,5.
    EXPECT_EQ(lists(), "5;2,5;11,1,21;2,5;;;1,11;51,5");
    EXPECT_EQ(shop_.logTexts(), "修改用户数据授权T_Pos_Counter;");

    // With operFlag 1 the grant needs no item list. Counters 3 and 7 already hold 5 and still end
    // with it once.
    save(5, "", 1, true);
    EXPECT_EQ(lists(), "5;2,5;11,1,21,5;2,5;5;5;1,11,5;51,5") << "all enabled items, the empty and null lists too";
}

TEST_F(DataRights, ClearingTakesOutTheWholeIdOnly) {
    save(1, "", 0, false);
    save(2, "", 0, false);
    EXPECT_EQ(lists(), ";;11,21;2,5;5;;11;5,51") << "1 stays in 11 and 21; the disabled item keeps 2";
    // The last 5 among the enabled counters goes from counter 10, and the catalogue row keeps 51,
    // which merely begins with a 5.
    save(5, "", 0, false);
    EXPECT_EQ(lists(), ";;11,21;2,5;;;11;51");
}

TEST_F(DataRights, TheRightListMarksTheUsersItems) {
    auto rs = shop_.tier()->call("GetRightList", shop_.loginProperties(), 621, 1);
    // This is a reference to the object inside rs, so rs has to stay alive for the whole loop.
    auto& rows = automation::objectOf(rs);
    std::string checked;
    for (; !rows.get("EOF").toBool(); rows.call("MoveNext"))
        checked += rows.get("Fields", "FNumber").toString() + "=" + rows.get("Fields", "FChecked").toString() + " ";
    // Disabled counter 0009 is listed too. User 1 is marked at 0008 and 0012, and the null list of
    // 0011 counts as no right.
    EXPECT_EQ(checked, "0003=0 0007=0 0008=1 0009=0 0010=0 0011=0 0012=1 ");
}

TEST_F(DataRights, AFailedGrantLeavesTheRightsAsTheyWere) {
    {
        // The database refuses any list that ends in user 99.
        sqldb::Database db(shop_.file());
        // Both counters hold user 99 before the trigger exists, so a clearing that survived the
        // failed grant would show in lists().
        db.exec("update T_Pos_Counter set FRightUserID = '99' where FItemID in (3, 7)");
        // In SQLite raise(abort) undoes just the statement that failed and leaves the transaction
        // open, so the clearing done earlier comes back only if SaveItemRight rolls back.
        db.exec(
            "create trigger NoUser99 before update on T_Pos_Counter when new.FRightUserID like '%,99' "
            "begin select raise(abort, 'user 99 refused'); end");
    }
    const std::string before = lists();
    std::string source;
    try {
        save(99, "(3,7)", 0, true);
        ADD_FAILURE() << "the grant was refused";
    } catch (const automation::AutomationError& e) {
        source = e.source();
    }
    EXPECT_EQ(source, "ZarLSMBaseData.BaseDataMaintain.SaveItemRight");
    EXPECT_EQ(lists(), before) << "the clearing went with the grant";
    // A grant that failed leaves no entry in the log either.
    EXPECT_EQ(shop_.logTexts(), "");
}

TEST_F(DataRights, RefusesRightsWithoutATypeAndItemListsThatAreNoLists) {
    const std::string before = lists();
    const struct {
        int32_t type;
        const char* items;
        int32_t error;
        // A null description is not compared. The row without a type expects the type number
        // itself, 0, as the text.
        const char* description;
    } cases[] = {
        {0, "(3)", err::NoType, "0"},
        {621, "(3) or 1=1", err::WrongType, nullptr},
        {621, "3,7", err::WrongType, nullptr},
        {621, "()", err::WrongType, nullptr},
    };
    // The item list has to be in brackets, hold at least one id and have nothing after it; the
    // number alone, 3,7, is refused as well.
    for (const auto& c : cases) {
        try {
            shop_.tier()->call("SaveItemRight", shop_.loginProperties(), c.type, 5, c.items, 0, true);
            ADD_FAILURE() << c.items;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), c.error) << c.items;
            EXPECT_EQ(e.source(), "ZarLSMBaseData.BaseDataMaintain.SaveItemRight");
            if (c.description) {
                EXPECT_EQ(e.description(), c.description);
            }
        }
    }
    EXPECT_EQ(lists(), before);
}

TEST_F(DataRights, AnItemsRightIsCheckedForTheGivenOrTheLoggedInUser) {
    auto tier = shop_.tier();
    const std::string login = shop_.loginProperties();
    // Items are found by code, not by id. Without the last argument the logged-in user is checked,
    // and the list of shop 01 holds just 16394, which is why user 5 is turned down on the next
    // line.
    EXPECT_TRUE(tier->call("CheckItemHaveRight", login, "01", 46).toBool()) << "the branch shop, the logged-in user";
    EXPECT_FALSE(tier->call("CheckItemHaveRight", login, "01", 46, 5).toBool());
    EXPECT_TRUE(tier->call("CheckItemHaveRight", login, "0001", 49, 5).toBool()) << "a cashier";
    EXPECT_FALSE(tier->call("CheckItemHaveRight", login, "0001", 49, 1).toBool());
    // User 5 has the right to cashier 0001, but the whole text, quotes included, is taken as the
    // code and no cashier has it, so the answer is false.
    EXPECT_FALSE(tier->call("CheckItemHaveRight", login, "0001' or '1'='1", 49, 5).toBool());
}

}  // namespace
