// What a clerk does on a window with the mouse and the keys, through a real
// X server, reaches the form as the script driver's verb for it does: a
// right-click makes its row current before any menu, a tree's node clicked
// or reached by the keys filters the list, a list and a report grid copy
// their rows, every box and grid has the desktop's edit menu, and the card
// just added is the list's current row.
#include <QApplication>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GestureTableWalk.h"
#include "PicturedWindows.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/Script.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"

namespace {

class GesturesOnAScreen : public hosttest::GestureTableWalk {
protected:
    GesturesOnAScreen() : GestureTableWalk("retail-host-gestures") {}

    std::string value(const std::string& control) { return controlNamed(control).valueText(); }
    // What the active form shows: each shown control's value, whether it
    // may be used, and where the focus is.
    std::string formState() {
        std::string state;
        ui::Form& f = activeForm();
        for (const auto& c : f.controls())
            if (c->effectivelyVisible())
                state += c->displayName() + ": " + c->valueText() + (c->enabled() ? "" : " (greyed)") +
                         (c->hasFocus() ? " (focus)" : "") + "\n";
        // The status bar's load time is measured, not shown state: two
        // loads of the same rows may take 0 and 0.1 seconds.
        static const std::regex loadTime("取数时间:[0-9.]+秒");
        return f.className() + "\n" + std::regex_replace(state, loadTime, "取数时间:…秒");
    }
    // The cells of a list's or ledger's current row.
    std::vector<std::string> currentRowOf(const std::string& name) {
        ui::Control& c = controlNamed(name);
        if (auto* grid = dynamic_cast<ui::LedgerGrid*>(&c)) return grid->rowCells(grid->currentRow());
        std::vector<std::string> cells;
        if (auto* list = dynamic_cast<ui::ListView*>(&c); list && list->selectedItem())
            for (int col = 1; col <= list->columnCount(); ++col) cells.push_back(list->selectedItem()->cell(col));
        return cells;
    }
    // Whether the list or ledger draws one row selected, and that row holds
    // the text in one of its cells.
    void expectDrawnSelectedAlone(const std::string& name, const std::string& text) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
        ASSERT_NE(view, nullptr);
        const QModelIndexList drawn = view->selectionModel()->selectedRows();
        ASSERT_EQ(drawn.size(), 1) << "rows drawn selected";
        std::vector<std::string> drawnCells;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            drawnCells.push_back(view->model()->index(drawn.front().row(), c).data().toString().toStdString());
        EXPECT_NE(std::find(drawnCells.begin(), drawnCells.end(), text), drawnCells.end());
    }
    // The card number of the member-card list's current row.
    std::string currentCard() {
        auto& grid = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg"));
        return grid.cellText(grid.currentRow(), 2);
    }
};

// 会员卡: row 4 clicked, row 6 right-clicked: row 6 is current, in the
// model, on the screen and for 修改, as `pick Ldg 6` makes it.
TEST_F(GesturesOnAScreen, ARightClickMakesItsRowCurrentBeforeAnyMenu) {
    hand(R"(
        click Ldg 2 4
        rightclick Ldg 6
    )");
    then([&] {
        EXPECT_EQ(currentCard(), "8800000007");
        EXPECT_EQ(value("iptMember(0)"), "朱杰");
        EXPECT_NE(value("SBar").find("8800000007"), std::string::npos) << value("SBar");
    });
    hand(R"(
        tool tblViewItem iEdit
        script expect form frmMCEdit
        script expect InputTool(0) 8800000007
        click cmdCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));

    // 收银员: the list view the same: the window as `pick lvInfo 2` leaves it.
    std::string byHand;
    hand(R"(
        click lvInfo 3 1
        rightclick lvInfo 2
    )");
    then([&] { byHand = formState(); });
    hand(R"(
        script pick lvInfo 1
        script pick lvInfo 2
    )");
    then([&] {
        EXPECT_NE(byHand.find("lvInfo: " + value("lvInfo")), std::string::npos) << byHand;
        EXPECT_EQ(byHand, formState());
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080203"));
}

// 会员卡, 按状态 › 1-未使用: row 2 clicked, row 4 added with Ctrl and a
// click and taken out again the same way. Row 2 alone is drawn selected,
// and it is the row the window shows and acts on: the status bar names it,
// 删除 and 禁用 ask about it.
TEST_F(GesturesOnAScreen, ARowCtrlClickedOutOfTheSelectionIsNotTheOneActedOn) {
    hand(R"(
        click optShowType(1)
        node tv 1-未使用
        clickrow Ldg 2
        ctrlclick Ldg 4
        ctrlclick Ldg 4
    )");
    std::string second;
    then([&] {
        auto& grid = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg"));
        second = grid.cellText(grid.fixedRows() + 2, 2);
        EXPECT_EQ(currentCard(), second);
        EXPECT_EQ(grid.selectedRows(), std::vector<int>{grid.fixedRows() + 2});
        EXPECT_NE(value("SBar").find(second), std::string::npos) << value("SBar");
        expectDrawnSelectedAlone("Ldg", second);
    });
    then([&] {
        hand("tool tblViewItem iDel\nscript expect dialog-contains 是否删除\"" + second +
             "-\nanswer No\ntool tblViewItem iDisable\nscript expect dialog-contains 您是否确定禁用会员卡【" + second +
             "\nanswer No");
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

// The type tree filters the list as the script's `pick tv` makes it: a
// node clicked (会员卡: 03 银卡), then the keys moving from node to node;
// 卡类别 the same.
TEST_F(GesturesOnAScreen, ATreeNodeClickedOrReachedByTheKeysFiltersTheList) {
    struct Window {
        const char* start;
        const char* clicked;  // the node clicked, by its text
        const char* key;      // its key, as the script picks it
        const char* below;    // the node after it
    } windows[] = {
        {"run 20100102", "03 - 银卡", "K_03", "K_04"},
        {"run 20100101", "02 - 会员积分储值卡", "K_02", "K_03"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.start);
        std::string all, byHand, byKeys;
        then([&] { all = value("Ldg"); });
        hand(std::string("node tv \"") + w.clicked + "\"");
        then([&] { byHand = formState(); });
        hand("key Down");
        then([&] { byKeys = formState(); });
        then([&, w] {
            ui::ScriptInterpreter().run("pick tv Root");
            ui::ScriptInterpreter().run(std::string("pick tv ") + w.key);
            EXPECT_EQ(byHand, formState());
            EXPECT_NE(value("Ldg"), all) << "the node shows every card type's rows";
            ui::ScriptInterpreter().run(std::string("pick tv ") + w.below);
            EXPECT_EQ(byKeys, formState());
        });
        ASSERT_NO_FATAL_FAILURE(playedThrough(w.start));
    }
}

// Ctrl+C and Ctrl+Insert copy a list's and a report grid's selected rows
// as the screen shows them; Shift and a click select rows of the card list
// that copies them all; every box has the edit menu, greyed where it
// cannot: a read-only box copies only, a password box gives nothing.
TEST_F(GesturesOnAScreen, ListsAndReportGridsCopyTheirRowsAndEveryBoxHasTheEditMenu) {
    hand(R"(
        offer nothing-yet
        click Ldg 2 4
        key ctrl+c
        copiedrow Ldg 4
        shiftclick Ldg 6
        key ctrl+Insert
        copiedrow Ldg 4 5 6
        menu Ldg 6 复制
        copiedrow Ldg 4 5 6
        rightclick Ldg 2
        menushows -剪切 复制 -粘贴 -删除 全选
        menu Ldg 2 全选
    )");
    then([this] {
        auto& grid = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg"));
        EXPECT_EQ(static_cast<int>(grid.selectedRows().size()), grid.rows() - grid.fixedRows());
    });
    hand(R"(
        click txtQuery
        type 8800000
        menu txtQuery 全选
        menu txtQuery 剪切
        copied 8800000
        menushows 剪切 复制 粘贴 删除 -全选
        script expect txtQuery ""
        menu txtQuery 粘贴
        script expect txtQuery 8800000
        click Ldg 2 1
        rightclick iptMember(0)
        menushows -剪切 -复制 -粘贴 -删除 全选
        menu iptMember(0) 全选
        rightclick iptMember(0)
        menushows -剪切 复制 -粘贴 -删除 -全选
        menu iptMember(0) 复制
    )");
    then([this] { expectCopied(value("iptMember(0)")); });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));

    hand(R"(
        click lvInfo 3 2
        key ctrl+c
        copiedrow lvInfo 2
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080201"));

    // A password box gives its text to no road: neither its keys nor its menu.
    hand(R"(
        dblclick lvInfo 1
        script expect form frmCashierEdit
        offer before
        click txtPassWord
        key ctrl+a
        type 135790
        key ctrl+a
        rightclick txtPassWord
        menushows -剪切 -复制 粘贴 删除 -全选
        key ctrl+c
        key ctrl+x
        copied before
        click btnCancel
        answer? No
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20080203"));

    hand(R"(
        click DtpBDate
        key ctrl+a
        type "2020-01-01 00:00:00"
        key alt+o
        script expect form frmReportView
        hasrows lvwRows
        click lvwRows 2 2
        key ctrl+Insert
        copiedrow lvwRows 2
        click cmdClose
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run rpt10801"));
}

// After 新增 the card just saved is the list's current row, with or
// without 连续新增: selected on the screen, 修改 and 删除 ready for it, and
// Down goes on from it.
TEST_F(GesturesOnAScreen, TheCardJustAddedIsTheListsCurrentRow) {
    auto tool = [this](const char* name) {
        return dynamic_cast<ui::Toolbar&>(controlNamed("tblViewItem")).tool(name).getEnabled();
    };
    auto current = [this](const std::string& card) {
        then([this, card] {
            auto& grid = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg"));
            EXPECT_EQ(currentCard(), card);
            auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf("Ldg"));
            ASSERT_NE(view, nullptr);
            const QModelIndexList drawn = view->selectionModel()->selectedRows();
            ASSERT_EQ(drawn.size(), 1) << "rows drawn selected";
            EXPECT_EQ(drawn.front().row() + grid.fixedRows() + 1, grid.currentRow());
        });
    };
    struct Added {
        const char* card;
        const char* face;
        const char* name;
        const char* continuing;  // 连续新增 as the clerk leaves it
        const char* close;       // how the editor closes after the save
    } added[] = {
        {"8800009981", "F009981", "GestureOne", "0", ""},
        {"8800009982", "F009982", "GestureTwo", "1",
         "script expect dialog 已保存\nanswer OK\nclick cmdCancel\nanswer? No"},
    };
    for (const Added& a : added) {
        SCOPED_TRACE(a.card);
        hand(std::string(R"(
            script pick tv "02 - 会员积分储值卡"
            click Ldg 2 3
            tool tblViewItem iNew
            script expect form frmMCEdit
            script set chkContinue )") +
             a.continuing + R"(
            click InputTool(0)
            type )" +
             a.card + R"(
            click InputTool(1)
            type )" +
             a.face + R"(
            click InputTool(3)
            type )" +
             a.name + R"(
            click cmdSave
            )" +
             a.close + R"(
            script expect form frmMemberCard
        )");
        current(a.card);
        then([&, a] {
            EXPECT_TRUE(tool("iEdit"));
            EXPECT_TRUE(tool("iDel"));
            EXPECT_EQ(value("iptMember(0)"), a.name);
        });
        // The keys go on from it (the new card is the list's last row).
        int row = 0;
        auto rowNow = [this] { return dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg")).currentRow(); };
        then([&] { row = rowNow(); });
        hand("key Up");
        then([&] { EXPECT_EQ(rowNow(), row - 1); });
        hand("key Down");
        current(a.card);
        ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
    }

    // The search view's list the same, with the card as saved.
    hand(R"(
        tool tblViewItem iSearch
        click TxtItem
        type 88000000
        key Return
        hasrows LdgF
        dblclick LdgF 3
        script expect form frmMCEdit
        script set InputTool(3) 手势改名
        click cmdSave
        script expect dialog 已保存
        answer OK
        click cmdCancel
        answer? No
        script expect form frmMemberCard
    )");
    then([&] {
        const std::vector<std::string> shown = currentRowOf("LdgF");
        EXPECT_NE(std::find(shown.begin(), shown.end(), "手势改名"), shown.end())
            << "the saved card is not current as saved";
    });
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));

    // Every list whose editor closes after a save shows the saved record
    // as its current row: 卡类别's grid, 收银员's and 营业员's list views.
    struct List {
        const char* start;
        const char* list;
        const char* add;   // by the script: the editor opened, filled, saved and closed
        const char* code;  // the saved record's code, as the list shows it
    } lists[] = {
        {"run 20100101", "Ldg",
         "click tblViewItem iNew\nexpect form frmMCTypeEdit\nset iptNumber 96\nset iptName 手势卡\n"
         "set chkContinue 0\nclick cmdSave",
         "96"},
        {"run 20080203", "lvInfo",
         "click tblItem iNew\nexpect form frmCashierEdit\nset txtNumber 0996\nset txtName 手势收银\n"
         "set txtPassWord 135790\nclick chkItem(0)\nclick btnOk",
         "0996"},
        {"run base 622", "lvInfo",
         "click cmdAdd\nexpect form frmShopEmployeerEdit\nset txtID 0996\nset txtName 手势营业员\nclick btnOk", "0996"},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.start);
        hand(std::string("click ") + l.list + " 3 1");
        std::istringstream steps(l.add);
        for (std::string line; std::getline(steps, line);) hand("script " + line);
        hand("script expect focus " + std::string(l.list));
        then([&] {
            const std::vector<std::string> shown = currentRowOf(l.list);
            EXPECT_NE(std::find(shown.begin(), shown.end(), l.code), shown.end())
                << "the current row is not the saved one";
            expectDrawnSelectedAlone(l.list, l.code);
        });
        ASSERT_NO_FATAL_FAILURE(playedThrough(l.start));
    }
}

// A list's row ticked by a click on its check box, as the script's `check`:
// 会员卡 › 反禁用's list of disabled cards, whose restore the tick allows.
TEST_F(GesturesOnAScreen, ACheckBoxOfAListsRowIsTickedByItsClick) {
    std::string card;
    then([&] { card = dynamic_cast<ui::LedgerGrid&>(controlNamed("Ldg")).cellText(7, 2); });
    hand(R"(
        click Ldg 2 6
        tool tblViewItem iDisable
        script expect dialog-contains 您是否确定禁用
        answer Yes
        script expect dialog-contains 已禁用。
        answer OK
        tool tblViewItem iEnable
        script expect form frmDelete
        hasrows lv
        script expect disabled btnOK
        checkbox lv 1
        script expect enabled btnOK
    )");
    then([&] {
        auto& list = dynamic_cast<ui::ListView&>(controlNamed("lv"));
        EXPECT_TRUE(list.item(automation::Variant(1)).checked());
        EXPECT_NE(list.findItem(card), nullptr) << card << " is not among the disabled cards";
    });
    hand(R"(
        click btnOK
        script expect dialog-contains 已反禁用。
        answer OK
        click btnCancel
    )");
    ASSERT_NO_FATAL_FAILURE(playedThrough("run 20100102"));
}

// The table of gestures (GestureTableWalk.h) walked over every window the
// README pictures (docs/windows): each gesture through the server leaves
// the window as the script driver's verb for it does.
TEST_F(GesturesOnAScreen, EveryPicturedWindowAnswersEachGestureAsTheDriversVerb) {
    for (const hosttest::PicturedWindow& w : hosttest::kPicturedWindows) {
        SCOPED_TRACE(std::string(w.start) + " " + w.reach);
        hand(w.reach);
        hand(w.prepare);
        // A card shown in the list's pane: its read-only boxes hold text.
        if (std::string(w.start) == "run 20100102" && !*w.reach) hand("script pick Ldg 2");
        gestures();
        hand(w.leave);
        EXPECT_EQ(runInWindows(w.start), 0) << output;
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
        steps.clear();
    }
}

}  // namespace
