// What a person asks of a window at the terminal and the window cannot do is
// told by its cause in the user's language, the window's own words as the
// detail, not as a run-time error of the program.
#include <gtest/gtest.h>

#include "hostui/HostWindows.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Toolbar.h"

namespace {

class ToolbarForm : public ui::Form {
public:
    ToolbarForm() : Form("ToolbarForm") {
        tblViewItem.addTool("iNew", "新增");
        tblViewItem.addTool("iEdit", "修改").setEnabled(false);
    }
    ui::Toolbar& tblViewItem = add<ui::Toolbar>("tblViewItem");
};

}  // namespace

TEST(TerminalFailure, ADisabledToolIsToldByItsCauseWithTheWindowsWordsAsDetail) {
    static const bool registered = (hostui::registerPlatform(), true);
    (void)registered;
    ui::Session s;
    auto form = std::make_shared<ToolbarForm>();
    form->show();
    try {
        s.run("click tblViewItem iEdit");
        FAIL() << "a disabled tool was clicked";
    } catch (const ui::ScriptFailure& e) {
        const std::string told = e.what();
        EXPECT_EQ(told.find("运行时错误"), std::string::npos) << told;
        EXPECT_NE(told.find("这个按钮或输入框现在不能用：它没有启用、看不见或者只能读。\n详细信息: 5 "
                            "The tool iEdit of tblViewItem is disabled"),
                  std::string::npos)
            << told;
    }
}
