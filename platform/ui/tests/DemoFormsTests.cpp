// The list form opens its modal editor, which asks before saving; driven end
// to end by a script.
#include <gtest/gtest.h>

#include "ui/Session.h"
#include "uiDemoForms/DemoListForm.h"

using namespace ui;

// The script is handed to the Session before the list exists and plays inside show(vbModal), which
// comes back once the script has closed the list. The checks below therefore read a form that is
// already unloaded but still held by its shared_ptr.
TEST(DemoForms, AddThroughTheModalEditorWithConfirmation) {
    Session s(R"(
        expect disabled cmdEdit          # nothing is selected yet
        pick lvItems K_B01
        expect enabled cmdEdit
        click cmdAdd
        expect form DemoEditForm
        expect focus txtCode
        expect disabled cmdOK            # no name yet
        click cmdCancel                  # cancelling leaves the list as it was
        expect form DemoListForm
        click cmdAdd
        type "D-1"
        key {ENTER}                      # Validate refuses the hyphen
        expect dialog "The code takes letters and digits only."
        answer OK
        expect focus txtCode
        set txtCode D01
        key {ENTER}                      # Enter moves on like Tab (OK is still disabled)
        expect focus txtName
        type Dates
        expect enabled cmdOK
        key {ENTER}                      # now Enter clicks the default button
        expect dialog "Save the record?"
        answer No                        # the editor stays open
        expect form DemoEditForm
        click cmdOK
        expect title Record
        answer Yes
        expect form DemoListForm
        expect sbInfo "Saved D01 | 4 records"
        sort lvItems 1
        close
    )");
    auto list = std::make_shared<uidemo::DemoListForm>();
    list->show(vbModal);

    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(list->isLoaded());
    // Only the editor answered Yes adds a row; the cancelled one and the answer No add none.
    ASSERT_EQ(list->lvItems.itemCount(), 4);
    EXPECT_EQ(list->lvItems.item(Variant(1)).text(), "A01");  // sorted by code
    ListItem* added = list->lvItems.findKey("K_D01");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->subItem(1), "Dates");
    EXPECT_EQ(added->subItem(2), "No");

    // In order: the refused hyphen at 0, the save question answered No at 1, and the same question
    // answered Yes at 2. ASSERT stops the test before a shorter list could be indexed.
    ASSERT_EQ(s.dialogs().size(), 3u);
    EXPECT_EQ(s.dialogs()[1].request.text, "Save the record?");
    EXPECT_EQ(s.dialogs()[1].request.style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(s.dialogs()[1].answer.button, vbNo);
    EXPECT_EQ(s.dialogs()[2].answer.button, vbYes);
}

TEST(DemoForms, UnexpectedDialogFailsWithItsText) {
    Session s(R"(
        click cmdAdd
        set txtName Dates
        click cmdOK
        click cmdCancel
    )");
    auto list = std::make_shared<uidemo::DemoListForm>();
    try {
        list->show(vbModal);
        FAIL() << "the script should have failed";
    } catch (const ScriptFailure& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("第 5 行"), std::string::npos) << what;
        EXPECT_NE(what.find("Please enter a code."), std::string::npos) << what;
    }
}

TEST(DemoForms, ScriptEndingWhileAModalFormWaitsFails) {
    // Nothing is left to close the editor this opens, so the failure must end the modal wait and
    // name the waiting form.
    Session s("click cmdAdd");
    auto list = std::make_shared<uidemo::DemoListForm>();
    try {
        list->show(vbModal);
        FAIL() << "the script should have failed";
    } catch (const ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("DemoEditForm"), std::string::npos) << e.what();
    }
}
