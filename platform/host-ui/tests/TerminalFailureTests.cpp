// What a person asks of a window at the terminal and the window cannot do is
// told in the user's language, naming what the window shows; a failure the
// window did not foresee says so, the runtime's own words only as the detail,
// not as a run-time error of the program.
#include <gtest/gtest.h>

#include "automation/Variant.h"
#include "hostui/HostWindows.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"

namespace {

class ToolbarForm : public ui::Form {
public:
    ToolbarForm() : Form("ToolbarForm") {
        tblViewItem.addTool("iNew", "新增");
        tblViewItem.addTool("iEdit", "修改").setEnabled(false);
        tblViewItem.onToolClick([](ui::Tool&) { automation::Variant("abc").toDate(); });
    }
    ui::Toolbar& tblViewItem = add<ui::Toolbar>("tblViewItem");
};

}  // namespace

TEST(TerminalFailure, ADisabledToolAndAnUnforeseenFailureAreToldInTheUsersWords) {
    static const bool registered = (hostui::registerPlatform(), true);
    (void)registered;
    ui::Session s;
    auto form = std::make_shared<ToolbarForm>();
    form->show();
    auto toldOf = [&](const char* line) {
        try {
            s.run(line);
        } catch (const ui::ScriptFailure& e) {
            const std::string told = e.what();
            return told.substr(told.find("”：") + std::string("”：").size());
        }
        return std::string("(nothing failed)");
    };
    EXPECT_EQ(toldOf("click tblViewItem iEdit"), "工具栏按钮“修改”现在不能用：它没有启用。");
    s.run("click tblViewItem iNew\nanswer OK");
    EXPECT_EQ(s.dialogs().back().request.text, "程序内部出错，这一步没有做完。\n详细信息: 13 Type mismatch");
}
