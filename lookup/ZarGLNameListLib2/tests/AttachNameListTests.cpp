// The procedure the windows attach their pop-up name list with: made once,
// moved from box to box, set up as asked, the list never shown as the form
// opens, and never an error for a window that goes on without it.
#include <gtest/gtest.h>

#include "ZarGLNameListLib2/AttachNameList.h"
#include "automation/DynamicObject.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Keyboard.h"
#include "ui/Session.h"

namespace {

class TwoBoxForm : public ui::Form {
public:
    TwoBoxForm() : Form("TwoBoxForm") {}
    ui::InputTool& first = add<ui::InputTool>("first");
    ui::InputTool& second = add<ui::InputTool>("second");
};

std::shared_ptr<automation::DynamicObject> recordingNameList() {
    auto list = std::make_shared<automation::DynamicObject>("GLNameList");
    for (const char* p : {"LookUpClassID", "Filter", "NoKeyDownKeyUp", "HotTrace"}) list->property(p);
    for (const char* m : {"Detach", "AttachByHWnd", "ShowMyNameListWindow"})
        list->on(m, [](std::span<automation::Variant>) { return automation::Variant(); });
    return list;
}

}  // namespace

TEST(AttachNameList, MadeOnceMovedFromBoxToBoxAndSetUpAsAsked) {
    ui::Session session;
    auto form = std::make_shared<TwoBoxForm>();
    auto fake = recordingNameList();
    int made = 0;
    automation::Registry::Override stand;
    // The factory hands out the same object each time, so a second creation would go unseen
    // without the counter.
    stand.add("QelGLNameListLib2.GLNameList", [&] {
        ++made;
        return automation::ObjectPtr(fake);
    });
    automation::ObjectPtr nameList;
    int createdCalls = 0;
    auto created = [&](automation::Object&) { ++createdCalls; };
    // Direct attach before the form is shown, with the last setting false: nothing was attached
    // before, so there is no Detach, and the list is not asked to appear.
    EXPECT_TRUE(ZarGLNameListLib2::attachNameList(nameList, form->first, {51, "", true, 18, false}, created));
    EXPECT_TRUE(fake->callsOf("Detach").empty());
    EXPECT_TRUE(fake->callsOf("ShowMyNameListWindow").empty());
    // Asked to show the list, it shows it, except while the box's form
    // opens: the focus arriving in its first box shows nothing.
    form->second.onGotFocus([&] {
        ZarGLNameListLib2::attachNameList(nameList, form->second, {3, "FStatus = 1", false, 1, true}, created);
    });
    // With tab index 0 the second box takes the focus as the form opens, which runs its handler
    // during show(). Without this the opening case would not be tested.
    form->second.setTabIndex(0);
    form->show();
    EXPECT_TRUE(fake->callsOf("ShowMyNameListWindow").empty());
    // The focus has to leave the second box first, or setting it there again would raise no new
    // event.
    form->first.setFocus();
    form->second.setFocus();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(createdCalls, 1);
    // Three attaches take place: the direct one, the one while the form opens and the one on
    // return to the second box. The last two each detach first, giving 2, and the last alone shows
    // the list, giving 1.
    EXPECT_EQ(fake->callsOf("Detach").size(), 2u);
    EXPECT_EQ(fake->callsOf("ShowMyNameListWindow").size(), 1u);
    const auto attaches = fake->callsOf("AttachByHWnd");
    ASSERT_EQ(attaches.size(), 3u);
    EXPECT_EQ(attaches[0].args[0].toInteger(), form->first.subHWnd());
    EXPECT_EQ(attaches[0].args[2].toInteger(), 18);
    EXPECT_EQ(attaches[1].args[0].toInteger(), form->second.subHWnd());
    EXPECT_EQ(attaches[1].args[2].toInteger(), 1);
    // The one list object carries the settings of the latest attach: class 51 from the first box
    // has given way to 3.
    EXPECT_EQ(fake->get("LookUpClassID").toInteger(), 3);
    EXPECT_EQ(fake->get("Filter").toString(), "FStatus = 1");
    EXPECT_FALSE(fake->get("HotTrace").toBool());
    EXPECT_FALSE(fake->get("NoKeyDownKeyUp").toBool());
}

TEST(AttachNameList, AListThatCannotBeMadeOrAttachedIsNoError) {
    ui::Session session;
    auto form = std::make_shared<TwoBoxForm>();
    form->load();
    automation::ObjectPtr nameList;
    {
        automation::Registry::Override stand;
        stand.remove("QelGLNameListLib2.GLNameList");
        EXPECT_FALSE(ZarGLNameListLib2::attachNameList(nameList, form->first, {51, "", true, 18, true}));
        EXPECT_FALSE(nameList);
    }
    auto failing = recordingNameList();
    // Replaces the harmless handler set by recordingNameList(), so creation succeeds and the
    // attach itself raises error 5.
    failing->on("AttachByHWnd",
                [](std::span<automation::Variant>) -> automation::Variant { automation::raise(5, "GLNameList"); });
    automation::Registry::Override stand;
    stand.add("QelGLNameListLib2.GLNameList", [&] { return automation::ObjectPtr(failing); });
    EXPECT_FALSE(ZarGLNameListLib2::attachNameList(nameList, form->first, {51, "", true, 18, true}));
    EXPECT_TRUE(nameList) << "made, kept for the next box";
    // The raised error must not linger in Err, where a caller testing it after the attach would
    // take it for its own.
    EXPECT_EQ(automation::Err().number(), 0);
}
