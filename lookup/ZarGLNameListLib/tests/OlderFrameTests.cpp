// The older list's triggers, row records, pictures and failures.
#include <gtest/gtest.h>

#include "GLNameListShared/Pictures.h"
#include "OlderFixture.h"
#include "automation/Convert.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "ui/StdPicture.h"
#include "vb/Clock.h"

using namespace ZarGLNameListLib;
using automation::Variant;
using lookuptest::OlderLookup;

namespace {

std::string pictureName(const Variant& p) {
    auto picture = std::dynamic_pointer_cast<ui::StdPicture>(p.isObject() ? p.toObject() : nullptr);
    return picture ? picture->name() : std::string("<none>");
}

}  // namespace

TEST(OlderFrame, FocusAndAPointOpenTheNumberListWithHotTrace) {
    OlderLookup l;
    l.list->itemClassID = 4;
    l.attach(nlItem);
    l.send(ui::wm::SetFocus, 0);
    EXPECT_FALSE(l.popup().visible) << "without HotTrace the focus opens nothing";
    l.list->hotTrace = true;
    l.session.advance(20);
    l.send(ui::wm::SetFocus, 0);
    EXPECT_TRUE(l.popup().visible);
    EXPECT_EQ(l.data().rows(), 4);

    l.typeText("02");
    l.session.advance(20);
    l.send(ui::wm::Char, '.');
    EXPECT_EQ(l.column(1), "02.001,02.002");

    // A point is an ordinary character for the other types.
    OlderLookup units;
    units.list->hotTrace = true;
    units.list->unitGroupID = 1;
    units.attach(nlUnit);
    units.send(ui::wm::Char, '.');
    EXPECT_FALSE(units.popup().visible);
}

TEST(OlderFrame, TwoTriggersWithinAHundredthOfASecondBuildTheListOnce) {
    OlderLookup l;
    l.list->hotTrace = true;
    l.attach(nlCurrency);
    l.send(ui::wm::SetFocus, 0);
    l.send(ui::wm::KeyDown, 119);
    EXPECT_EQ(l.popup().shows, 1);
    l.session.advance(20);
    l.send(ui::wm::KeyDown, 119);
    EXPECT_EQ(l.popup().shows, 2);
}

// The clock of the last list counts seconds since midnight: after midnight
// a time before the last one has passed, not a moment ago.
TEST(OlderFrame, TheNumberListOpensAgainPastMidnight) {
    OlderLookup l;
    l.attach(nlCurrency);
    vb::Clock::instance().setTime(automation::makeDate(2024, 1, 1, 23, 59, 59.995));
    l.send(ui::wm::KeyDown, 119);
    EXPECT_EQ(l.popup().shows, 1);
    vb::Clock::instance().setTime(automation::makeDate(2024, 1, 2, 0, 0, 0.001));
    l.send(ui::wm::KeyDown, 119);
    EXPECT_EQ(l.popup().shows, 2);
}

// A row record keeps its number and name; its short number is worked out
// against the parent of the list that shows it.
TEST(OlderFrame, AShortNumberFollowsTheCurrentParent) {
    OlderLookup l;
    l.attach(nlAccount);
    l.typeText("1002.");
    l.f8();
    EXPECT_EQ(l.column(0), "01,02");
    l.typeText("");
    l.f8();
    EXPECT_EQ(l.column(0), l.column(1)) << "a flat list shows whole numbers";

    // A name search after a child list: no number there is below that parent.
    l.typeText("1122.");
    l.f8();
    l.typeText("银行");
    l.f9();
    EXPECT_EQ(l.column(0), "1002.01,1002.02");
}

TEST(OlderFrame, PicturesAndTheirMap) {
    OlderLookup l;
    EXPECT_EQ(automation::errorNumberOf([&] { l.list->picture("1001"); }), automation::err::ObjectNotSet)
        << "no map before the first account list";
    l.list->setNameListType(nlSubMes);
    EXPECT_EQ(pictureName(l.list->picDefault), "<none>");
    l.list->setNameListType(nlAccount);
    EXPECT_EQ(pictureName(l.list->picDefault), "Detail");
    EXPECT_EQ(pictureName(l.list->picture("1002.02")), "Bank");
    EXPECT_EQ(pictureName(l.list->picture("1001")), "Cash");

    l.list->setPicture("6001", glnamelist::picture("Apple"));
    l.list->setNameListType(nlAccount);  // the map is not built again
    EXPECT_EQ(pictureName(l.list->picture("6001")), "Apple");
    l.attach(nlAccount);
    l.f8();
    EXPECT_EQ(pictureName(l.data().picture(7)), "Apple") << l.data().text(7, 1);
    l.list->setPicture("6001", Variant::nothing());
    EXPECT_EQ(pictureName(l.list->picture("6001")), "<none>");
    EXPECT_EQ(pictureName(l.data().picture(7)), "Apple") << "a row built before keeps its picture";
}

TEST(OlderFrame, DetachingWithoutABoxIsNoErrorAndDisabledBoxesShowNothing) {
    OlderLookup l;
    l.list->detach();
    l.list->detach1();
    l.form->txt.setLocked(true);
    l.attach(nlCurrency);
    l.f8();
    l.f9();
    EXPECT_FALSE(l.popup().visible);
    l.list->detach();
    EXPECT_FALSE(l.list->textBox());
}

// Typed quotes and pattern characters match themselves in every search.
TEST(OlderFrame, QuotesAndPatternCharactersInSearches) {
    for (const char* typed : {"O'Neil", "50%", "%_"}) {
        OlderLookup l;
        l.attach(nlAccount);
        l.typeText(typed);
        l.f9();
        EXPECT_EQ(l.column(1), "6601") << typed;
        l.list->itemClassID = 4;
        l.attach(nlItem);
        l.f9();
        EXPECT_EQ(l.column(1), "02.002") << typed;
    }
    OlderLookup none("answer OK");
    none.list->itemClassID = 4;
    none.attach(nlItem);
    none.typeText("*");
    none.f9();
    EXPECT_FALSE(none.popup().visible) << "a star is no wildcard";
    EXPECT_TRUE(lookuptest::LookupShop::logged().empty());
}

// A failing name search goes back to the subclasser: logged, and the key
// reaches the box.
TEST(OlderFrame, AFailingSearchIsLoggedAndTheKeyReachesTheBox) {
    OlderLookup l;
    l.list->itemClassID = 4;
    l.attach(nlItem);
    automation::Registry::instance().remove("ZarCorvGL.ItemSet");
    int keyDowns = 0;
    l.form->txt.onKeyDown([&](int&, int) { ++keyDowns; });
    l.typeText("果");
    l.f9();
    EXPECT_EQ(keyDowns, 1);
    ASSERT_EQ(lookuptest::LookupShop::logged().size(), 1u);
    EXPECT_NE(lookuptest::LookupShop::logged()[0].find("SubClass_LeaveWindowProc"), std::string::npos);
}
