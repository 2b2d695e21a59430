/*
 * Drives a name list through the text box of the fixture's form and checks what list, box and
 * caller may expect of each other. An attached list sees the box's messages itself, and the
 * forwarding members then do nothing; without attaching, the caller forwards messages or passes
 * keys to onKeyDown. Further tests cover who gets Enter and Esc, the end of the subclassing, and
 * errors raised while rows load. Results that differ between the two editions are chosen by
 * kEdition.
 */
#include "NameListFixture.h"
#include "automation/Error.h"
#include "ui/MessageHook.h"

namespace ZARNLLIB_NAMESPACE::testing {
namespace {

using automation::Variant;

TEST_F(NameListTest, HiddenListOnlyReportsTheTypedCharacters) {
    numbered(3);
    attach();
    std::vector<int32_t> keysPressed;
    int selChanged = 0;
    list->events().connect("KeyPressed", [&](std::span<Variant> a) { keysPressed.push_back(a[0].toLong()); });
    list->events().connect("SelChanged", [&](std::span<Variant>) { ++selChanged; });
    keys("ab");
    EXPECT_EQ(keysPressed, (std::vector<int32_t>{97, 98}));
    EXPECT_EQ(selChanged, 0);
    EXPECT_FALSE(list->visible());
    EXPECT_TRUE(returned.empty());
}

TEST_F(NameListTest, ChineseTypedThroughAnInputMethodPassesAsCharacters) {
    rows({{"会员卡"}, {"会员甲"}, {"商品"}});
    attach();
    std::vector<int32_t> keysPressed;
    list->events().connect("KeyPressed", [&](std::span<Variant> a) { keysPressed.push_back(a[0].toLong()); });
    list->show();
    keys("会员甲");
    EXPECT_EQ(keysPressed.size(), 3u);
    EXPECT_EQ(form->txtCode.text(), "会员甲");
    ASSERT_TRUE(list->visible());
    // "会员" fits rows 1 and 2 alike; only the third character decides for row 2.
    EXPECT_EQ(w().selRow(), 2);
    // Positions are bytes: three double-byte characters end at 6.
    int64_t sel = form->txtCode.dispatchMessage({form->txtCode.hWnd(), ui::wm::EmGetSel, 0, 0});
    // The low word is the start of the selection, which equals its end for a bare caret.
    EXPECT_EQ(sel & 0xFFFF, 6);
    EXPECT_EQ(form->txtCode.dispatchMessage({form->txtCode.hWnd(), ui::wm::GetTextLength, 0, 0}), 6);
    keys("{ENTER}");
    EXPECT_EQ(form->txtCode.text(), "会员甲");
    EXPECT_EQ(returned.size(), 1u);
}

TEST_F(NameListTest, WhileShownEnterAndEscAreTheListsNotTheFormsButtons) {
    numbered(3);
    attach();
    boxHolds("00002");
    list->show();
    keys("{ESC}");
    EXPECT_FALSE(list->visible());
    EXPECT_EQ(form->cancelClicks, 0);
    list->show();
    keys("{ENTER}");
    EXPECT_EQ(returned.size(), 1u);
    EXPECT_EQ(form->okClicks, 0);
    // With the list closed the form's buttons take them again.
    keys("{ENTER}{ESC}");
    EXPECT_EQ(form->okClicks, 1);
    EXPECT_EQ(form->cancelClicks, 1);
}

TEST_F(NameListTest, ShowWithoutRowsOrWindowShowsNothing) {
    list->data()->setCols(2);
    list->data()->setRows(0);
    attach();
    list->show();
    EXPECT_FALSE(list->visible());
    numbered(2);
    // Rows exist now, so the zero window handle alone keeps the list from opening.
    list->setObjectWindow(0);
    list->show();
    EXPECT_FALSE(list->visible());
}

TEST_F(NameListTest, AttachingTwiceLeavesOneHook) {
    numbered(3);
    attach();
    attach();
    int keyPressed = 0;
    list->events().connect("KeyPressed", [&](std::span<Variant>) { ++keyPressed; });
    // A second hook would report this one "a" twice; after a single detach no hook may be left to
    // report "b".
    keys("a");
    EXPECT_EQ(keyPressed, 1);
    list->detach();
    keys("b");
    EXPECT_EQ(keyPressed, 1);
}

TEST_F(NameListTest, ReleasingTheListEndsItsSubclassing) {
    numbered(3);
    attach();
    list->show();
    std::weak_ptr<NameList> gone = list;
    // This must be the last strong reference. If the subclassing or an event connection held
    // another, the list would outlive this line and go on taking keys such as Down.
    list.reset();
    EXPECT_TRUE(gone.expired());
    keys("ab{DOWN}");
    EXPECT_EQ(form->txtCode.text(), "ab");
}

TEST_F(NameListTest, ForwardedModeHandsOnlyTheObjectWindowsMessages) {
    numbered(20);
    list->setObjectWindow(form->txtCode.hWnd());
    list->show();
    ASSERT_TRUE(list->visible());
    // Tells the caller whether to pass the message on to the window; it starts as false so that
    // true proves the call set it.
    bool exec = false;
    // Another window: nothing happens.
    EXPECT_EQ(list->enterWindowProc(form->txtOther.hWnd(), 256, 40, 0, exec), 0);
    EXPECT_TRUE(exec);
    EXPECT_EQ(w().selRow(), 0);
    // The object window: Down is used and must not reach the box.
    list->enterWindowProc(form->txtCode.hWnd(), 256, 40, 0, exec);
    EXPECT_FALSE(exec);
    EXPECT_EQ(w().selRow(), 1);
    // With NoKeyDownKeyUp the caller passes keys: key messages are not used.
    list->setNoKeyDownKeyUp(true);
    list->show();
    list->enterWindowProc(form->txtCode.hWnd(), 256, 40, 0, exec);
    EXPECT_TRUE(exec);
    int16_t key = 40, shift = 0;
    EXPECT_TRUE(list->onKeyDown(key, shift));
    // A used key is set to 0 so that the caller finds nothing left to act on. The selection goes
    // from 1 to 2 because the forwarded message above moved nothing.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w().selRow(), 2);
    key = 40;
    shift = 1;
    EXPECT_FALSE(list->onKeyDown(key, shift));
    EXPECT_EQ(key, 40);
    // NotLocate holds for one message.
    list->setNotLocate(true);
    list->leaveWindowProc(form->txtCode.hWnd(), 258, 'a', 0);
    EXPECT_FALSE(list->notLocate());
}

// The attached list already gets its keys from the hook; acting here as well would move the
// selection twice for one press.
TEST_F(NameListTest, OnKeyDownDoesNothingUnlessTheCallerPassesKeys) {
    numbered(20);
    attach();
    list->show();
    int16_t key = 40, shift = 0;
    EXPECT_FALSE(list->onKeyDown(key, shift));
    EXPECT_EQ(key, 40);
    // While attached the forwarding members do nothing.
    bool exec = false;
    EXPECT_EQ(list->enterWindowProc(form->txtCode.hWnd(), 256, 40, 0, exec), 0);
    EXPECT_TRUE(exec);
    EXPECT_EQ(w().selRow(), 0);
}

TEST_F(NameListTest, ClosedByItselfTheListIsNotVisible) {
    numbered(3);
    attach();
    boxHolds("00002");
    list->show();
    // Enter closes the list from inside, without a call to hide, and both ways of asking must
    // notice.
    keys("{ENTER}");
    EXPECT_FALSE(list->visible());
    EXPECT_FALSE(list->get("Visible").toBool());
}

TEST_F(NameListTest, AFailingRowRequestNeverBreaksTheTyping) {
    numbered(20);
    attach();
    list->show();
    // The error is raised while the list handles a keystroke and must not escape from it, or the
    // character could fail to reach the box.
    list->data()->events().connect("DataRequest",
                                   [](std::span<Variant>) { automation::raise(3021, "test", "no current record"); });
    list->data()->setRows(20);  // every row must be asked for again
    keys("01");
    EXPECT_EQ(form->txtCode.text(), "01");
}

TEST_F(NameListTest, GetSelLeftStringPerBuild) {
    form->txtCode.setText("ab 01.2");
    form->txtCode.setSelStart(5);
    // Left of the caret stands "ab 01"; the older list goes back to the space and returns "01",
    // while ".2" lies after the caret.
    std::string left = list->getSelLeftString(form->txtCode.hWnd());
    // The newer list gives the whole text; the older the name left of the caret.
    EXPECT_EQ(left, kEdition == Edition::Older ? "01" : "ab 01.2");
    form->txtCode.setText("");
    EXPECT_EQ(list->getSelLeftString(form->txtCode.hWnd()), "");
}

TEST_F(NameListTest, LateBoundMembersOfTheBuild) {
    auto o = std::static_pointer_cast<automation::Object>(list);
    EXPECT_NE(o->get("Data").toObject(), nullptr);
    o->let("ObjectWindow", form->txtCode.hWnd());
    EXPECT_EQ(o->get("ObjectWindow").toLong(), form->txtCode.hWnd());
    const bool hasDetach1 = o->idOfName("Detach1") != automation::DispIdUnknown;
    EXPECT_EQ(hasDetach1, kEdition == Edition::Older);
}

}  // namespace
}  // namespace ZARNLLIB_NAMESPACE::testing
