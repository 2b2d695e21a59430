/*
 * Runs the lookup objects by their ProgIDs, as a script would, against a test shop seeded with a
 * few SQL rows. Dialogs are answered by a scripted session or by a substitute dialog host, so the
 * tests can check both the rows offered and the object returned. In the scripts a choice is
 * counted from 1, in a DialogAnswer from 0.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "automation/Registry.h"
#include "host/LookupResult.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"

using automation::Variant;
using hosttest::Shop;

namespace {

// Item class 4 holds one category (901, FDetail 0) with three items below it, the last marked
// deleted. So a list can go wrong in two separate ways: by offering the category or by offering
// 904.
constexpr const char* kItems = R"(
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (901, 4, '01', '水果', 0, 1, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (902, 4, '01.001', '苹果', 901, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (903, 4, '01.002', '香蕉', 901, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail, FDeleted) values (904, 4, '01.003', '停售梨', 901, 2, 1, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName) values (1001, '1001', '库存现金', '库存现金');
insert into t_Account (FAccountID, FNumber, FName, FFullName) values (1002, '1002', '银行存款', '银行存款');
insert into t_Settle (FItemID, FNumber, FName) values (1, '01', '现金');
)";

automation::ObjectPtr glView() { return automation::CreateObject("QelCorvGLView.GLView"); }

}  // namespace

TEST(GLView, APickerAnsweredByTheScriptReturnsTheChosenItem) {
    Shop shop(kItems);
    // The second of the two rows offered, which is item 903.
    ui::Session session("answer 2");
    Variant result = glView()->call("ItemLookup", 4, "", "Fdetail=1", Variant::nothing());
    ASSERT_EQ(session.dialogs().size(), 1u);
    const auto& picker = session.dialogs()[0].request;
    EXPECT_EQ(picker.kind, ui::DialogKind::Picker);
    EXPECT_EQ(picker.choices, (std::vector<std::string>{"01.001  苹果", "01.002  香蕉"}))
        << "the filter leaves the category out, the disabled item is not offered";

    auto& r = automation::objectOf(result);
    EXPECT_TRUE(r.get("ReturnOK").toBool());
    EXPECT_EQ(r.get("ReturnValue").toLong(), 903);
    auto item = r.get("ReturnObject");
    EXPECT_EQ(automation::objectOf(item).get("ItemID").toLong(), 903);
    EXPECT_EQ(automation::objectOf(item).get("Number").toString(), "01.002");
    EXPECT_EQ(automation::objectOf(item).get("Name").toString(), "香蕉");
    EXPECT_EQ(automation::objectOf(item).get("Properties", "FParentID").toLong(), 901);
}

// No filter is given here, so the search text alone has to leave out the category and the other
// item.
TEST(GLView, TheSearchTextNarrowsTheRowsAndCancelReturnsNothingChosen) {
    Shop shop(kItems);
    ui::Session session("answer Cancel");
    Variant result = glView()->call("ItemLookup", 4, "香");
    EXPECT_EQ(session.dialogs()[0].request.choices, (std::vector<std::string>{"01.002  香蕉"}));
    EXPECT_FALSE(automation::objectOf(result).get("ReturnOK").toBool());
    EXPECT_TRUE(automation::objectOf(result).get("ReturnObject").isNothing());
}

TEST(GLView, SeveralChosenComeBackAsAList) {
    Shop shop(kItems);
    ui::Session session;
    auto options = lumo::Dictionary::create();
    options->setItem("MultiSlt", 1);
    options->setItem("ShowMode", 0);
    ui::DialogAnswer answer;
    // Positions from 0: the first two rows offered.
    answer.picks = {0, 1};
    struct TwoRows : ui::DialogHost {
        ui::DialogAnswer a;
        ui::DialogAnswer show(const ui::DialogRequest& r) override {
            // The options carry MultiSlt 1, and the request that reaches the dialog host must
            // therefore allow several choices.
            EXPECT_TRUE(r.multiSelect);
            return a;
        }
    };
    auto host = std::make_shared<TwoRows>();
    host->a = answer;
    // From here on dialogs are answered by TwoRows, which returns both picks whatever is offered.
    ui::app().setDialogHost(host);
    Variant result = glView()->call("ItemLookup", 4, Variant::missing(), " Fdetail=1 ", Variant(options));
    auto& r = automation::objectOf(result);
    EXPECT_TRUE(r.get("ReturnOK").toBool());
    EXPECT_TRUE(r.get("ReturnValue").isEmpty()) << "an empty ReturnValue marks a list";
    auto list = std::dynamic_pointer_cast<lumo::Vector>(r.get("ReturnObject").obj());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    // The list counts from 1. Getting 01.002 here also shows that the filter worked despite its
    // surrounding blanks: with the category still offered, the second row would be 01.001.
    EXPECT_EQ(automation::objectOf(list->item(2)).get("Number").toString(), "01.002");
}

TEST(GLView, AccountsSettlementsAndAnUnknownClass) {
    Shop shop(kItems);
    // One answer for the account picker and one for the settlement picker; the last lookup, of an
    // unknown class, must fail without needing another.
    ui::Session session("answer 1\nanswer 1");
    auto filter = lumo::Dictionary::create();
    filter->setItem("FFilter", "1002");
    // The filter is passed by reference, so it needs a named Variant that outlives the call.
    Variant filterArg(filter);
    Variant account = glView()->call("AccountLookup", "", Variant::missing(), automation::byRef(filterArg));
    auto& a = automation::objectOf(account);
    ASSERT_TRUE(a.get("ReturnOK").toBool());
    // The first row chosen is account 1002 and not 1001, so FFilter did narrow the list.
    EXPECT_EQ(automation::objectOf(a.get("ReturnObject")).get("Properties", "FAccountID").toLong(), 1002);
    EXPECT_EQ(automation::objectOf(a.get("ReturnObject")).get("Properties", "FNumber").toString(), "1002");

    Variant settle = glView()->call("SettTypeLookup", "");
    EXPECT_TRUE(automation::objectOf(settle).get("ReturnOK").toBool()) << "the account set's settlement methods";
    EXPECT_EQ(hosttest::errorOf([] { glView()->call("ItemLookup", 777); }), automation::err::InvalidCall);
}

TEST(GLData, AnswersWhatTheLookupListsRead) {
    // The update gives classes 4 and 5 a right of their own; the class list "4,5" and the need for
    // authority below both follow from it.
    Shop shop(std::string(kItems) + "update t_BaseDataItem set FRightUserID = '20' where FItemClassID in (4, 5);");
    auto data = automation::CreateObject("ZarCorvGLView.GLData");
    EXPECT_EQ(data->call("GetAuthItemClassList").toString(), "4,5");
    EXPECT_TRUE(data->call("GetNeedAuthority").toBool());
    auto accounts = automation::objectOf(data->get("AccountSet")).get("Recordset");
    EXPECT_EQ(automation::objectOf(accounts).get("RecordCount").toLong(), 2);
    auto cash = data->call("GetAccount", "1001");
    EXPECT_EQ(automation::objectOf(cash).get("Name").toString(), "库存现金");
    // An unknown account number gives Nothing and raises no error, unlike an unknown item class.
    EXPECT_TRUE(data->call("GetAccount", "9999").isNothing());
    // Number "01" is the category, stored with FDetail 0, so Detail must be False.
    EXPECT_FALSE(automation::objectOf(data->call("GetItem", 4, Variant::missing(), "01")).get("Detail").toBool());

    auto items = automation::CreateObject("ZarCorvGL.ItemSet");
    items->let("ItemClassID", 4);
    // Both conditions matter: "水果" also contains "果" but is a category, which leaves only "苹果".
    items->let("Filter", " FDetail=1 AND FName Like '%果%'");
    items->let("Sort", "FName");
    // The criteria are set first, then Refresh runs the query, and only then is the recordset
    // read.
    items->call("Refresh");
    auto rs = items->get("Recordset");
    EXPECT_EQ(automation::objectOf(rs).get("RecordCount").toLong(), 1);
}

// One picker object serves all the calls, and each leaves its result in its own property: GetItem
// in SelItemInfo, GetItemAllField in AllItemInfo, GetAllItem in ItemInfo. The group is inserted
// twice, once for each branch, to show that it is listed once.
TEST(ItemPicker, PicksAndListsRecordsOfTheRetailItemClasses) {
    Shop shop(
        "insert into t_Stock (FItemID, FNumber, FName) values (301, '01', '一店');"
        "insert into t_Stock (FItemID, FNumber, FName) values (302, '02', '二店');"
        "insert into t_Stock (FItemID, FNumber, FName) values (303, '01.01', '一店仓库');"
        "insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, FGroupName) "
        "values (2, '002', 301, '01', '连锁门店');"
        "insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, FGroupName) "
        "values (2, '002', 302, '02', '连锁门店');");
    // Only GetItem asks the user; the listing calls after it have no answer left in the script.
    ui::Session session("answer 2");
    auto picker = automation::CreateObject("ZarItemLookUp.clsShowItem");
    picker->call("GetItem", 46, Variant::missing(), "");
    EXPECT_EQ(session.dialogs()[0].request.choices, (std::vector<std::string>{"01  一店", "02  二店"}))
        << "branch shops are the warehouses numbered with two characters";
    EXPECT_EQ(automation::objectOf(picker->get("SelItemInfo")).get("Item", "FItemID").toLong(), 302);

    // Again two records: warehouse 303, numbered "01.01", is no branch shop and must not be
    // counted.
    picker->call("GetItemAllField", 46);
    EXPECT_EQ(automation::objectOf(picker->get("AllItemInfo")).get("Count").toLong(), 2);
    picker->call("GetAllItem", 623);
    auto groups = picker->get("ItemInfo");
    ASSERT_EQ(automation::objectOf(groups).get("Count").toLong(), 2) << "the starting group and the new one, once";
    // Records count from 1, so this is the second group, the one inserted above.
    EXPECT_EQ(automation::objectOf(automation::objectOf(groups).get("Item", 2)).get("Item", "FGroupName").toString(),
              "连锁门店");
    EXPECT_EQ(hosttest::errorOf([&] { picker->call("GetAllItem", 9999); }), automation::err::InvalidCall);
}
