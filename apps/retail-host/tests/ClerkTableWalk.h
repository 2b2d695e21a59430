#pragma once
// What every window must do for a clerk used to desktop programs, walked on
// a real X server with the mouse and keys sent through the server and the
// screen read back (ScreenHostTest.h). Each row is a step list that the
// walk queues for the window shown at that point:
//
//   firstFocus(name)   the window opened with the focus in that control
//   accessKeys()       every caption's access key reaches its control
//                      alone (no key marked twice, none that leads nowhere)
//   focusMarks()       Tab through the server from stop to stop: each
//                      control that takes the focus is drawn with a mark
//                      then that it is not drawn with once the focus left
//   clipboard()        every box and grid cell: what is cut (copied, from a
//                      date box or a grid's cell) is read by another program
//                      through the server, and what another program copies
//                      is pasted back; an empty box takes what the other
//                      program copies; a box or cell of numbers refuses a
//                      pasted "1e5" and keeps what it showed
//   gridsWhole()       every grid with rows: a click on its last cell in
//                      sight (it may scroll) leaves every column drawn once,
//                      in its place, the screen as the grid draws itself
//   figuresRight()     the figures in every grid's cells stand right
//
// Where a row does not apply, it passes over the control: a password box
// gives nothing to the clipboard; a locked box only copies; a list-kind
// input box takes no text; a grid without rows (or without a cell in sight
// that takes input and holds a text) has nothing to scroll, align or paste
// into; a control that what came before closed (a disabled box) is left.
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenHostTest.h"
#include "ui/Application.h"
#include "ui/DateTimePicker.h"
#include "ui/EditBuffer.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"
#include "ui/TextMetrics.h"
#include "uiqt/DrawnFormCheck.h"

namespace hosttest {

class ClerkTableWalk : public ScreenHostTest {
protected:
    explicit ClerkTableWalk(std::string_view prefix) : ScreenHostTest(prefix) {}

    // The row of the first focus.
    void firstFocus(const std::string& name) {
        windowsUp();
        then([this, name] {
            ui::Control* c = ui::app().focusedControl();
            EXPECT_EQ(c ? c->displayName() : std::string("nothing"), name)
                << activeForm().className() << " opened with the focus elsewhere";
        });
    }

    // The row of access keys: every letter a shown, enabled caption marks
    // is answered by that control alone.
    void accessKeys() {
        then([this] {
            ui::Form& f = activeForm();
            for (char32_t key = '0'; key <= 'Z'; ++key) {
                if (key > '9' && key < 'A') continue;
                const auto answering = f.controlsAnswering(key);
                if (answering.size() > 1)
                    ADD_FAILURE() << f.className() << ": Alt+" << static_cast<char>(key) << " is marked by "
                                  << answering[0]->displayName() << " and " << answering[1]->displayName();
            }
            for (ui::Control* c : f.tabOrder()) {
                const char32_t key = ui::accessKeyOf(c->captionText());
                if (!key || !c->effectivelyVisible() || !c->effectivelyEnabled()) continue;
                EXPECT_TRUE(c->answersAccessKey(key)) << f.className() << ": " << c->displayName() << " marks Alt+"
                                                      << static_cast<char>(key) << " and the key reaches nothing";
            }
        });
    }

    // The row of focus marks: Tab goes from stop to stop through the server;
    // each control is drawn with the focus and drawn again once it left.
    void focusMarks() {
        windowsUp();
        expand([this] {
            auto walk = std::make_shared<FocusWalk>();
            int stops = 0;
            for (ui::Control* c : activeForm().tabOrder()) stops += c->tabStop() && c->canReceiveFocus();
            then([this, walk] { recordFocus(*walk); });
            for (int i = 0; i < stops; ++i) {
                send([](auto& in) { in.key("Tab"); });
                then([this, walk] { recordFocus(*walk); });
            }
            then([this, walk] {
                for (const auto& [name, looks] : walk->looks) {
                    if (looks.focused.isNull() || looks.unfocused.isNull()) continue;
                    EXPECT_NE(looks.focused, looks.unfocused)
                        << walk->form << ": " << name << " looks the same with the focus as without it";
                }
                EXPECT_GE(walk->looks.size(), 2u) << walk->form << ": Tab went nowhere";
            });
        });
    }

    // The row of the clipboard, for every box and grid that takes text.
    void clipboard() {
        windowsUp();
        expand([this] {
            for (ui::Control* c : activeForm().tabOrder()) {
                if (!c->takesClipboard() || !c->canReceiveFocus() || !windows->widgetOf(*c)) continue;
                const std::string name = c->displayName();
                if (auto* grid = dynamic_cast<ui::SpreadGrid*>(c)) {
                    gridClipboard(*grid);
                } else if (auto* box = dynamic_cast<ui::TextBox*>(c); box && !box->passwordChar().empty()) {
                    continue;  // a password goes to no clipboard
                } else if (dynamic_cast<ui::DateTimePicker*>(c)) {
                    const std::string date = c->valueText();
                    hand("click " + name + "\nkey ctrl+c");
                    expectCopied(date);
                    offerToPaste(date);
                    hand("key ctrl+v");
                    then([this, name, date] { EXPECT_EQ(controlNamed(name).valueText(), date) << name; });
                } else {
                    boxClipboard(name);
                }
            }
        });
    }

    // The row of grids drawn whole, for every grid with rows in sight.
    void gridsWhole() {
        windowsUp();
        expand([this] {
            for (ui::Control* c : activeForm().tabOrder()) {
                auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(*c));
                if (!view || !c->effectivelyVisible() || !c->effectivelyEnabled() || view->model()->rowCount() == 0)
                    continue;
                const std::string name = c->displayName();
                send([this, name](auto& in) { in.click(lastCellInSight(name)); });
                waitUntil([this, name] { return drawnAsOnScreen(widgetOf(name)); },
                          name + " is not on the screen as it draws itself");
                then([this, name] {
                    EXPECT_EQ(uiqt::misdrawnColumns(*windows, controlNamed(name)), std::vector<std::string>{});
                });
            }
        });
    }

    // The row of figures: in every grid's cells in sight, the numbers of a
    // number cell, and the numbers of a column whose title names a figure
    // (a quantity, a price, an amount, a rate, points), stand right.
    void figuresRight() {
        windowsUp();
        then([this] {
            for (ui::Control* c : activeForm().tabOrder()) {
                auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(*c));
                if (!view || !c->effectivelyVisible() || view->model()->rowCount() == 0) continue;
                windows->repaintNow();
                const QImage drawn = view->grab().toImage();
                auto* grid = dynamic_cast<ui::SpreadGrid*>(c);
                auto* model = view->model();
                const auto figure = [grid, model](int column, int row, const QString& text) {
                    static const QRegularExpression number("^-?[0-9][0-9,]*(\\.[0-9]+)?$");
                    static const QRegularExpression figureTitle("数量|价|额|积分|率|次数|金");
                    if (!number.match(text).hasMatch()) return false;
                    if (figureTitle.match(model->headerData(column, Qt::Horizontal).toString()).hasMatch()) return true;
                    if (!grid) return false;
                    // The grid's own column numbers: the model shows only the columns not hidden.
                    int col = 0;
                    for (int shown = -1; shown < column && col < grid->maxCols();)
                        if (!grid->colHidden(++col)) ++shown;
                    const int type = grid->cellType(col, row + 1);
                    return type == ui::SpreadGrid::CellNumber || type == ui::SpreadGrid::CellFloat ||
                           type == ui::SpreadGrid::CellInteger;
                };
                EXPECT_EQ(uiqt::figuresNotRight(*windows, *c, drawn, figure), std::vector<std::string>{});
            }
        });
    }

private:
    struct Looks {
        QImage focused, unfocused;
    };
    struct FocusWalk {
        std::string form;
        const ui::Control* last = nullptr;
        std::string lastName;
        std::map<std::string, Looks> looks;
    };

    QImage drawingOf(const ui::Control& c) {
        QWidget* w = windows->widgetOf(c);
        return w && w->isVisible() ? w->grab().toImage() : QImage();
    }
    void recordFocus(FocusWalk& walk) {
        windows->repaintNow();
        ui::Control* c = ui::app().focusedControl();
        walk.form = activeForm().className();
        if (walk.last && walk.last != c && windows->widgetOf(*walk.last))
            walk.looks[walk.lastName].unfocused = drawingOf(*walk.last);
        if (c && c == walk.last && c->wantsKey(ui::key::Tab, 0)) {
            // A grid takes Tab for its cells: the walk goes on past it as a
            // clerk clicks past it.
            ui::app().userAction([] { ui::app().moveFocus(true); });
            windows->repaintNow();
            walk.looks[walk.lastName].unfocused = drawingOf(*walk.last);
            c = ui::app().focusedControl();
        }
        if (!c) return;
        if (!walk.looks.count(c->displayName())) walk.looks[c->displayName()].focused = drawingOf(*c);
        walk.last = c;
        walk.lastName = c->displayName();
    }

    // A box: its text cut and read by another program, then pasted back as
    // that program offers it; an empty box takes a text the other program
    // offers, and is emptied again.
    void boxClipboard(const std::string& name) {
        expand([this, name] {
            // What the boxes before it took may have closed it (a card type
            // without stored value closes the amount).
            if (!controlNamed(name).canReceiveFocus()) return;
            hand("click " + name);
            expand([this, name] { cutAndPaste(name); });
        });
    }
    void cutAndPaste(const std::string& name) {
        ui::Control& c = controlNamed(name);
        EXPECT_TRUE(c.hasFocus()) << name << " took no click";
        ui::EditBuffer* edit = c.editedText();
        const std::string text = edit ? edit->text() : c.valueText();
        if (!c.isInputBox()) {
            // Locked: it copies, and takes nothing.
            hand("key ctrl+a\nkey ctrl+c");
            if (!text.empty()) expectCopied(text);
            return;
        }
        if (text.empty()) {
            offerToPaste("7");
            hand("key ctrl+v");
            then([this, name] { EXPECT_EQ(editedTextOf(name), "7") << name << " took no paste"; });
            hand("key ctrl+a\nkey BackSpace");
        } else {
            hand("key ctrl+a\nkey ctrl+x");
            expectCopied(text);
            then([this, name] { EXPECT_EQ(editedTextOf(name), "") << name << " kept what was cut"; });
            offerToPaste(text);
            hand("key shift+Insert");
            then([this, name, text] { EXPECT_EQ(editedTextOf(name), text) << name << " took no paste"; });
        }
        if (c.numberPaste() != ui::Control::NumberPaste::None) refusesANumberItCannotHold(name);
        // A name list that followed the typing is closed, as a clerk closes
        // it before going on to the next box.
        expand([this] {
            if (windows->popupWindow()) hand("key Escape");
        });
    }
    // A box of numbers refuses a paste its keys would thin to another
    // number ("1e5" typed is 15), told, and keeps what it showed.
    void refusesANumberItCannotHold(const std::string& name) {
        auto shown = std::make_shared<std::string>();
        then([this, name, shown] { *shown = editedTextOf(name); });
        offerToPaste("1e5");
        hand("key ctrl+a\nkey ctrl+v\nscript expect dialog-contains 1e5\nanswer OK");
        then([this, name, shown] { EXPECT_EQ(editedTextOf(name), *shown) << name << " took a pasted 1e5"; });
    }
    std::string editedTextOf(const std::string& name) {
        ui::Control& c = controlNamed(name);
        ui::EditBuffer* edit = c.editedText();
        return edit ? edit->text() : c.valueText();
    }

    // A grid: its first cell in sight that takes input and holds a text is
    // copied, and the text pasted back over it from another program.
    void gridClipboard(ui::SpreadGrid& grid) {
        const std::string name = grid.displayName();
        auto* view = dynamic_cast<QAbstractItemView*>(windows->widgetOf(grid));
        for (int row = 1; row <= std::min(grid.maxRows(), 3); ++row)
            for (int col = 1; col <= grid.maxCols(); ++col) {
                if (grid.colHidden(col) || grid.locked(col, row)) continue;
                const int type = grid.cellType(col, row);
                const std::string text = grid.shownCellText(col, row);
                if (type == ui::SpreadGrid::CellCheck || type == ui::SpreadGrid::CellCombo ||
                    type == ui::SpreadGrid::CellButton || type == ui::SpreadGrid::CellStatic || text.empty())
                    continue;
                int shownCol = 0;
                for (int c = 1; c < col; ++c) shownCol += !grid.colHidden(c);
                const QRect cell = view->visualRect(view->model()->index(row - 1, shownCol));
                if (!view->viewport()->rect().contains(cell)) continue;
                hand("click " + name + " " + std::to_string(shownCol + 1) + " " + std::to_string(row) + "\nkey ctrl+c");
                expectCopied(text);
                offerToPaste(text);
                hand("key ctrl+v");
                then([this, name, text] {
                    auto& g = static_cast<ui::SpreadGrid&>(controlNamed(name));
                    EXPECT_TRUE(g.editing()) << name << " took no paste";
                    EXPECT_EQ(g.editorText(), text) << name;
                });
                if (grid.numberPaste() != ui::Control::NumberPaste::None) refusesANumberItCannotHold(name);
                hand("key Return");
                return;
            }
    }

    QPoint lastCellInSight(const std::string& name) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
        const QRect port = view->viewport()->rect();
        QModelIndex last = view->indexAt(QPoint(1, 1));
        for (int y = port.bottom() - 2; y > 0; y -= 4)
            if (QModelIndex i = view->indexAt(QPoint(1, y)); i.isValid()) {
                last = i;
                break;
            }
        QModelIndex cell = last;
        for (int x = port.right() - 2; x > 0; x -= 4)
            if (QModelIndex i = view->indexAt(QPoint(x, view->visualRect(last).center().y())); i.isValid()) {
                cell = i;
                break;
            }
        return view->viewport()->mapToGlobal(view->visualRect(cell).center());
    }

    // Whether the screen shows the widget as it draws itself now (most of
    // its pixels alike, as a caret may blink).
    static bool drawnAsOnScreen(QWidget& w) { return shownAlike(w) >= 98; }
};

}  // namespace hosttest
