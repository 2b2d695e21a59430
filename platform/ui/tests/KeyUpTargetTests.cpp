// A key's release goes where the focus is when the key comes up, as a
// window system sends it: a key whose press moved the focus on is released
// on the control that has the focus now, not on the one it left.
#include <gtest/gtest.h>

#include "ui/Keyboard.h"
#include "ui/PopupWindow.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

// Enter moves on as Tab does (the form sees the keys first); the first box
// opens its list on each key it releases and closes it when it loses the
// focus, as a box with a popup name list does.
class EnterMovesOnForm : public Form {
public:
    EnterMovesOnForm() : Form("EnterMovesOnForm") {
        setKeyPreview(true);
        onKeyDown([](int& keyCode, int) {
            if (keyCode == key::Return) SendKeys("{TAB}", true);
        });
        txtA.onKeyUp([this](int& keyCode, int) {
            releasedOnA.push_back(keyCode);
            list->place(0, 0, 100, 20);
        });
        txtA.onLostFocus([this] { list->hide(); });
        txtB.onKeyUp([this](int& keyCode, int) { releasedOnB.push_back(keyCode); });
    }
    TextBox& txtA = add<TextBox>("txtA");
    TextBox& txtB = add<TextBox>("txtB");
    std::shared_ptr<PopupWindow> list = std::make_shared<PopupWindow>();
    std::vector<int> releasedOnA, releasedOnB;
};

}  // namespace

TEST(KeyUpTarget, AKeyThatMovedTheFocusIsReleasedWhereTheFocusWentAndTheLeftBoxsListStaysClosed) {
    Session s;
    auto f = std::make_shared<EnterMovesOnForm>();
    f->show();
    s.run("focus txtA\ntype 8\nkey {ENTER}\nexpect focus txtB\nexpect popup closed\n");
    EXPECT_EQ(f->releasedOnA, std::vector<int>{'8'});
    EXPECT_EQ(f->releasedOnB, std::vector<int>{key::Return});
}
