// The pop-up name list of the card editor and the batch window: attached to
// the lookup box entered, with that box's class and list type, and a name
// picked in it becomes the box's item.
#include <gtest/gtest.h>

#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "frmBatchMakeCard.h"
#include "frmMCEdit.h"
#include "ui/Session.h"

using namespace QelMCBaseData;

namespace {

// Stands in for the name list while it lives: records what the window asks
// of it and picks a name as the list does when the clerk accepts a row.
class CardNameListStandIn {
public:
    // Declares the properties and methods the windows may use on the list. The methods answer an
    // empty value, so a window only leaves a record of its calls.
    CardNameListStandIn() {
        for (const char* p : {"LookUpClassID", "Filter", "NoKeyDownKeyUp", "HotTrace"}) list_->property(p);
        for (const char* m : {"Detach", "AttachByHWnd", "ShowMyNameListWindow"})
            list_->on(m, [](std::span<automation::Variant>) { return automation::Variant(); });
        stand_.add("QelGLNameListLib2.GLNameList", [this] {
            ++made;
            return automation::ObjectPtr(list_);
        });
    }
    // Raises ReturnName with id, number and name in that order. The tests see the id become the
    // box's itemId and the name its text.
    void pick(const std::string& id, const std::string& number, const std::string& name) {
        automation::Variant args[] = {automation::Variant(id), automation::Variant(number), automation::Variant(name)};
        list_->events().raise("ReturnName", args);
    }
    size_t callsOf(const char* member) const { return list_->callsOf(member).size(); }
    // The list type of the last attach.
    int64_t listType() const { return list_->callsOf("AttachByHWnd").back().args[2].toInteger(); }
    // Reads the property as it stands now, while listType reads the third argument of the last
    // attach and so needs at least one attach before it.
    int64_t classId() const { return list_->get("LookUpClassID").toInteger(); }

    int made = 0;

private:
    std::shared_ptr<automation::DynamicObject> list_ = std::make_shared<automation::DynamicObject>("GLNameList");
    // Declared after list_ so that it is destroyed first: the registration ends while the object
    // it hands out still exists.
    automation::Registry::Override stand_;
};

}  // namespace

// Walks one editor through entering, leaving and picking. The steps build on each other: the
// Detach count and the final close question depend on the earlier moves.
TEST(CardWindowNameList, TheEditorsLookupBoxesTakeTheListAndShowTheNumberWhileEntered) {
    MemberUiShop shop(memberCardRows());
    CardNameListStandIn list;
    ui::Session s;
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(1);
    editor->setCardTypeID("01");
    editor->setCardTypeName("普通卡");
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    editor->show(ui::vbModeless);
    EXPECT_FALSE(editor->box(6).enabled()) << "普通卡 takes no stored value";

    s.run("focus InputTool(2)\n");
    EXPECT_EQ(editor->box(2).text(), "01") << "the clerk edits the type's number";
    EXPECT_EQ(list.classId(), 51);
    EXPECT_EQ(list.listType(), 18);
    EXPECT_EQ(list.callsOf("ShowMyNameListWindow"), 1u);
    // Leaving box 2 without a pick must bring the name back in place of the number 01, and
    // swapping the two texts must not count as an edit.
    s.run("focus InputTool(3)\n");
    EXPECT_EQ(editor->box(2).text(), "普通卡");
    EXPECT_FALSE(editor->modified()) << "passing through a lookup box changes nothing";

    s.run("focus InputTool(2)\n");
    // Box 2 must be the entered box at this point, because the event itself names no box.
    list.pick("02", "02", "储值卡");
    EXPECT_EQ(editor->box(2).text(), "储值卡");
    EXPECT_EQ(editor->box(2).itemId(), "02");
    EXPECT_TRUE(editor->modified());
    EXPECT_TRUE(editor->box(6).enabled()) << "the picked type is applied";

    // Box 8 has another class and list type (3 and 1, after 51 and 18), so values left over from
    // box 2 would show here.
    s.run("focus InputTool(8)\n");
    EXPECT_EQ(list.classId(), 3);
    EXPECT_EQ(list.listType(), 1);
    EXPECT_EQ(list.made, 1);
    // Lookup boxes were entered three times (2, 2 again, then 8), which makes two moves of the
    // list and two Detach calls.
    EXPECT_EQ(list.callsOf("Detach"), 2u) << "one list, moved from box to box";
    EXPECT_EQ(editor->box(2).text(), "储值卡");
    // The pick left the editor modified, so cancelling asks first; No closes without saving.
    s.run("click cmdCancel\nexpect dialog 当前数据已修改，是否保存？\nanswer No\n");
}

// Unlike the card editor, entering the empty box here attaches the list without showing it; the
// first typed character shows it.
TEST(CardWindowNameList, TheBatchCardTypeBoxListsTypesAsTheClerkTypes) {
    MemberUiShop shop(memberCardRows());
    CardNameListStandIn list;
    ui::Session s;
    auto w = std::make_shared<frmBatchMakeCard>();
    w->show(ui::vbModeless);
    s.run("focus iptCard(1)\n");
    EXPECT_EQ(list.callsOf("AttachByHWnd"), 1u) << "an empty box takes the list when entered";
    EXPECT_EQ(list.callsOf("ShowMyNameListWindow"), 0u);
    EXPECT_EQ(list.classId(), 51);
    EXPECT_EQ(list.listType(), 18);

    s.run("set iptCard(1) 0\n");
    EXPECT_EQ(list.callsOf("ShowMyNameListWindow"), 1u);
    EXPECT_EQ(w->card(1).text(), "0") << "what the clerk types stays";
    // Typed text alone chooses no type, so the password stays closed until the pick below.
    EXPECT_FALSE(w->txtPwd.enabled());
    list.pick("02", "02", "储值卡");
    EXPECT_EQ(w->card(1).text(), "储值卡");
    EXPECT_EQ(w->card(1).itemId(), "02");
    EXPECT_TRUE(w->txtPwd.enabled()) << "the picked type's stored value opens the password";

    // Only the difference matters from here on, so the test does not depend on how many attaches
    // the typing and the pick caused.
    const size_t attached = list.callsOf("AttachByHWnd");
    // Leaves the filled box and enters it again: no new attach, and the name stays in the box.
    s.run("focus iptCard(5)\nfocus iptCard(1)\n");
    EXPECT_EQ(list.callsOf("AttachByHWnd"), attached) << "a box holding a type is not listed on entering";
    EXPECT_EQ(w->card(1).text(), "储值卡");
    s.run("click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
}
