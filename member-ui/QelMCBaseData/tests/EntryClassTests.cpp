// The entry class as other components reach it: by either programmatic
// identifier, late-bound.
#include <gtest/gtest.h>

#include "MemberUiShop.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "ui/Application.h"
#include "ui/Session.h"

namespace {

// The only card type in these shops, so 09 is a number no type has.
const char* const GoldType =
    "insert into T_Pos_VipType (FTypeId, type_name, FLimiteCount, FSaleWay, FPriceType, FAccFlag, FSavingFlag)"
    " values ('01', '金卡', 0, '0', '0', '1', '1');";

}  // namespace

// Entity 51 is the card types. A number that is found gives a Dictionary of the type's columns; an
// unknown or empty one gives a null object and raises no error.
TEST(EntryClass, ReadsACardTypeByNumberAndNothingForNoneOrAnUnknownOne) {
    MemberUiShop shop(GoldType);
    auto entry = automation::CreateObject("ZarMCBaseData.Application");
    automation::Variant found = entry->call("GetMCBaseDataByNumber", 51, "01");
    ASSERT_TRUE(found.isObject());
    auto type = std::dynamic_pointer_cast<lumo::Dictionary>(found.toObject());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->item("type_name").toString(), "金卡");
    EXPECT_TRUE(entry->call("GetMCBaseDataByNumber", 51, "09").toObject() == nullptr);
    EXPECT_TRUE(entry->call("GetMCBaseDataByNumber", 51, "").toObject() == nullptr);
}

// The two calls refuse differently: ShowBaseData raises InvalidCall, while ShowFormReturn gives a
// null object, as it does for entity 53.
TEST(EntryClass, WindowsOutsideTheLibraryOpenNothingAndSayWhy) {
    MemberUiShop shop;
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    // Counted before the calls, so that a form left behind by a refused one would show in the last
    // check.
    size_t formsBefore = ui::app().forms().size();
    for (int entity : {7, 54}) {
        try {
            entry->call("ShowBaseData", entity);
            // Reached only when the call did not throw; the failure is noted and the loop goes on.
            ADD_FAILURE() << entity << " opened";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), automation::err::InvalidCall) << entity;
        }
        EXPECT_TRUE(entry->call("ShowFormReturn", entity).toObject() == nullptr) << entity;
    }
    EXPECT_TRUE(entry->call("ShowFormReturn", 53).toObject() == nullptr);
    EXPECT_EQ(ui::app().forms().size(), formsBefore);
}

TEST(EntryClass, TheSessionEndingWhileThePickerWaitsIsNoEmptyPick) {
    // The driver has no input left for the card-type picker: the stop passes
    // ShowFormReturn instead of reading as "nothing picked".
    MemberUiShop shop(GoldType);
    // The session has no script, so the picker finds no input as soon as it waits.
    ui::Session s;
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    EXPECT_THROW(entry->call("ShowFormReturn", 51), automation::SessionStop);
}

// No shop is set up, so these calls have to work without one. The amount goes in by reference and
// must come back unchanged. The round trip keeps the value but not the text, 1234.50 returning as
// 1234.5, and an empty amount gives 0.
TEST(EntryClass, ScramblesAmountsBothWaysAndHasNoCardStatus) {
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    automation::Variant amount("1234.50");
    automation::Variant stored = entry->call("EncryptAmtVIP", automation::byRef(amount));
    EXPECT_NE(stored.toString(), "1234.50");
    EXPECT_EQ(amount.toString(), "1234.50");
    EXPECT_EQ(entry->call("DecryptAmtVIP", automation::byRef(stored)).toString(), "1234.5");
    automation::Variant empty("");
    EXPECT_EQ(entry->call("EncryptAmtVIP", automation::byRef(empty)).toString(), "0");
    // The status is an empty string for a card number, not an error.
    EXPECT_EQ(entry->call("GetVIPStatus", "A0001").toString(), "");
}
