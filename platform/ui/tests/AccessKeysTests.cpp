// Access keys: Alt and the letter a caption marks act as the caption
// promises (a button pressed, a box a label names focused, a check box
// ticked, a tab chosen), and a window opens with the focus where a clerk
// types at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/SSTab.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

class KeysForm : public ui::Form {
public:
    KeysForm() : Form("KeysForm") {
        chkContinue.setCaption("连续新增(&A)");
        lblName.setCaption("名称(&N)");
        cmdSearch.setCaption("查询(&S)");
        cmdSave.setCaption("确定(&O)");
        cmdCancel.setCaption("取消(&C)");
        cmdPrint.setCaption("打印(&P)");
        cmdPreview.setCaption("预览(&P)");
        fraMore.setCaption("更多(&M)");
        tabs.setTabs(2);
        tabs.setTabCaption(0, "基本(&B)");
        tabs.setTabCaption(1, "附加(&D)");
        txtMore.setContainer(&fraMore);
        cmdSearch.onClick([this] { ++searches; });
        cmdCancel.onClick([this] { unload(); });
        txtName.onValidate([this](bool& cancel) { cancel = txtName.text() == "refused"; });
    }
    ui::CheckBox& chkContinue = add<ui::CheckBox>("chkContinue");
    ui::SSTab& tabs = add<ui::SSTab>("tabs");
    ui::TextBox& txtNumber = add<ui::TextBox>("txtNumber");
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::Frame& fraMore = add<ui::Frame>("fraMore");
    ui::TextBox& txtMore = add<ui::TextBox>("txtMore");
    ui::CommandButton& cmdSearch = add<ui::CommandButton>("cmdSearch");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::CommandButton& cmdPreview = add<ui::CommandButton>("cmdPreview");
    int searches = 0;
};

}  // namespace

TEST(AccessKeys, EachCaptionsKeyDoesWhatTheCaptionPromises) {
    ui::Session s;
    auto f = std::make_shared<KeysForm>();
    f->show();
    // A button is pressed, the focus coming to it as with the mouse.
    s.run("key %s\nexpect focus cmdSearch");
    EXPECT_EQ(f->searches, 1);
    // A label gives the focus to the box it names, a frame to what it holds.
    s.run("key %n\nexpect focus txtName\nkey %m\nexpect focus txtMore");
    // A check box is ticked, a tab chosen.
    s.run("key %a\nexpect chkContinue 1\nkey %d\nexpect tabs.Tab 1");
    // A letter alone where no character is taken (on a button) is the
    // same key; in a box it is typed.
    s.run("focus cmdSave\ntype s\nfocus txtNumber\ntype s\nexpect txtNumber s");
    EXPECT_EQ(f->searches, 2);
    // The box being left may refuse, as with the mouse: nothing is pressed.
    s.run("focus txtName\ntype refused\nkey %s\nexpect focus txtName");
    EXPECT_EQ(f->searches, 2);
    s.run("key ^a\ntype ok\nkey %c");
    EXPECT_FALSE(f->isLoaded());
}

TEST(AccessKeys, AKeyMarkedTwiceGoesRoundAndOneOutOfReachDoesNothing) {
    ui::Session s;
    auto f = std::make_shared<KeysForm>();
    int printed = 0;
    f->cmdPrint.onClick([&] { ++printed; });
    f->cmdPreview.onClick([&] { ++printed; });
    f->show();
    s.run("key %p\nexpect focus cmdPrint\nkey %p\nexpect focus cmdPreview\nkey %p\nexpect focus cmdPrint");
    EXPECT_EQ(printed, 0);
    f->cmdSearch.setEnabled(false);
    f->chkContinue.setVisible(false);
    s.run("focus txtNumber\nkey %s\nkey %a\nexpect focus txtNumber\nexpect chkContinue 0");
    EXPECT_EQ(f->searches, 0);
}

TEST(AccessKeys, AWindowOpensWithTheFocusInItsFirstInputBox) {
    {
        // Before the first box in tab order: a check box and a tab strip.
        ui::Session s;
        auto f = std::make_shared<KeysForm>();
        f->show();
        s.run("expect focus txtNumber");
    }
    {
        // Where the window's code gives the focus to a control, it keeps it.
        ui::Session s;
        auto f = std::make_shared<KeysForm>();
        f->onLoad([&] { f->cmdSave.setFocus(); });
        f->show();
        s.run("expect focus cmdSave");
    }
    {
        // Without any box that can take it: the first tab stop.
        ui::Session s;
        auto f = std::make_shared<KeysForm>();
        for (ui::TextBox* t : {&f->txtNumber, &f->txtName, &f->txtMore}) t->setEnabled(false);
        f->show();
        s.run("expect focus chkContinue");
    }
}
