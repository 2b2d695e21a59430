// The lookup edit binder over the host's account dialog: what the box shows
// with and without the focus, which leavings look the typed number up, when
// itemIdChanged is raised, and a handler that cancels the leaving check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RetailUiShop.h"
#include "clsLookUpEdit.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

// The ids differ from the numbers typed: 6001 is id 3, 6051 is id 4 and 6601 is id 5. The scripts
// type numbers while the checks compare ids. An answer in the dialog is a place in its list and
// not an id: after 6601 is typed, answer 1 gives id 5.
constexpr const char* kBinderAccounts = R"(
insert into t_Account (FAccountID, FNumber, FName) values (3, '6001', '主营业务收入');
insert into t_Account (FAccountID, FNumber, FName) values (4, '6051', '其他业务收入');
insert into t_Account (FAccountID, FNumber, FName) values (5, '6601', '销售费用');
)";

// A box bound to account 3 (6001), its button and another box.
class BinderTestForm : public ui::Form {
public:
    // The member initializers below run before this body, in the order declared, so the three
    // controls exist when attach takes them. The change handler is registered last but one, after
    // the first text is set, so nothing raised during setup could be counted.
    BinderTestForm() : Form("frmBinderTest") {
        txtItem.setTabIndex(0);
        btnItem.setTabIndex(1);
        txtOther.setTabIndex(2);
        binder.attach(txtItem, btnItem, "40", "3", "6001", "主营业务收入", true, true, 118, true);
        // Set through the binder and not typed, so it does not count as an edit; the first case
        // relies on this.
        binder.programmerSetText("6001");
        binder.onItemIdChanged([this] { ++changes; });
        // Cancels the leaving check only when the focus is going to the button. The typed number
        // then stays in the box for the button's own lookup, instead of being looked up on the way
        // there.
        binder.onBeforeLostFocus([this](bool& cancel) { cancel = binder.focusTarget() == &btnItem; });
    }
    ui::TextBox& txtItem = add<ui::TextBox>("txtItem");
    ui::CommandButton& btnItem = add<ui::CommandButton>("btnItem");
    ui::TextBox& txtOther = add<ui::TextBox>("txtOther");
    QelLSBaseData::clsLookUpEdit binder;
    int changes = 0;
};

}  // namespace

// Each case starts from a form freshly bound to account 3 and compares the id, the number of
// events and the text left in the box.
TEST(LookupEditBinder, LeavingAndPickingFollowTheAttachedAccount) {
    struct Case {
        const char* what;
        const char* script;
        // The id the binder holds at the end; empty when no account is left.
        const char* newId;
        int changes;
        const char* boxText;
    };
    // The event count follows the account first attached, not the one picked last. In the case
    // that types 6051 and then 6001, the id goes 3, 4, 3 and the count stays at 1, because the
    // second pick returns to the attached id. Losing the account, by blanks or by an unresolved
    // entry, empties the id and raises nothing.
    const Case cases[] = {
        {"a text the program wrote is no edit: no lookup on leaving", R"(
            focus txtItem
            expect txtItem 6001
            focus txtOther
         )",
         "3", 0, "主营业务收入"},
        {"blanks clear the account without an event", R"(
            focus txtItem
            set txtItem "  "
            focus txtOther
         )",
         "", 0, "  "},
        {"the attached account typed again raises nothing", R"(
            focus txtItem
            set txtItem 600
            set txtItem 6001
            focus txtOther
            expect dialog-contains 6001
            answer 1
         )",
         "3", 0, "主营业务收入"},
        {"another account raises once, going back to the first raises nothing more", R"(
            focus txtItem
            set txtItem 6051
            focus txtOther
            answer 1
            expect txtItem 其他业务收入
            focus txtItem
            expect txtItem 6051
            set txtItem 6001
            focus txtOther
            answer 1
         )",
         "3", 1, "主营业务收入"},
        {"moving to the button cancels the check: what was typed stays, nothing is looked up", R"(
            focus txtItem
            set txtItem 6601
            focus btnItem
         )",
         "3", 0, "6601"},
        {"the button looks up what was typed", R"(
            focus txtItem
            set txtItem 6601
            focus btnItem
            click btnItem
            expect dialog-contains （6601）
            answer 1
         )",
         "5", 1, "6601"},
        {"an entry the dialog does not resolve is wiped and the focus goes back", R"(
            focus txtItem
            set txtItem 9999
            focus txtOther
            expect dialog-contains 会计科目
            answer Cancel
            expect focus txtItem
         )",
         "", 0, ""},
        {"F7 opens the dialog with the current number", R"(
            focus txtItem
            key {F7}
            expect dialog-contains （6001）
            answer 1
            focus txtOther
         )",
         "3", 0, "主营业务收入"},
        {"the button picks another account", R"(
            focus txtItem
            set txtItem ""
            focus txtOther
            click btnItem
            answer 3
         )",
         "5", 1, "6601"},
    };
    RetailUiShop shop(kBinderAccounts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held here so that the binder and the box can still be read after the window has closed.
        auto form = std::make_shared<BinderTestForm>();
        // The script has to be in place before the modal show, which returns only when the form
        // closes; the added close step ends every case.
        ui::Session s(std::string(c.script) + "\nclose\n");
        form->show(ui::vbModal);
        EXPECT_TRUE(s.finished()) << s.transcript();
        EXPECT_EQ(form->binder.NewItemID(), c.newId);
        EXPECT_EQ(form->changes, c.changes);
        EXPECT_EQ(form->txtItem.text(), c.boxText);
        // The attached id stays 3 whatever was picked or cleared.
        EXPECT_EQ(form->binder.OldItemId(), "3");
    }
}
