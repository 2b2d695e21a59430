#pragma once
// The table of what a clerk does to each kind of control, walked on a real
// X server against a window: each gesture is played through the server
// (ScreenHostTest.h), then, from the same start, the script driver's verb
// for it, and the window must be left alike both times: the model (every
// shown control's value, whether it may be used, the focus, the caret and
// selection of the box with the focus, a grid's selected rows, a tree's
// nodes), what the screen draws of it (the current and selected rows and
// cells, the tree's node, the tab, the box's text and selection), the
// clipboard, the window on top and the messages told. A gesture that should
// change something must change it, so that a walk over a gesture that
// reaches nothing fails instead of comparing nothing with nothing.
//
// The table (kGestureTable) by kind of control:
//
//   list       (ledger grid, list view; a report's grid is a list view)
//              click, Ctrl+click and Shift+click on a row (a grid of
//              several selected rows), right-click on a row, its menu's 复制,
//              double-click on a row, a drag from a row to another (over
//              the rows between in a grid of several selected rows), Enter,
//              Down, End, Page Down and Home, Ctrl+C, the wheel
//   tree       click, right-click and double-click on a node, a drag from a
//              node to another, the arrow beside a node, Down, Up, Left and
//              Right
//   grid       (spreadsheet grid) click and right-click on a cell, a drag
//              from a cell to another, Down, Right, Ctrl+C, the wheel
//   box        (each class: text, number and input boxes, a combo box one
//              types into; a read-only box and a password box apart) a click
//              in its text, a right-click, its menu's 全选 and 复制, Ctrl+A
//              and Ctrl+C, the wheel
//   date       a right-click, its menu's 复制, Ctrl+C
//   choice     (a combo box of fixed items) the wheel while it has the focus
//   tabs       a click on a tab, the wheel
//   check      a check box: a click
//   option     an option of a group: a click
//   button     a button that looks or opens (查询, 刷新, 重置, 读取, 修改 ...;
//              one that saves, deletes, runs or closes is pressed by the
//              windows' walks): a click
//   tool       a toolbar's first tool but 关闭: a click (an editor it opens
//              is compared as it opens, the focus where it starts included)
//   titles     a list's column title: a click (each click sorts the other
//              way: both plays begin on the order a click of the script's
//              sort gave, on the same row)
//   navigator  a record navigator: a click on its next button, Page Down
//   lookup     a box with a lookup button: F7, which opens its picker
//
// Left out, each covered elsewhere: typing and pasting (the clipboard row
// of ClerkTableWalk.h, the typing walks). A spreadsheet grid's
// double-click is its row here (the forms open a cell's list or picker on
// it). Enter and the other keys take one road from a window into the forms
// whatever the control (UserInput.cpp), walked here on lists and trees.
// GESTURE_WALK_LIST=1 prints each row as it is walked ("walked frmPos
// lvInfo: Down"), to see what the walk reached on each window.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenHostTest.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/ComboBox.h"
#include "ui/DataNavigator.h"
#include "ui/DateTimePicker.h"
#include "ui/EditBuffer.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/Node.h"
#include "ui/SSTab.h"
#include "ui/SpreadGrid.h"
#include "ui/TabStrip.h"
#include "ui/TextBox.h"
#include "ui/TextUnits.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"
#include "ui/Types.h"

namespace hosttest {

// Where a gesture is played on a control: filled into a row's steps for
// {c} (the control), {r0} {r} (rows as the list counts them from 1), {n0}
// {n} (nodes by their text), {vc0} {vr0} {vc} {vr} (a grid's cells as the
// screen draws them, from 1) and {c0} {w0} {cc} {w} (the same cells as the
// grid counts them), {t0} {t} (tabs from 0), {end} (the end of a box's text),
// {h} (a list's column, from 1), {tool} (a toolbar's tool), {box} (the box
// a navigator's Page Down is pressed in).
using GesturePlace = std::map<std::string, std::string>;

struct GestureRow {
    const char* kind;      // the kind of control, as the table above names it
    const char* gesture;   // in words
    const char* start;     // the driver's steps that put the control where both plays begin
    const char* byHand;    // the gesture through the server (ScreenHostTest.h steps)
    const char* byScript;  // the driver's verb for it
    bool changes;          // the gesture must leave the window otherwise than it began
};

inline const GestureRow kGestureTable[] = {
    {"list", "a click on a row", "pick {c} {r0}", "clickrow {c} {r}", "pick {c} {r}", true},
    {"list", "Ctrl and a click on a row", "pick {c} {r0}", "ctrlclick {c} {r}", "pick {c} {r0} {r}", true},
    {"list", "Shift and a click on a row", "pick {c} {r0}", "shiftclick {c} {r}", "pickto {c} {r}", true},
    {"list", "the right button on a row", "pick {c} {r0}", "rightclick {c} {r}", "rightclick {c} {r}", true},
    {"list", "复制 of the right button's menu", "pick {c} {r0}\nclipboard gesture-walk", "menu {c} {r} 复制",
     "rightclick {c} {r}\nmenu {c} 复制", true},
    {"list", "a double-click on a row", "pick {c} {r0}", "dblclick {c} {r}", "dblclick {c} {r}", true},
    {"list", "a drag from a row to another", "pick {c} {r}", "dragrow {c} {r0} {r}", "pick {c} {r0}", true},
    {"list", "a drag over rows", "pick {c} {r}", "dragrow {c} {r0} {r}", "pick {c} {r0}\npickto {c} {r}", true},
    {"list", "Enter", "pick {c} {r0}", "key Return", "key {ENTER}", false},
    {"list", "Down", "pick {c} {r0}", "key Down", "key {DOWN}", true},
    {"list", "End", "pick {c} {r0}", "key End", "key {END}", true},
    {"list", "Page Down", "pick {c} {r0}", "key Page_Down", "key {PGDN}", true},
    {"list", "Home", "pick {c} {r}", "key Home", "key {HOME}", true},
    {"list", "Ctrl+C", "pick {c} {r0}\nclipboard gesture-walk", "key ctrl+c", "key ^c", true},
    {"list", "the wheel", "pick {c} {r0}", "wheel {c} -3", "", false},
    {"list", "a click on a column title", "sort {c} {h}\npick {c} {r0}", "header {c} {h}", "sort {c} {h}", false},
    {"tree", "a click on a node", "expand {c} {n0}\npick {c} {n0}", "node {c} {n}", "pick {c} {n}", true},
    {"tree", "the right button on a node", "expand {c} {n0}\npick {c} {n0}", "rightnode {c} {n}", "rightclick {c} {n}",
     true},
    {"tree", "a double-click on a node", "expand {c} {n0}\npick {c} {n}", "dblnode {c} {n0}", "dblclick {c} {n0}",
     true},
    {"tree", "a drag from a node to another", "expand {c} {n0}\npick {c} {n}", "dragnode {c} {n0} {n}", "pick {c} {n0}",
     true},
    {"tree", "the arrow beside a node", "expand {c} {n0}\npick {c} {n}", "arrow {c} {n0}", "collapse {c} {n0}", true},
    {"tree", "Down", "expand {c} {n0}\npick {c} {n0}", "key Down", "key {DOWN}", true},
    {"tree", "Up", "expand {c} {n0}\npick {c} {n}", "key Up", "key {UP}", true},
    {"tree", "Left", "expand {c} {n0}\npick {c} {n}", "key Left", "key {LEFT}", true},
    {"tree", "Right", "expand {c} {n0}\npick {c} {n0}\ncollapse {c} {n0}", "key Right", "key {RIGHT}", true},
    {"grid", "a click on a cell", "click {c} {c0} {w0}", "click {c} {vc} {vr}", "click {c} {cc} {w}", true},
    {"grid", "the right button on a cell", "click {c} {c0} {w0}", "rightclick {c} {vc} {vr}", "rightclick {c} {cc} {w}",
     true},
    {"grid", "a drag from a cell to another", "click {c} {cc} {w}", "dragcell {c} {vc0} {vr0} {vc} {vr}",
     "click {c} {c0} {w0}", true},
    {"grid", "Down", "click {c} {c0} {w0}", "key Down", "key {DOWN}", true},
    {"grid", "Right", "click {c} {c0} {w0}", "key Right", "key {RIGHT}", true},
    {"grid", "Ctrl+C", "click {c} {c0} {w0}\nclipboard gesture-walk", "key ctrl+c", "key ^c", true},
    {"grid", "a double-click on a cell", "click {c} {c0} {w0}", "dblcell {c} {vc} {vr}", "dblclick {c} {cc} {w}", true},
    {"grid", "the wheel", "click {c} {c0} {w0}", "wheel {c} -3", "", false},
    {"box", "a click in the text", "selecttext {c} 0 0", "clickat {c} 1", "selecttext {c} 1 1", true},
    {"box", "the right button", "selecttext {c} 0 0", "rightclick {c}", "rightclick {c}", false},
    {"box", "全选 of the right button's menu", "selecttext {c} 0 0", "menu {c} 全选", "menu {c} 全选", true},
    {"box", "复制 of the right button's menu", "selecttext {c} 0 {end}\nclipboard gesture-walk", "menu {c} 复制",
     "menu {c} 复制", true},
    {"box", "Ctrl+A", "selecttext {c} 0 0", "key ctrl+a", "key ^a", true},
    {"box", "Ctrl+C", "selecttext {c} 0 {end}\nclipboard gesture-walk", "key ctrl+c", "key ^c", true},
    {"box", "the wheel", "selecttext {c} 0 0", "wheel {c} -1", "", false},
    {"date", "the right button", "focus {c}", "rightclick {c}", "rightclick {c}", false},
    {"date", "Ctrl+C", "focus {c}\nclipboard gesture-walk", "key ctrl+c", "key ^c", true},
    {"date", "复制 of the right button's menu", "focus {c}\nclipboard gesture-walk", "menu {c} 复制", "menu {c} 复制",
     true},
    {"choice", "the wheel with the focus", "focus {c}\npick {c} 0", "wheel {c} -1", "key {DOWN}", true},
    {"tabs", "a click on a tab", "tab {c} {t0}", "tab {c} {t}", "tab {c} {ts}", true},
    {"tabs", "the wheel", "tab {c} {t0}", "wheel {c} -1", "", false},
    {"check", "a click", "set {c} {v0}", "click {c}", "click {c}", true},
    {"option", "a click", "click {on}", "click {c}", "click {c}", true},
    {"button", "a click", "", "click {c}", "click {c}", false},
    {"tool", "a click on a tool", "", "tool {c} {tool}", "click {c} {tool}", false},
    {"navigator", "a click on its next button", "nav {c} first", "tool {c} next", "nav {c} next", true},
    {"navigator", "Page Down in a box", "nav {c} first\nfocus {box}", "key Page_Down", "key {PGDN}", true},
    {"box InputTool lookup", "F7", "focus {c}", "key F7", "key {F7}", true},
};

class GestureTableWalk : public ScreenHostTest {
protected:
    explicit GestureTableWalk(std::string_view prefix) : ScreenHostTest(prefix) {}

    // The row of gestures: every row of the table on the first control of
    // its kind in the active form that can take it (a read-only box and a
    // password box count as kinds of their own), each compared with its verb.
    void gestures() {
        windowsUp();
        expand([this] {
            ui::Form* form = &activeForm();
            std::set<std::string> kindsWalked;
            // A record navigator first, on the record as the window opened
            // it: a move asks about what the other rows changed.
            std::vector<ui::Control*> order = form->tabOrder();
            std::stable_partition(order.begin(), order.end(), [](ui::Control* c) { return kindOf(*c) == "navigator"; });
            for (ui::Control* c : order) {
                if (!c->effectivelyVisible() || !c->effectivelyEnabled() || !windows->widgetOf(*c)) continue;
                const std::string kind = kindOf(*c);
                if (kind.empty() || kindsWalked.count(kind)) continue;
                const auto initial = placeOf(*c, kind);
                if (!initial) continue;
                kindsWalked.insert(kind);
                // After its rows, the list's row or the tree's node the window
                // had when the walk began, for the controls after it.
                const std::string home = initial->count("home") ? filled(initial->at("home"), *initial) : "";
                // Its places again when its turn comes: what the rows before
                // did (another row current in a list) may have moved them.
                expand([this, form, kind, home, name = c->displayName()] {
                    ui::Control& control = controlNamed(name);
                    const auto place = placeOf(control, kind);
                    if (!place) {
                        ADD_FAILURE() << form->className() << " " << name << " has nothing to play on any more: \""
                                      << control.valueText() << "\"" << (control.canReceiveFocus() ? "" : ", no focus");
                        return;
                    }
                    for (const GestureRow& row : kGestureTable)
                        if (kind.rfind(row.kind, 0) == 0 && fits(row, control, *place))
                            walkRow(form, row, control, *place);
                    script(home);
                });
            }
        });
    }

private:
    // The table's kind of a control ("box" with a tail where the box is
    // read-only or a password's, so that each is walked too); "" for kinds
    // the table leaves out.
    static std::string kindOf(ui::Control& c) {
        if (dynamic_cast<ui::DataNavigator*>(&c)) return "navigator";
        if (dynamic_cast<ui::Toolbar*>(&c)) return "tool";
        if (c.className() == "CommandButton") return "button";
        if (auto* box = dynamic_cast<ui::InputTool*>(&c); box && box->popButton() && box->isInputBox())
            return "box InputTool lookup";
        if (dynamic_cast<ui::LedgerGrid*>(&c) || dynamic_cast<ui::ListView*>(&c)) return "list";
        if (dynamic_cast<ui::TreeView*>(&c)) return "tree";
        if (dynamic_cast<ui::SpreadGrid*>(&c)) return "grid";
        if (dynamic_cast<ui::DateTimePicker*>(&c)) return "date";
        if (dynamic_cast<ui::SSTab*>(&c) || dynamic_cast<ui::TabStrip*>(&c)) return "tabs";
        if (c.className() == "CheckBox") return "check";
        if (c.className() == "OptionButton") return "option";
        if (auto* combo = dynamic_cast<ui::ComboBox*>(&c); combo && !combo->takesText()) return "choice";
        if (c.takesText()) {
            // Each class of box, and a read-only or password box, is walked.
            if (auto* box = dynamic_cast<ui::TextBox*>(&c); box && !box->passwordChar().empty()) return "box password";
            return std::string("box ") + c.className() + (c.isInputBox() ? "" : " read-only");
        }
        return {};
    }

    // The places a control's rows are played at; nothing where it has too
    // little to play on (a list of fewer than three rows, a box without text).
    std::optional<GesturePlace> placeOf(ui::Control& c, const std::string& kind) {
        GesturePlace p{{"c", c.displayName()}};
        if (auto* grid = dynamic_cast<ui::LedgerGrid*>(&c)) {
            if (grid->rows() - grid->fixedRows() < 4) return std::nullopt;
            p["r0"] = "1";
            p["r"] = "3";
            p["multi"] = grid->multiSelect() ? "1" : "";
            if (grid->currentRow() > grid->fixedRows())
                p["home"] = "pick {c} " + std::to_string(grid->currentRow() - grid->fixedRows());
            titleOf(c, p);
        } else if (auto* list = dynamic_cast<ui::ListView*>(&c)) {
            if (list->itemCount() < 4) return std::nullopt;
            p["r0"] = "1";
            p["r"] = "3";
            if (list->selectedItem()) p["home"] = "pick {c} " + std::to_string(list->indexOf(list->selectedItem()));
            titleOf(c, p);
        } else if (auto* tree = dynamic_cast<ui::TreeView*>(&c)) {
            // A node with children (which it shows) and its first child.
            for (const auto& n : tree->nodes())
                if (n->expanded() && n->children() > 0) {
                    p["n0"] = quoted(n->text());
                    p["n"] = quoted(n->child()->text());
                    if (tree->selectedItem()) p["home"] = "pick {c} " + quoted(tree->selectedItem()->text());
                    return p;
                }
            return std::nullopt;
        } else if (auto* grid = dynamic_cast<ui::SpreadGrid*>(&c)) {
            // Two cells of the first rows, in sight, that a click makes active:
            // as the grid counts them and as the screen draws them.
            auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(c));
            int found = 0;
            for (int row = 1; row <= std::min(grid->maxRows(), 2) && found < 2; ++row) {
                if (grid->rowHidden(row)) continue;
                int drawnCol = 0;
                for (int col = 1; col <= grid->maxCols() && found < 2; ++col) {
                    if (grid->colHidden(col)) continue;
                    ++drawnCol;
                    const int type = grid->cellType(col, row);
                    const QRect at = view->visualRect(view->model()->index(row - 1, drawnCol - 1));
                    if (type == ui::SpreadGrid::CellCheck || type == ui::SpreadGrid::CellButton ||
                        !view->viewport()->rect().contains(at.center()))
                        continue;
                    const char* which[2][4] = {{"c0", "w0", "vc0", "vr0"}, {"cc", "w", "vc", "vr"}};
                    p[which[found][0]] = std::to_string(col);
                    p[which[found][1]] = std::to_string(row);
                    p[which[found][2]] = std::to_string(drawnCol);
                    p[which[found][3]] = std::to_string(row);
                    ++found;
                }
            }
            if (found < 2) return std::nullopt;
            // Down goes somewhere only where a row is shown below the first cell's.
            p["below"] = grid->maxRows() > std::stoi(p["w0"]) ? "1" : "";
        } else if (kind.rfind("box", 0) == 0) {
            // A number box edits its figure only while it has the focus: its value until then.
            ui::EditBuffer* text = c.editedText();
            const std::string shown = text ? text->text() : c.valueText();
            if (!c.canReceiveFocus() || !windows->widgetOf(c)) return std::nullopt;
            // A box with a lookup opens its picker empty too: its other rows need a text to play on.
            if (ui::charCount(shown) >= 2) p["end"] = std::to_string(ui::charCount(shown));
            else if (kind == "box InputTool lookup") p["empty"] = "1";
            else return std::nullopt;
        } else if (kind == "tabs") {
            // SSTab's pages count from 0 in its verb, a tab strip's tabs from 1.
            auto* pages = dynamic_cast<ui::SSTab*>(&c);
            const int count = pages ? pages->tabs() : static_cast<ui::TabStrip&>(c).tabCount();
            if (count < 2) return std::nullopt;
            const int first = pages ? pages->tab() : static_cast<ui::TabStrip&>(c).selectedIndex() - 1;
            int other = -1;
            for (int t = 0; t < count && other < 0; ++t)
                if (t != first && (!pages || (pages->tabEnabled(t) && pages->tabVisible(t)))) other = t;
            if (other < 0) return std::nullopt;
            const int base = pages ? 0 : 1;
            p["t0"] = std::to_string(first + base);
            p["t"] = std::to_string(other);
            p["ts"] = std::to_string(other + base);
        } else if (kind == "check") {
            p["v0"] = c.valueText() == "1" ? "1" : "0";
        } else if (kind == "option") {
            // An option not chosen, and the one of its group that is.
            if (c.valueText() == "True" || c.valueText() == "1") return std::nullopt;
            for (const auto& other : c.form()->controls())
                if (other.get() != &c && other->className() == "OptionButton" && other->container() == c.container() &&
                    (other->valueText() == "True" || other->valueText() == "1") && other->effectivelyEnabled())
                    p["on"] = other->displayName();
            if (!p.count("on")) return std::nullopt;
        } else if (kind == "choice") {
            if (static_cast<ui::ComboBox&>(c).listCount() < 2) return std::nullopt;
        } else if (kind == "button") {
            // A button that looks or opens: one that writes or closes is the windows' walks' to press.
            static const std::regex looks("查询|搜索|刷新|重置|读取|列出|打开|修改|生日");
            if (!std::regex_search(c.captionText(), looks)) return std::nullopt;
        } else if (kind == "tool") {
            for (const auto& t : static_cast<ui::Toolbar&>(c).tools().all())
                if (t->getVisible() && t->getEnabled() && t->getName() != "iExit") {
                    p["tool"] = t->getName();
                    return p;
                }
            return std::nullopt;
        } else if (kind == "navigator") {
            auto* navigator = dynamic_cast<ui::DataNavigator*>(&c);
            if (!navigator->recordset()) return std::nullopt;
            // The box Page Down is pressed in: the form's first box.
            for (ui::Control* other : c.form()->tabOrder())
                if (other->isInputBox() && other->canReceiveFocus() && !other->wantsKey(ui::key::PageDown, 0)) {
                    p["box"] = other->displayName();
                    return p;
                }
            return std::nullopt;
        }
        return p;
    }

    // The column title a list's title row is played on ({h}, from 1, as the
    // list and its title row count alike): its second drawn column (the
    // first is often the row's number).
    void titleOf(ui::Control& c, GesturePlace& p) {
        auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(c));
        QHeaderView* header = view ? columnTitlesOf(*view) : nullptr;
        if (!header) return;
        int drawn = 0;
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            if (header->isSectionHidden(col) || header->sectionSize(col) <= 2) continue;
            if (++drawn == 2) {
                p["h"] = std::to_string(col + 1);
                return;
            }
        }
    }

    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
    // Whether the row plays on this control: Ctrl and Shift, and a drag
    // over rows, only where several rows of a grid may be selected (a drag
    // from a row to another only where one may); a password box's 复制 is
    // greyed, and there is nothing to compare.
    static bool fits(const GestureRow& row, ui::Control& c, const GesturePlace& p) {
        const std::string gesture = row.gesture;
        if (gesture == "a click on a column title") return p.count("h") > 0;
        if (p.count("empty")) return gesture == "F7";
        const bool multi = p.count("multi") && !p.at("multi").empty();
        if (gesture.rfind("Ctrl and", 0) == 0 || gesture.rfind("Shift and", 0) == 0 || gesture == "a drag over rows")
            return multi;
        if (gesture == "a drag from a row to another") return !multi;
        if (gesture == "Down" && p.count("below")) return !p.at("below").empty();
        auto* box = dynamic_cast<ui::TextBox*>(&c);
        return !(box && !box->passwordChar().empty() && gesture.find("复制") != std::string::npos);
    }

    static std::string filled(std::string text, const GesturePlace& p) {
        for (const auto& [key, value] : p)
            for (size_t at; (at = text.find("{" + key + "}")) != std::string::npos;)
                text.replace(at, key.size() + 2, value);
        return text;
    }

    void script(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) hand("script " + line);
    }

    void walkRow(ui::Form* form, const GestureRow& row, ui::Control& c, const GesturePlace& p) {
        const std::string what = form->className() + " " + p.at("c") + ": " + row.gesture;
        then([what] {
            if (std::getenv("GESTURE_WALK_LIST")) std::fprintf(stderr, "walked %s\n", what.c_str());
        });
        // A password box gives nothing to the clipboard, by hand as by the verb.
        auto* box = dynamic_cast<ui::TextBox*>(&c);
        const bool changes =
            row.changes && !(box && !box->passwordChar().empty() && std::string(row.gesture) == "Ctrl+C");
        const bool menu =
            std::string(row.byHand).rfind("rightclick", 0) == 0 || std::string(row.byHand).rfind("menu", 0) == 0;
        auto before = std::make_shared<std::string>();
        auto byHand = std::make_shared<std::string>();
        auto told = std::make_shared<size_t>();  // the messages told before each play
        script(filled(row.start, p));
        then([this, before, told] {
            *told = ui::app().dialogLog().size();
            *before = windowState(*told);
        });
        hand(filled(row.byHand, p));
        then([this, byHand, what, menu, told] {
            *byHand = windowState(*told);
            // The menu the screen showed holds the control's items, greyed
            // alike, as the model held them while it showed (before its item
            // acted, on the row or cell right-clicked).
            if (menu) EXPECT_EQ(shownMenu(), modelsMenuWhenShown()) << what << ": the menu shown";
        });
        settle(form);
        script(filled(row.start, p));
        then([told] { *told = ui::app().dialogLog().size(); });
        script(filled(row.byScript, p));
        then([this, before, byHand, what, changes, told] {
            const std::string byScript = windowState(*told);
            EXPECT_EQ(*byHand, byScript) << what << ": by hand (first) and by the script's verb";
            if (changes) EXPECT_NE(*byHand, *before) << what << " did nothing";
        });
        settle(form);
        // Back where the row began, for the rows after it (an option chosen
        // may have turned the tree to another grouping).
        script(filled(row.start, p));
    }

    // Whatever the gesture opened (an editor, a message, another report)
    // is closed, as a clerk closes it, until the walked window is on top.
    void settle(ui::Form* form, int rounds = 3) {
        expand([this, form, rounds] {
            if (rounds == 0) return;
            if (QWidget* box = windows->dialogWindow()) {
                // A question is refused, a picker cancelled, a message taken.
                for (const char* button : {"No", "Cancel", "OK"})
                    if (box->findChild<QPushButton*>(button)) {
                        hand(std::string("answer ") + button);
                        break;
                    }
                settle(form, rounds - 1);
            } else if (ui::app().activeForm() && ui::app().activeForm() != form) {
                hand("script close");
                settle(form, rounds - 1);
            }
        });
    }

    // The window as the model holds it, as the screen draws it, the
    // clipboard and the messages told since the `told`th.
    std::string windowState(size_t told) {
        windows->repaintNow();
        std::string s = "form " + activeForm().className() + "; clipboard \"" + ui::clipboard().text() + "\"; told";
        const auto& log = ui::app().dialogLog();
        for (size_t i = told; i < log.size(); ++i) s += " \"" + log[i].request.text + "\"";
        s += "\n";
        for (const auto& c : activeForm().controls()) {
            if (!c->effectivelyVisible()) continue;
            s += c->displayName() + ": " + c->valueText() + (c->enabled() ? "" : " (greyed)");
            if (c->hasFocus()) {
                s += " (focus)";
                if (ui::EditBuffer* text = c->editedText())
                    s += " [" + std::to_string(text->anchor()) + "-" + std::to_string(text->caret()) + "]";
            }
            if (auto* grid = dynamic_cast<ui::LedgerGrid*>(c.get())) {
                s += " rows";
                for (int r : grid->selectedRows()) s += " " + std::to_string(r);
            } else if (auto* tree = dynamic_cast<ui::TreeView*>(c.get())) {
                for (const std::string& line : tree->lines()) s += "\n  " + line;
            } else if (auto* grid = dynamic_cast<ui::SpreadGrid*>(c.get())) {
                s += " cell " + std::to_string(grid->activeCol()) + "," + std::to_string(grid->activeRow()) +
                     (grid->editing() ? " editing" : "");
            }
            s += drawnState(*c) + "\n";
        }
        // How long a read took is no part of the window's state.
        static const std::regex elapsed("[0-9.]+秒");
        return std::regex_replace(s, elapsed, "#秒");
    }

    // What the screen draws of the control that the model's state decides.
    std::string drawnState(ui::Control& c) {
        QWidget* w = windows->widgetOf(c);
        if (!w || !w->isVisible()) return {};
        std::string s = " | drawn";
        if (auto* tree = dynamic_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* current = tree->currentItem();
            s += " node " + (current ? current->text(0).toStdString() : std::string("none"));
            std::function<void(QTreeWidgetItem*)> open = [&](QTreeWidgetItem* item) {
                for (int i = 0; i < item->childCount(); ++i) {
                    if (item->child(i)->isExpanded()) s += " +" + item->child(i)->text(0).toStdString();
                    open(item->child(i));
                }
            };
            open(tree->invisibleRootItem());
        } else if (auto* view = dynamic_cast<QAbstractItemView*>(w)) {
            const QModelIndex current = view->currentIndex();
            s += " current " + std::to_string(current.row()) + "," + std::to_string(current.column()) + " selected";
            std::vector<int> rows;
            for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) rows.push_back(i.row());
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            for (int r : rows) s += " " + std::to_string(r);
        } else if (auto* bar = w->findChild<QTabBar*>(); bar && !dynamic_cast<QComboBox*>(w)) {
            s += " tab " + std::to_string(bar->currentIndex());
        } else if (auto* bar = dynamic_cast<QTabBar*>(w)) {
            s += " tab " + std::to_string(bar->currentIndex());
        } else if (auto* combo = dynamic_cast<QComboBox*>(w)) {
            s += " \"" + combo->currentText().toStdString() + "\"";
        } else if (auto* button = dynamic_cast<QAbstractButton*>(w)) {
            s += button->isChecked() ? " checked" : " unchecked";
        } else if (auto* line =
                       dynamic_cast<QLineEdit*>(w) ? dynamic_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>()) {
            s += " \"" + line->text().toStdString() + "\"";
            if (line->hasFocus() && line->hasSelectedText())
                s += " selected " + std::to_string(line->selectionStart()) + "+" +
                     std::to_string(line->selectedText().size());
        }
        return s;
    }
};

}  // namespace hosttest
