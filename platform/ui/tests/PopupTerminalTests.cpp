// A person at the terminal sees an open list under the form, follows it as
// it changes and is told when it closes.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/Application.h"
#include "ui/PopupWindow.h"
#include "ui/Session.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

class BoxForm : public Form {
public:
    BoxForm() : Form("BoxForm") { setCaption("Lookup"); }
    TextBox& txt = add<TextBox>("txt");
};

}  // namespace

TEST(PopupAtTheTerminal, TheOpenListIsPrintedWhenItChangesAndItsClosingTold) {
    Session s;
    std::shared_ptr<BoxForm> form;
    auto popup = std::make_shared<PopupWindow>();
    // The list follows the box: a row per typed character, the last selected.
    auto follow = [&] {
        std::string t = form->txt.text();
        if (t.empty()) return popup->hide();
        PopupWindow::View v{.selected = 0, .firstRow = 1, .totalRows = 1, .rowHeight = 14};
        v.rows.push_back({t, "name of " + t});
        popup->place(10, 10, 100, 16);
        popup->setView(v);
    };
    std::istringstream in("set txt 01\nset txt 01\nset txt \"\"\nq\n");
    std::ostringstream out;
    runTerminal(in, out, [&] {
        form = std::make_shared<BoxForm>();
        form->txt.onChange(follow);
        form->show(vbModal);
    });
    std::string text = out.str();
    const std::string list = "   [list: rows 1-1 of 1]\n   > 01 | name of 01\n";
    auto first = text.find(list);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(list, first + 1), std::string::npos) << "printed again without a change:\n" << text;
    EXPECT_NE(text.find("   ［列表已关闭］\n"), std::string::npos) << text;
}
