// The registered subsystems read from the settings store, and the host
// window proxy.
#include "Fixture.h"
#include "ZarVBF/ParentWindow.h"
#include "ZarVBF/XWF.h"
#include "automation/SafeArray.h"
#include "system/TemporarySettings.h"
#include "system/VbSettings.h"

namespace zarvbf_test {

using ZarVBF::XWF;

namespace {

// The settings object is a member, so it exists before a test body starts and goes after it ends.
// The exact counts below rely on a store without entries from elsewhere.
class OvpSettings : public ZarVBFTest {
protected:
    // Lists `section` under number `n` of "Systems" with the given values.
    void registerSystem(int n, const std::string& section, const std::string& name, const std::string& progID,
                        const std::string& caption, const std::string& isDefault = "",
                        const std::string& description = "") {
        sys::SaveSetting("Ovp", "Systems", std::to_string(n), section);
        // An empty value is not written at all, so an entry registered without a caption has no
        // Caption key rather than an empty one.
        auto put = [&](const char* key, const std::string& v) {
            if (!v.empty()) sys::SaveSetting("Ovp", section, key, v);
        };
        put("Name", name);
        put("ProgID", progID);
        put("Caption", caption);
        put("Default", isDefault);
        put("Description", description);
    }
    sys::TemporarySettings settings;
};

std::vector<std::string> namesOf(const ZarVBF::OvpSystems& list) {
    std::vector<std::string> names;
    for (const auto& s : list.systems()) names.push_back(s->name());
    return names;
}

// Number 7 is registered before 3, yet "alpha" comes first: the number decides, not the order of
// writing. An entry counts only if its name equals its section, regardless of letter case, and it
// has both a caption and a ProgID. "alpha" in section "Alpha" passes, "Gamma" in "Beta" does not.
// Entries that fail are passed over without an error.
TEST_F(OvpSettings, EntriesAreReadInNumberOrderAndCheckedAgainstTheirSection) {
    registerSystem(7, "Retail", "Retail", "QelRetail.Application", "零售管理", "0", "门店零售");
    registerSystem(3, "Alpha", "alpha", "Alpha.Application", "Alpha");
    registerSystem(4, "Beta", "Gamma", "Beta.Application", "Beta");  // name differs from its section
    registerSystem(5, "Delta", "Delta", "Delta.Application", "");    // no caption
    registerSystem(6, "Eps", "Eps", "", "Eps");                      // no programmatic identifier
    sys::SaveSetting("Ovp", "Systems", "8", "Missing");              // a section that holds nothing

    auto list = XWF::global().ovpSystems();
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"alpha", "Retail"}));
    EXPECT_EQ(list->count(), 2);
    auto retail = list->item(Variant("RETAIL"));
    EXPECT_EQ(retail->progID(), "QelRetail.Application");
    EXPECT_EQ(retail->caption(), "零售管理");
    EXPECT_EQ(retail->description(), "门店零售");
    EXPECT_FALSE(retail->isDefault());
    // Numeric indexes start at 1 and count the accepted entries, not the numbers in the settings:
    // "alpha" stands under 3 there but is item 1.
    EXPECT_EQ(list->item(Variant(1))->name(), "alpha");
    // Retail carries "0" and alpha no mark at all, so there is no default and the result is null.
    EXPECT_EQ(list->defaultSystem(), nullptr);

    // Late bound, with the errors of a collection.
    Variant systems = automation::CreateObject("ZarVBF.XWF")->get("OvpSystems");
    automation::Object& o = automation::objectOf(systems);
    EXPECT_EQ(o.get("Count").toLong(), 2);
    EXPECT_EQ(automation::objectOf(o.call("Item", "ALPHA")).get("Caption").toString(), "Alpha");
    EXPECT_EQ(automation::objectOf(o.get("Item", 2)).get("Name").toString(), "Retail");
    Variant all = o.call("NewEnum");
    ASSERT_TRUE(all.isArray());
    EXPECT_EQ(all.arr()->size(), 2u);
    // 0 and 3 lie just outside the range 1 to 2, and "Beta" was registered but not accepted. All
    // three must give error 5, invalid procedure call.
    for (Variant bad : {Variant(0), Variant(3), Variant("Beta")}) {
        try {
            o.call("Item", bad);
            ADD_FAILURE() << "no error for " << bad.toString();
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

// The mark is read as a number and anything but zero counts, so "2" and "-1" are true while "yes"
// has no numeric value and is false. Three entries are marked here, and the first of them, S1,
// wins.
TEST_F(OvpSettings, TheFirstEntryMarkedDefaultIsTheDefaultSystem) {
    struct Case {
        const char* text;
        bool isDefault;
    };
    const Case cases[] = {{"1", true}, {"-1", true}, {"2", true}, {"0", false}, {"", false}, {"yes", false}};
    int n = 1;
    for (const auto& c : cases) {
        std::string name = "S" + std::to_string(n);
        registerSystem(n++, name, name, name + ".App", name, c.text);
    }
    auto list = ZarVBF::OvpSystems::read();
    ASSERT_EQ(list->count(), 6);
    // systems() counts from 0, in step with the cases, unlike item(), which starts at 1.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(list->systems()[i]->isDefault(), cases[i].isDefault) << cases[i].text;
    ASSERT_NE(list->defaultSystem(), nullptr);
    EXPECT_EQ(list->defaultSystem()->name(), "S1");
}

TEST_F(OvpSettings, TheListIsReadOnceAndSharedByEveryCaller) {
    registerSystem(1, "Retail", "Retail", "QelRetail.Application", "零售");
    auto first = XWF::global().ovpSystems();
    registerSystem(2, "Member", "Member", "QelMCBaseData.Application", "会员");
    auto second = XWF::create()->ovpSystems();
    // This compares the pointers: two different XWF objects hand out the same list, not equal
    // copies.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->count(), 1) << "later settings are not seen";
}

// "Retail" and "retail" each match their own section, but as keys they are the same because letter
// case is ignored.
TEST_F(OvpSettings, TwoEntriesWithOneNameFailAndTheNextRequestTriesAgain) {
    registerSystem(1, "Retail", "Retail", "QelRetail.Application", "零售");
    registerSystem(2, "RETAIL", "retail", "QelRetail.Application", "零售");
    try {
        XWF::global().ovpSystems();
        ADD_FAILURE() << "no error for a name given twice";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::KeyAlreadyAssociated);
    }
    // Entry 2 now points to a section without values and is passed over, which leaves one system.
    // The call succeeds only because the failed reading was not kept as the shared list.
    sys::SaveSetting("Ovp", "Systems", "2", "Other");
    EXPECT_EQ(XWF::global().ovpSystems()->count(), 1);
}

TEST(ParentWindow, EveryWriteIsAnnouncedAndClicksAreHandedOn) {
    // This test does not use the fixture, so it registers the classes itself before CreateObject
    // can find one.
    ZarVBF::registerClasses();
    auto window = automation::CreateObject("ZarVBF.ParentWindow");
    std::vector<std::string> changes;
    window->events().connect("PropertyChanged", [&](std::span<Variant> a) { changes.push_back(a[0].toString()); });

    window->let("Caption", Variant("会员卡"));
    // The same caption is written a second time on purpose: the event is raised for each write,
    // not only for a change of value.
    window->let("Caption", Variant("会员卡"));
    window->let("StatusString", Variant("就绪"));
    auto toolbar = std::make_shared<automation::DynamicObject>("Toolbar");
    // Objects are assigned with set, plain values with let; both ways have to announce the
    // property.
    window->set("ToolBar", Variant(toolbar));
    window->set("Icon", Variant(toolbar));
    EXPECT_EQ(changes, (std::vector<std::string>{"Caption", "Caption", "StatusString", "ToolBar", "Icon"}));
    EXPECT_EQ(window->get("Caption").toString(), "会员卡");
    EXPECT_EQ(window->get("StatusString").toString(), "就绪");
    EXPECT_EQ(window->get("ToolBar").obj(), toolbar);
    EXPECT_EQ(window->get("Icon").obj(), toolbar);
    EXPECT_EQ(changes.size(), 5u) << "reads raise nothing";

    auto tool = std::make_shared<automation::DynamicObject>("Tool");
    Variant t(tool);
    EXPECT_FALSE(window->call("FireToolBarClick", automation::byRef(t)).toBool()) << "nobody used it";
    automation::ObjectPtr clicked;
    // The second argument arrives as False and is passed by reference. What the handler writes
    // into it becomes the result of FireToolBarClick, so the host can tell whether the click was
    // dealt with.
    window->events().connect("ToolBarClick", [&](std::span<Variant> a) {
        clicked = a[0].obj();
        EXPECT_FALSE(a[1].toBool());
        a[1] = Variant(true);
    });
    EXPECT_TRUE(window->call("FireToolBarClick", automation::byRef(t)).toBool());
    EXPECT_EQ(clicked, tool);

    automation::ObjectPtr opened;
    window->events().connect("MenuBandOpen", [&](std::span<Variant> a) { opened = a[0].obj(); });
    auto band = std::make_shared<automation::DynamicObject>("Band");
    Variant b(band);
    window->call("FireMenuBandOpen", automation::byRef(b));
    EXPECT_EQ(opened, band);
}

}  // namespace

}  // namespace zarvbf_test
