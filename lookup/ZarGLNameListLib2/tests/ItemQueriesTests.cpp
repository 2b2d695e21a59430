// Items, member cards and card types, retail base records, prices and
// units: what each query asks its source, what it shows, and when a stored
// set stands in for a new query.
#include <gtest/gtest.h>

#include "LookupFixture.h"
#include "SourceStandIns.h"
#include "lumo/Dictionary.h"

using namespace ZarGLNameListLib2;
using automation::Variant;
using lookuptest::NewerLookup;
using lookuptest::StandIns;

namespace {

// Every desk-card query below has to carry this condition next to the typed text. It is what keeps
// card 8800003, whose status is '3', out of the expected lists.
constexpr const char* kCardDeskFilter = "(FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)";

// Cards, cashiers and terminals are inserted out of number order, so an expected list in number
// order shows that the query sorted them. The doubled quote in 88''_1 is SQL for the card number
// 88'_1; that card and 88%1 serve the pattern-character test.
const std::string kRows = std::string(lookuptest::kLedgerRows) + R"(
insert into T_Pos_VipType (FTypeId, type_name) values ('01', '金卡');
insert into T_Pos_VipType (FTypeId, type_name) values ('02', '银卡');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('8800002', 'F2', '01', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('8800001', 'F1', '01', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('8800003', 'F3', '01', '3');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('8891234', 'F4', '02', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('7700001', 'F5', '02', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('88%1', 'F6', '02', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('8851', 'F7', '02', '0');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('88''_1', 'F8', '02', '0');
insert into T_Pos_cashier (FCashierNo, FCashierName) values ('0102', '李强');
insert into T_Pos_cashier (FCashierNo, FCashierName) values ('0101', '王芳');
insert into T_Pos_RegPos (PosID, HostName) values ('02', 'POS-02');
insert into T_Pos_RegPos (PosID, HostName) values ('01', 'POS-01');
)";

class ItemQueries : public ::testing::Test {
protected:
    ItemQueries() : l({}, kRows) { StandIns::install(); }

    // Sets the class and the form's condition before attaching, then types and presses F8, so the
    // first query already sees both.
    void look(int32_t type, int32_t classId, const std::string& filter, const std::string& text) {
        l.list->setLookUpClassID(classId);
        l.list->setFilter(filter);
        l.attach(type);
        l.typeText(text);
        l.f8();
    }
    // What was asked of GetList, argument by argument.
    std::string getList(const char* tier, size_t call = 0) {
        // Call is a zero-based index over the calls of every object made for the tier. Arguments
        // are joined by " | ", so an empty one in the middle shows as two blanks between bars, but
        // an empty first argument would leave no trace.
        auto calls = StandIns::calls(tier, "GetList");
        if (call >= calls.size()) return "<none>";
        std::string out;
        for (const auto& a : calls[call].args) out += (out.empty() ? "" : " | ") + a.toString();
        return out;
    }
    // The last value let into a property of the item set.
    std::string itemSet(const char* property) {
        // The assigned value is the last argument of a recorded property put, hence the back of
        // the last call's arguments.
        auto calls = StandIns::calls("ItemSet", property);
        return calls.empty() ? "<none>" : calls.back().args.back().toString();
    }
    automation::ObjectPtr itemSetParameters() {
        auto calls = StandIns::calls("ItemSet", "Parameters");
        return calls.empty() ? nullptr : calls.back().args.back().toObject();
    }

    NewerLookup l;
};

// Follows one stored set through four texts: 88 is fetched, 889 is narrowed from it, 77 and 7 are
// fetched anew. The last GetList argument is 2 until DisplayDeleted turns it into 1.
TEST_F(ItemQueries, MemberCardsAskForTheTypedNumberWithinTheFormsConditionInNumberOrder) {
    look(nlMemberCard, 50, kCardDeskFilter, "88");
    EXPECT_EQ(getList("VIPMaintain"),
              std::string("(FCardId Like '%88%' and ") + kCardDeskFilter + ") | FNumber | False | 2");
    EXPECT_EQ(StandIns::calls("VIPMaintain", "BaseNumber").at(0).args.at(0).toString(), "50");
    EXPECT_EQ(l.list->filter(), std::string("(FCardId Like '%88%' and ") + kCardDeskFilter + ")")
        << "Filter reads back the condition the query ran with";
    // Text order, not numeric: % and ' sort before digits, and 8851 comes before 8891234 because 5
    // is below 9. 7700001 lacks the typed 88.
    EXPECT_EQ(l.column(1), "88%1,88'_1,8800001,8800002,8851,8891234") << "in the order the popup searches";
    EXPECT_EQ(l.column(0), l.column(1)) << "a card's id is its number";
    EXPECT_EQ(l.column(2), "F6,F8,F1,F2,F7,F4");
    EXPECT_EQ(l.popup().lastCall, "Show");

    // A longer text: the cards of "88" hold every card of "889".
    l.typeText("889");
    l.f8();
    EXPECT_EQ(StandIns::calls("VIPMaintain", "GetList").size(), 1u);
    EXPECT_EQ(l.column(1), "8891234");

    // Another text: asked anew, from the form's condition, not the last one.
    l.typeText("77");
    l.f8();
    // Had the condition read back from the first query been extended instead, it would demand both
    // 88 and 77, and 7700001 would not be found.
    EXPECT_EQ(getList("VIPMaintain", 1),
              std::string("(FCardId Like '%77%' and ") + kCardDeskFilter + ") | FNumber | False | 2");
    EXPECT_EQ(l.column(1), "7700001");

    l.list->setDisplayDeleted("1");
    // 7 does not contain 77, so the stored cards cannot serve it and a third query shows the new
    // DisplayDeleted value.
    l.typeText("7");
    l.f8();
    EXPECT_EQ(getList("VIPMaintain", 2),
              std::string("(FCardId Like '%7%' and ") + kCardDeskFilter + ") | FNumber | False | 1");
}

// With no form condition the typed match stands alone, without brackets or "and". It names FTypeId
// instead of FCardId, and the last argument is 0.
TEST_F(ItemQueries, CardTypesWithoutAFilterMatchTheTypeNumber) {
    look(nlMemberCard, 51, "", "0");
    EXPECT_EQ(getList("VIPMaintain"), "FTypeId Like '%0%' | FNumber | False | 0");
    EXPECT_EQ(l.column(1), "01,02");
    EXPECT_EQ(l.column(2), "金卡,银卡");
}

// The condition argument stays empty although 王 was typed, so 李强 is listed too.
TEST_F(ItemQueries, RetailRecordsAreListedWholeWhateverIsTyped) {
    look(nlRetailData, 49, "", "王");
    EXPECT_EQ(getList("BaseDataMaintain"), "1 |  | FNumber | False");
    EXPECT_EQ(l.column(1), "0101,0102");
    EXPECT_EQ(l.column(2), "王芳,李强");

    // POS terminals have a number only: it is their id too, and they have no name.
    NewerLookup pos({}, kRows);
    // Starts the recordings afresh for the second lookup; the cashier calls are no longer found
    // after this.
    StandIns::install();
    pos.list->setLookUpClassID(47);
    pos.attach(nlRetailData);
    pos.f8();
    EXPECT_EQ(pos.column(0), "01,02");
    EXPECT_EQ(pos.column(1), "01,02");
    // Two empty names joined by one comma, so both rows exist.
    EXPECT_EQ(pos.column(2), ",");
}

// The typed A1 is found through the model, A1型, not through the number 01.001. Model and custom
// field fill columns 3 and 4, which is why the data has four columns here.
TEST_F(ItemQueries, ItemsOfClass4SearchFiveFieldsAndShowModelAndCustomField) {
    look(nlItem, 4, "", "A1");
    EXPECT_EQ(itemSet("Filter"),
              " (x2.FNumber Like '%A1%' OR x2.FName Like '%A1%' OR x2.FHelpCode Like '%A1%' OR x2.FModel Like '%A1%' "
              "OR x2.fbarcode Like '%A1%' ) and FSaleFlag <> 3");
    EXPECT_EQ(itemSet("Sort"), "x2.FNumber");
    EXPECT_EQ(itemSet("ListOptions"), "0");
    auto p = std::dynamic_pointer_cast<lumo::Dictionary>(itemSetParameters());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item("SELECTEXT").toString(), " x2.FName,x2.FNumber,x2.FHelpCode,x2.Fmodel,x2.FCustom1 ");
    EXPECT_EQ(p->item("SearchGoods").toLong(), 1);
    EXPECT_EQ(p->item("GetItemID").toLong(), 1);
    EXPECT_EQ(p->item("TopN").toLong(), 50);
    EXPECT_EQ(l.data().cols(), 4);
    EXPECT_EQ(l.column(1), "01.001");
    EXPECT_EQ(l.column(3), "A1型");
    EXPECT_EQ(l.column(4), "红富士");

    // By barcode.
    l.typeText("6901");
    l.f8();
    EXPECT_EQ(l.column(2), "苹果");
}

// An empty text still yields the pattern '%%', and this type matches three fields, with the number
// taken from t1. Filter reads back only the class condition, unlike the member cards, where it
// includes the typed match; that is what lets the second F8 build the same text again.
TEST_F(ItemQueries, BranchItemsAndTheClassConditionsAreBuiltFromTheFormsFilterEachTime) {
    look(nlMyBranchItem, 5, "", "");
    const std::string expected =
        " (t1.FNumber Like '%%' OR x2.FName Like '%%' OR x2.FHelpCode Like '%%') and  x2.FParentID=(select FValue "
        "from t_SystemProfile where FCategory='IC' and FKey='g_branch_id') ";
    EXPECT_EQ(itemSet("Filter"), expected);
    EXPECT_EQ(itemSet("Sort"), "t1.FNumber");
    l.f8();
    EXPECT_EQ(itemSet("Filter"), expected) << "no condition is added twice";
    EXPECT_EQ(l.list->filter(),
              " x2.FParentID=(select FValue from t_SystemProfile where FCategory='IC' and FKey='g_branch_id') ");

    l.list->setLookUpClassID(46);
    l.list->setGetDataType(Variant(3));
    l.f8();
    auto p = std::dynamic_pointer_cast<lumo::Dictionary>(itemSetParameters());
    EXPECT_EQ(p->item("GetDataType").toLong(), 3);
    EXPECT_EQ(p->item("IncludeAll").toLong(), 1);
    EXPECT_TRUE(l.list->getDataType().isEmpty()) << "GetDataType serves one query";
    l.f8();
    // The second F8 must hand over parameters of its own: the 3 from the first query may not
    // linger in them.
    EXPECT_TRUE(std::dynamic_pointer_cast<lumo::Dictionary>(itemSetParameters())->item("GetDataType").isEmpty());
}

// Refresh calls are counted because each one is a real fetch. 01 contains 0, which would be enough
// to narrow a set of cards (88 to 889), yet items are fetched again.
TEST_F(ItemQueries, AStoredItemSetServesOnlyTheTextItWasFetchedFor) {
    look(nlItem, 4, "", "0");
    size_t refreshes = StandIns::calls("ItemSet", "Refresh").size();
    l.f8();
    EXPECT_EQ(StandIns::calls("ItemSet", "Refresh").size(), refreshes) << "the same text: the stored set";
    l.typeText("01");
    l.f8();
    EXPECT_EQ(StandIns::calls("ItemSet", "Refresh").size(), refreshes + 1)
        << "a set cut at TopN and matched on several fields holds no other text's items";
}

// The filter is a comma-separated argument list here, not SQL. Of "11,0,0,Price,1" the first three
// parts and the fifth reach GetItemPrice as numbers; the word Price is not passed on.
TEST_F(ItemQueries, PricesAndUnitsComeFromThePriceManager) {
    look(nlItemPrice, 4, "11,0,0,Price,1", "");
    auto calls = StandIns::calls("Application", "GetItemPrice");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].toLong(), 11);
    EXPECT_EQ(calls[0].args[1].toLong(), 0);
    EXPECT_EQ(calls[0].args[2].toLong(), 0);
    EXPECT_EQ(calls[0].args[3].toLong(), 1);
    // The price in column 2 is the bound column, not the number in column 1.
    EXPECT_EQ(l.data().boundCol, 2);
    EXPECT_TRUE(l.popup().shownWithoutLocate);
    EXPECT_EQ(l.column(1), "零售价,销售价,会员价,批发价") << "no promotion runs on the real clock";

    l.list->setFilter("12,0,0,Price,0");
    l.f8();
    EXPECT_EQ(l.column(2), "0.5") << "a price before 1 gets its zero";

    l.list->setFilter("x,0,0,Price,0");
    l.f8();
    // Still the two calls for 11 and 12: "x" is turned down before the price manager is reached,
    // and the refusal is logged.
    EXPECT_EQ(StandIns::calls("Application", "GetItemPrice").size(), 2u) << "no number: nothing is asked";
    EXPECT_FALSE(lookuptest::LookupShop::logged().empty());

    NewerLookup units({}, kRows);
    StandIns::install();
    units.list->setLookUpClassID(4);
    // For units the filter is just the item id, handed to GetMyUnit as it stands.
    units.list->setFilter("11");
    units.attach(nlMyUnit);
    units.f8();
    EXPECT_EQ(StandIns::calls("Application", "GetMyUnit").at(0).args.at(0).toString(), "11");
    EXPECT_EQ(units.column(2), "个,箱");
}

TEST_F(ItemQueries, AMissingTierEndsTheLookupQuietlyAndIsLogged) {
    // Replaces the constructor's full registration, so creating the retail tier fails when F8 is
    // pressed.
    StandIns::install(false);
    look(nlRetailData, 49, "", "");
    EXPECT_FALSE(l.popup().visible);
    ASSERT_EQ(lookuptest::LookupShop::logged().size(), 1u);
    EXPECT_NE(lookuptest::LookupShop::logged()[0].find("ShowMyNameListWindow"), std::string::npos);
}

// Typed quotes and pattern characters find only what holds them, in every
// query that takes typed text, and change no SQL.
TEST_F(ItemQueries, TypedPatternCharactersMatchOnlyThemselves) {
    // Unescaped, 8% would match any card containing an 8, so 8800001 and others would appear
    // beside 88%1.
    look(nlMemberCard, 50, kCardDeskFilter, "8%");
    EXPECT_EQ(l.column(1), "88%1");
    // An undoubled quote would end the SQL literal early, and a bare underscore would stand for
    // any one character.
    l.typeText("'_");
    l.f8();
    EXPECT_EQ(l.column(1), "88'_1");

    NewerLookup items({}, kRows);
    StandIns::install();
    items.list->setLookUpClassID(4);
    items.attach(nlItem);
    // Item 02.002 is the one that holds all these texts. Unescaped, [x] would be a set matching a
    // plain x, and %_ would match any text that is not empty.
    for (const char* typed : {"'Neil", "50%", "%_", "[x]", "]"}) {
        items.typeText(typed);
        items.f8();
        EXPECT_EQ(items.column(1), "02.002") << typed;
    }
    items.typeText("_");
    items.f8();
    EXPECT_EQ(items.column(1), "02.002") << "an underscore is no wildcard";
    // A query broken by a quote would have left an entry here, even if the list still showed the
    // earlier row.
    EXPECT_TRUE(lookuptest::LookupShop::logged().empty());
}

}  // namespace
