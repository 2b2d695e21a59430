// What a control cannot do for a person is said in the person's words and
// names the field as the window shows it, never by the control's name in the
// program nor in the runtime's English: a day the calendar lacks, a time of
// day past 23:59:59, an item a list lacks, a grid's cell that is not there,
// a box or a page out of use. The terminal keeps a refusal's line breaks,
// lists a list's items (show, popup, read <name>.List), and a script answers
// a message box by a button's letter as a person does.
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptFailureText.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Dialogs.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/SSTab.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/Texts.h"

using namespace ui;

namespace {

// Boxes with their labels beside them, a grid on a page of tabs, a list.
class OrderForm : public Form {
public:
    OrderForm() : Form("frmOrder") {
        setCaption("订货");
        move(0, 0, 9000, 6000);
        lblDay.setCaption("送货日期:");
        lblDay.move(100, 100, 1000, 300);
        dtpDay.move(1200, 100, 1600, 300);
        lblTime.setCaption("送货时间:");
        lblTime.move(100, 500, 1000, 300);
        dtpTime.move(1200, 500, 1600, 300);
        dtpTime.setFormat(2);
        lblClerk.setCaption("制单人:");
        lblClerk.move(100, 900, 1000, 300);
        cmbClerk.move(1200, 900, 1600, 300);
        cmbClerk.setStyle(2);
        for (const char* name : {"张三", "李四", "王五"}) cmbClerk.addItem(name);
        iptFrom.setCaption("编辑日期：");
        iptFrom.move(100, 1300, 2400, 300);
        iptTo.move(2600, 1300, 1200, 300);
        tabs.setTabs(2);
        tabs.setTabCaption(0, "订单");
        tabs.setTabCaption(1, "赠品");
        tabs.setTabEnabled(1, false);
        tabs.move(100, 1700, 8000, 4000);
        grid.setContainer(&tabs, 0);
        grid.move(200, 2200, 7000, 3000);
        grid.setMaxCols(2);
        grid.setMaxRows(2);
        grid.setText(1, 0, Variant("商品"));
        grid.setText(2, 0, Variant("数量"));
        cmdAsk.onClick([this] { answer = MsgBox("一行说不完：\n第二行", vbYesNo); });
    }
    Label& lblDay = add<Label>("lblDay");
    DateTimePicker& dtpDay = add<DateTimePicker>("dtpDay");
    Label& lblTime = add<Label>("lblTime");
    DateTimePicker& dtpTime = add<DateTimePicker>("dtpTime");
    Label& lblClerk = add<Label>("lblClerk");
    ComboBox& cmbClerk = add<ComboBox>("cmbClerk");
    // A range: the "from" box carries the caption, the "to" box beside it none.
    InputTool& iptFrom = add<InputTool>("iptCon", 2);
    InputTool& iptTo = add<InputTool>("iptCon", 3);
    SSTab& tabs = add<SSTab>("tabs");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    CommandButton& cmdAsk = add<CommandButton>("cmdAsk");
    int answer = 0;
};

std::string orderTerminal(const std::function<void()>& start, const std::string& typed) {
    std::istringstream in(typed);
    std::ostringstream out;
    runTerminal(in, out, start);
    return out.str();
}

}  // namespace

TEST(PersonsWords, WhatAControlCannotDoIsSaidInTheUsersWordsNamingTheField) {
    Session s;
    auto f = std::make_shared<OrderForm>();
    f->show();
    struct Case {
        const char* line;
        const char* told;
    } cases[] = {
        {"set dtpDay 2026-02-29", "【送货日期】“2026-02-29”不是有效的日期。"},
        {"set dtpDay \"1600-12-31 23:59:59\"", "【送货日期】的日期必须在1601-01-01至9999-12-31之间。"},
        {"set dtpTime 25:00:00", "【送货时间】“25:00:00”不是有效的时间。"},
        {"pick cmbClerk 赵六", "【制单人】中没有“赵六”这一项。它有: “张三”、“李四”、“王五”"},
        {"click iptCon(3) button", "【编辑日期】没有查找按钮。"},
        {"cell grid 1 3", "【订单】没有第 3 行第 1 列：它有 2 行、2 列。"},
        {"tab tabs 1", "【订货】的“赠品”页现在不能用：它没有启用。"},
        {"tab tabs 7", "【订货】中没有“7”这一页。"},
        {"key {NOKEY}", "按键的写法“{NOKEY}”不对：没有按键“NOKEY”"},
    };
    for (const Case& c : cases) {
        const std::string told = uitest::failureOf(s, c.line);
        EXPECT_NE(told.find(std::string("”：") + c.told), std::string::npos) << c.line << "\n" << told;
    }
}

TEST(PersonsWords, TheTerminalKeepsARefusalsLinesAndListsAListsItems) {
    Session s;
    // A wording of failures that tells a cause over two lines, as the program's does.
    setFailureWording([](const automation::ErrorState& e) { return "这一步没有做完。\n详细信息: " + e.description; });
    std::shared_ptr<OrderForm> f;
    const std::string shown = orderTerminal(
        [&] {
            f = std::make_shared<OrderForm>();
            f->show(vbModeless);
        },
        "pick cmbClerk 赵六\nfocus cmbClerk\npopup\nread cmbClerk.List\n");
    setFailureWording(nullptr);
    EXPECT_NE(shown.find("!! 这一步没有做完。\n   详细信息: 【制单人】中没有“赵六”这一项。"), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("\\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("        0) 张三\n        1) 李四\n        2) 王五\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cmbClerk.List = 0) 张三  1) 李四  2) 王五\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("cmbClerk.List = 0) 张三  1) 李四  2) 王五\ncmbClerk.List"), std::string::npos) << shown;
}

TEST(PersonsWords, AScriptAnswersAMessageBoxByAButtonsLetterAsAPersonDoes) {
    Session s;
    auto f = std::make_shared<OrderForm>();
    f->show();
    s.run("click cmdAsk\nanswer y");
    EXPECT_EQ(f->answer, vbYes);
    s.run("click cmdAsk\nanswer n");
    EXPECT_EQ(f->answer, vbNo);
}
