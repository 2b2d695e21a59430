// What the right button, the edit menu and the keys that move do in the
// model, whatever front end sends them: a right-click makes its row, node
// or cell current before any menu; the menu greys what a control cannot do
// (a password gives nothing, a read-only box only copies); lists copy their
// selected rows as they show them; the keys move a list's row and a tree's
// node as a click does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Clipboard.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"
#include "ui/TreeView.h"

namespace {

class MenuForm : public ui::Form {
public:
    MenuForm() : Form("MenuForm") {
        pwd.setPasswordChar("*");
        shown.setLocked(true);
        shown.setText("锁定的文字");
        ldg.setRows(6);
        ldg.setCols(4);
        ldg.setColSwitch(3, 16, true);  // hidden: never copied
        ldg.setFaceSwitch(512, true);
        ldg.setHeight(15 * (24 + 18 * 3));  // three rows in sight
        ldg.onGetRowText([](int row, std::string& text, int32_t&) {
            text = row == 1
                       ? "序号|卡号|内码|姓名|"
                       : std::to_string(row - 1) + "|88" + std::to_string(row) + "|x|名" + std::to_string(row) + "|";
        });
        ldg.onNotify([this](int kind, const std::string& name, automation::Variant&, automation::Variant& now, bool&) {
            if (kind == 1 && name == "SelChanged") shownCard = ldg.cellText(now.toLong(), 2);
        });
        lv.addColumn("编码");
        lv.addColumn("名称");
        lv.addColumn("密码", 0);  // the list's hidden column
        for (const char* code : {"01", "02", "03"}) {
            auto& item = lv.addItem(code);
            item.setSubItem(1, std::string("名称") + code);
            item.setSubItem(2, "secret");
        }
        ui::Node& root = tv.addNode(nullptr, 0, "Root", "全部");
        root.setExpanded(true);
        tv.addNode(&root, ui::TreeView::tvwChild, "K_01", "01 - 普通");
        tv.addNode(&root, ui::TreeView::tvwChild, "K_02", "02 - 银卡");
        tv.onNodeClick([this](ui::Node& n) { filteredBy = n.key(); });
        grid.setMaxCols(2);
        grid.setMaxRows(2);
        grid.setText(1, 1, automation::Variant("a1"));
        grid.setText(2, 2, automation::Variant("b2"));
    }
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::TextBox& pwd = add<ui::TextBox>("pwd");
    ui::TextBox& shown = add<ui::TextBox>("shown");
    ui::LedgerGrid& ldg = add<ui::LedgerGrid>("ldg");
    ui::ListView& lv = add<ui::ListView>("lv");
    ui::TreeView& tv = add<ui::TreeView>("tv");
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
    std::string shownCard, filteredBy;
};

// The menu's items as a person reads them, "-" before a greyed one.
std::string menuOf(ui::Control& c) {
    std::string items;
    for (const ui::EditMenuItem& item : c.editMenu())
        items += (items.empty() ? "" : " ") + std::string(item.enabled ? "" : "-") +
                 ui::editCommandText(item.command, "chs");
    return items;
}

}  // namespace

TEST(EditMenu, EachBoxGreysWhatItCannotDoAndItsItemsDoWhatTheirKeysDo) {
    ui::Session s;
    auto f = std::make_shared<MenuForm>();
    f->show();
    ui::clipboard().setText("粘");
    s.run("rightclick txt\ntype 12345\nselecttext txt 1 3");
    EXPECT_EQ(menuOf(f->txt), "剪切 复制 粘贴 删除 全选");
    s.run("menu txt 剪切\nexpect clipboard 23\nexpect txt 145\nmenu txt paste\nexpect txt 12345");
    // A password box gives its text to no road; a read-only box only copies.
    s.run("rightclick pwd\ntype 135790\nkey ^a");
    EXPECT_EQ(menuOf(f->pwd), "-剪切 -复制 粘贴 删除 -全选");
    EXPECT_THROW(s.run("menu pwd 复制"), ui::ScriptFailure);
    s.run("key ^c\nkey ^x\nexpect clipboard 23");
    s.run("rightclick shown\nmenu shown 全选");
    EXPECT_EQ(menuOf(f->shown), "-剪切 复制 -粘贴 -删除 -全选");
    s.run("menu shown 复制\nexpect clipboard 锁定的文字");
}

TEST(EditMenu, ARightClickMakesItsRowNodeOrCellCurrentAndListsCopyTheirRowsAsShown) {
    ui::Session s;
    auto f = std::make_shared<MenuForm>();
    f->show();
    s.run("pick ldg 2\nrightclick ldg 4");
    EXPECT_EQ(f->ldg.currentRow(), 5);
    EXPECT_EQ(f->shownCard, "885") << "the form heard the row change, as for a click";
    EXPECT_EQ(menuOf(f->ldg), "-剪切 复制 -粘贴 -删除 全选");
    s.run("menu ldg 复制");
    EXPECT_EQ(ui::clipboard().text(), "4\t885\t名5");
    // Several rows: Shift and a click, then a right-click inside them keeps them.
    s.run("pickto ldg 2\nrightclick ldg 3\nkey ^c");
    EXPECT_EQ(ui::clipboard().text(), "2\t883\t名3\n3\t884\t名4\n4\t885\t名5");
    EXPECT_EQ(f->ldg.currentRow(), 4);
    s.run("rightclick lv 2\nkey ^{INS}");
    EXPECT_EQ(ui::clipboard().text(), "02\t名称02") << "the list's hidden column is never copied";
    s.run("rightclick tv \"02 - 银卡\"");
    EXPECT_EQ(f->filteredBy, "K_02");
    s.run("rightclick grid 2 2");
    EXPECT_EQ(f->grid.activeCol(), 2);
    EXPECT_EQ(f->grid.activeRow(), 2);
    EXPECT_EQ(menuOf(f->grid), "剪切 复制 粘贴 删除 -全选");
}

// Ctrl and a click on a row already selected with others takes it out of
// the selection: the row the window shows and acts on stays one still
// selected, never the row just unselected; the form hears it.
TEST(EditMenu, ARowTakenOutOfTheSelectionIsNotLeftCurrent) {
    ui::Session s;
    auto f = std::make_shared<MenuForm>();
    f->show();
    struct Step {
        const char* picks;
        int current;
        std::vector<int> selected;
    } steps[] = {{"1 3 3", 2, {2}}, {"1 3 1", 4, {4}}, {"1 2 4 2", 5, {2, 5}}, {"1 2 4 4", 3, {2, 3}}};
    for (const Step& step : steps) {
        s.run(std::string("pick ldg ") + step.picks);
        EXPECT_EQ(f->ldg.currentRow(), step.current) << step.picks;
        EXPECT_EQ(f->ldg.selectedRows(), step.selected) << step.picks;
        EXPECT_EQ(f->shownCard, "88" + std::to_string(step.current)) << step.picks;
    }
}

TEST(EditMenu, TheKeysThatMoveGoFromRowToRowAndFromNodeToNodeAsAClickDoes) {
    ui::Session s;
    auto f = std::make_shared<MenuForm>();
    f->show();
    struct Step {
        const char* keys;
        int row;
    } rows[] = {{"{END}", 6}, {"{HOME}", 2}, {"{PGDN}", 5}, {"{PGUP}", 2}, {"{DOWN}", 3}};
    s.run("pick ldg 1");
    for (const Step& step : rows) {
        s.run(std::string("key ") + step.keys);
        EXPECT_EQ(f->ldg.currentRow(), step.row) << step.keys;
    }
    EXPECT_EQ(f->shownCard, "883");
    s.run("key +{DOWN}\nkey +{DOWN}");
    EXPECT_EQ(f->ldg.selectedRows(), (std::vector<int>{3, 4, 5}));
    s.run("pick lv 1\nkey {END}");
    EXPECT_EQ(f->lv.selectedItem()->text(), "03");
    s.run("pick tv Root\nkey {DOWN}");
    EXPECT_EQ(f->filteredBy, "K_01");
    s.run("key {DOWN}\nkey {LEFT}");
    EXPECT_EQ(f->filteredBy, "Root");
    s.run("key {LEFT}\nexpect tv 全部");
    EXPECT_FALSE(f->tv.node(automation::Variant("Root")).expanded()) << "Left closes the open node";
    s.run("key {RIGHT}\nkey {RIGHT}");
    EXPECT_EQ(f->filteredBy, "K_01") << "Right opens the node, then goes to its first child";
    s.run("dblclick tv Root");
    EXPECT_FALSE(f->tv.node(automation::Variant("Root")).expanded()) << "a double-click closes an open node";
}
