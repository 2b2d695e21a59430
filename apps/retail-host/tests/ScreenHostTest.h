#pragma once
// The host's forms as windows on a real X server (realdisplay::XServer: one
// Xvfb per test program, no window manager, as a till runs): the mouse and
// the keys go through the server (XTest) to whatever window lies there or
// has the focus, as a person's do, and a test checks what the screen shows
// (a grab of the screen, so the stacking of the windows counts) and what
// the account set holds.
//
// Each input step waits until the windows have taken the input before the
// next step plays; a check of the screen waits (within a limit only a fault
// reaches) until what it expects is drawn.
//
// Steps are written as a person's actions (hand), one a line; a control is
// named as in a script (itNo(1)), places in a text count characters from 0:
//
//   click <ctl> [<col> <row>]   the middle of a control (a box's text field), or a grid's cell
//   clickat <ctl> <n>           before character n of a box's text ("end": right of the text)
//   shiftclickat <ctl> <n>      the same with Shift held
//   dblclickat <ctl> <n>        a double-click on character n
//   drag <ctl> <from> <to>      pressed before character `from`, released before `to`
//   dblclick <ctl> <row>        a double-click on a row of a list or ledger (from 1)
//   dblcell <grid> <col> <row>  a double-click on a grid's cell
//   header <ctl> <col>          a click on the title of a list's or grid's column (as drawn, from 1)
//   dragrow <ctl> <from> <to>   pressed on a row of a list or ledger, released on another
//   dragcell <grid> <col> <row> <col> <row>   pressed on a grid's cell, released on another
//   dragnode <tree> <from> <to> pressed on a tree's node (by its text), released on another
//   ctrlclick <ctl> <row>       a click with Ctrl held on a row of a list or ledger
//   shiftclick <ctl> <row>      the same with Shift held
//   rightclick <ctl> [<row> | <col> <row>]
//                               the right button on a row of a list or ledger, a grid's
//                               cell, else the middle of the control; a context menu it
//                               opens is read (menushows) and closed with Escape
//   menu <ctl> [<row> | <col> <row>] <item>
//                               the same, and the menu's item (its text without its
//                               access key) clicked
//   menushows <item>...         the last context menu held these items, "-" before a
//                               greyed one ("-" alone: no menu showed)
//   node <tree> <text>          a click on the tree's node of that text
//   rightnode | dblnode <tree> <text>   the right button on it, a double-click on it
//   arrow <tree> <text>         a click on the arrow beside the node (it opens or closes)
//   clickrow <ctl> <row>        a click on a row of a list or ledger (from 1)
//   checkbox <list> <row>       a click on the check box of a list's row
//   wheel <ctl> <notches>       the wheel over the control (up when positive)
//   tab <ctl> <n>               a tab (from 0) of a tab control
//   tool <toolbar> <tool>       a tool of a toolbar
//   drop <picker>               a date picker's calendar button
//   day <n> | dblday <n>        a day of the shown calendar's month, clicked or double-clicked
//   month <n>                   the shown calendar's month menu opened by a click, and month n (1-12) clicked
//   yearup                      the shown calendar's year clicked, and the up arrow of its year box
//   prevmonth                   the shown calendar's arrow to the month before clicked
//   row <text> | dblrow <text>  the row of the shown name list whose first cell is the text
//                               (@n: the n-th row shown)
//   pick <combo> <item>         a combo box opened by a click, and its item clicked
//   answer <button>             a button of the open message box (Yes, No, OK, Cancel)
//   answer? <button>            the same where a message box is open
//   choose <n> | dblchoose <n>  a row (from 1) of the open picker's list, clicked or double-clicked
//   close                       the window manager's close (WM_DELETE_WINDOW) of the window on
//                               top: the open dialog, else the active form's window
//   type <text>                 keys that type printable ASCII
//   key <name> [<times>]        a key by its X name, with ctrl+, shift+, alt+ before it
//   ontop                       the shown popup (name list, calendar) is drawn over everything
//   lastrow                     the shown name list's last row is drawn whole: the line over
//                               its bottom border holds nothing of its characters
//   offer <text>                another program on the server copies the text (the clipboard is its)
//   copied <text>               the clipboard, read through the server by another program, holds the text
//   copiedrow <ctl> <row>...    the clipboard holds these rows of a list or grid as the screen draws
//                               them: the texts of the columns shown, tab-separated, a line each
//   copiedcell <ctl> <row>      the clipboard holds the row's first cell drawn (where a click on
//                               the row lands), as the screen draws it
//   whole <grid> <title>...     the cells of these columns read whole
//   nocurrent <grid>            a grid without the focus draws no cell as the current one
//   hasrows <grid>              a grid or list shows rows
//   script <command>            a command of the script driver (expect ..., set ...)
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "WindowsHostTest.h"
#include "realdisplay/ServerClipboard.h"
#include "realdisplay/ServerInput.h"
#include "realdisplay/XServer.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/EditMenu.h"
#include "ui/PopupWindow.h"
#include "ui/Script.h"
#include "uiqt/DrawnFormCheck.h"

namespace hosttest {

class ScreenHostTest : public WindowsHostTest {
protected:
    explicit ScreenHostTest(std::string_view prefix) : WindowsHostTest(prefix) {}

    void SetUp() override {
        realdisplay::XServer::shared();
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        WindowsHostTest::SetUp();
        // One shop for the test program: the member services keep the
        // account set they first wrote to for the life of the process.
        static testsupport::TemporaryDirectory kept("retail-host-screen-shop");
        const fs::path shared = kept.path() / "shop";
        if (!fs::exists(shared)) fs::copy(shop, shared, fs::copy_options::recursive);
        shop = shared;
        ready = [this] {
            if (inputSent_.isValid()) {
                if (!input().arrived() && inputSent_.elapsed() < WaitLimitMs) return false;
                if (!input().arrived()) ADD_FAILURE() << "the windows never took the input";
                inputSent_.invalidate();
            }
            if (waiting_ && !waiting_()) return false;
            waiting_ = nullptr;
            return true;
        };
    }

    realdisplay::ServerInput& input() {
        if (!input_) input_ = std::make_unique<realdisplay::ServerInput>();
        return *input_;
    }
    // Another program on the server, copying and reading the clipboard.
    realdisplay::ServerClipboard& otherProgram() {
        if (!clipboard_) clipboard_ = std::make_unique<realdisplay::ServerClipboard>();
        return *clipboard_;
    }
    // Steps: the other program reads the clipboard and finds `text` there.
    void expectCopied(const std::string& text) {
        then([this] { otherProgram().request(); });
        waitUntil([this] { return otherProgram().answer().has_value(); }, "the clipboard's owner did not answer");
        then([this, text] { EXPECT_EQ(otherProgram().answer().value_or("(none)"), text) << "on the clipboard"; });
    }
    // Steps: the other program copies `text`.
    void offerToPaste(const std::string& text) {
        then([this, text] { otherProgram().offer(text); });
        waitUntil([this] { return otherProgram().offered(); }, "the other program did not get the clipboard");
    }
    // A step that sends input through the server, once the windows are up
    // (shown on the screen, the one meant for the keys with the keyboard);
    // the next step waits until the windows have taken it.
    void send(std::function<void(realdisplay::ServerInput&)> what) {
        waitUntil([this] { return windowsDown().empty(); },
                  [this] { return "the windows did not come up on the screen: " + windowsDown(); });
        then([this, what] {
            what(input());
            input().mark();
            inputSent_.start();
        });
    }
    // A step that waits until `holds` (looked at again as the windows run),
    // failing with `what` after a limit only a fault reaches.
    void waitUntil(std::function<bool()> holds, std::string what) {
        waitUntil(std::move(holds), [what] { return what; });
    }
    void waitUntil(std::function<bool()> holds, std::function<std::string()> what) {
        then([this, holds, what] {
            auto since = std::make_shared<QElapsedTimer>();
            since->start();
            waiting_ = [holds, what, since] {
                if (holds()) return true;
                if (since->elapsed() < WaitLimitMs) return false;
                ADD_FAILURE() << what();
                return true;
            };
        });
    }

    // Queues the steps that `build` queues where this step stands (after
    // what is queued before it, before what is queued after it): rows
    // whose steps depend on what the window shows once it is up.
    void expand(std::function<void()> build) {
        then([this, build] {
            std::deque<std::function<void()>> rest;
            rest.swap(steps);
            build();
            for (auto& s : rest) steps.push_back(std::move(s));
        });
    }
    // A step that waits until the windows are up on the screen.
    void windowsUp() {
        waitUntil([this] { return windowsDown().empty(); },
                  [this] { return "the windows did not come up on the screen: " + windowsDown(); });
    }
    // The items of the last context menu a right-click opened ("-" before a
    // greyed one), none where none showed.
    const std::vector<std::string>& shownMenu() const { return menuShown_; }
    // The edit menu of the control with the focus, as the model held it
    // while that context menu showed (the cell or row right-clicked decides
    // what it offers).
    const std::vector<std::string>& modelsMenuWhenShown() const { return menuModel_; }
    // The edit menu of the control with the focus, as the model holds it.
    static std::vector<std::string> modelsMenu() {
        std::vector<std::string> items;
        ui::Control* c = ui::app().focusedControl();
        if (c && c->offersEditMenu())
            for (const ui::EditMenuItem& item : c->editMenu())
                items.push_back((item.enabled ? "" : "-") + ui::editCommandText(item.command, ui::app().language()));
        return items;
    }

    // The steps of `lines` (see above), queued.
    void hand(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos) handStep(line.substr(start));
        }
    }

    ui::Control& controlNamed(const std::string& name) {
        const size_t open = name.find('(');
        if (open == std::string::npos) return activeForm().control(name);
        return activeForm().control(name.substr(0, open), std::stoi(name.substr(open + 1)));
    }
    QWidget& widgetOf(const std::string& name) {
        QWidget* w = windows->widgetOf(controlNamed(name));
        if (!w) throw std::runtime_error("no widget for " + name);
        return *w;
    }

    // What keeps the windows from being up, nothing when they are: every
    // window shown is on the screen, and the keyboard is with the open
    // dialog, else with the active form's window (or with a combo box's
    // list while it is dropped down).
    std::string windowsDown() {
        std::string down;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (!w->windowHandle() || !w->windowHandle()->isExposed()))
                down += w->objectName().toStdString() + " is not on the screen; ";
        QWidget* keys = windows->dialogWindow();
        if (!keys && ui::app().activeForm()) keys = windows->windowOf(*ui::app().activeForm());
        QWindow* focus = QGuiApplication::focusWindow();
        if (keys && !(focus && (focus == keys->windowHandle() || focus->type() == Qt::Popup)))
            down += keys->objectName().toStdString() + " has not the keyboard, " +
                    (focus ? focus->objectName().toStdString() : std::string("no window")) + " has it";
        return down;
    }

    // Screen places.
    static QPoint middleOf(const QWidget& w) { return w.mapToGlobal(w.rect().center()); }
    // The text field of a box's widget (an input box's edit field).
    static QLineEdit& fieldOf(QWidget& w) {
        if (auto* line = dynamic_cast<QLineEdit*>(&w)) return *line;
        auto* line = w.findChild<QLineEdit*>();
        if (!line) throw std::runtime_error(w.objectName().toStdString() + " has no text field");
        return *line;
    }
    // Where a click puts the caret before character `at` of the field's
    // text; past its end (at < 0) a point right of the text.
    static QPoint beforeCharacter(QLineEdit& field, int at) {
        // A line lays its text out as it paints it (where right-aligned text
        // starts): the places are those of the text it shows now.
        field.repaint();
        const int y = field.height() / 2;
        if (at < 0) return field.mapToGlobal(QPoint(field.width() - 4, y));
        int first = -1, last = -1;
        for (int x = 0; x < field.width(); ++x)
            if (field.cursorPositionAt(QPoint(x, y)) == at) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) throw std::runtime_error("no place in the field goes before character " + std::to_string(at));
        return field.mapToGlobal(QPoint((first + last) / 2, y));
    }
    // The row of column titles a list or grid shows, nullptr where it shows none.
    static QHeaderView* columnTitlesOf(QWidget& w) {
        auto* table = dynamic_cast<QTableView*>(&w);
        auto* tree = dynamic_cast<QTreeView*>(&w);
        QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        return header && !header->isHidden() ? header : nullptr;
    }
    // The middle of a grid's cell (`col`, `row` from 1).
    QPoint cellOf(const std::string& grid, int col, int row) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(grid));
        if (!view) throw std::runtime_error(grid + " is no grid");
        return view->viewport()->mapToGlobal(view->visualRect(view->model()->index(row - 1, col - 1)).center());
    }
    // The calendar dropped down under a date picker, if one is shown.
    static QWidget* openCalendar() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "uiqtCalendar" && w->isVisible()) return w;
        return nullptr;
    }
    // The button of the open calendar's month, which drops its month menu.
    static QToolButton& calendarMonthButton() {
        QWidget* calendar = openCalendar();
        auto* button = calendar ? calendar->findChild<QToolButton*>("qt_calendar_monthbutton") : nullptr;
        if (!button) throw std::runtime_error("no calendar with a month button is shown");
        return *button;
    }
    // The middle of a day of the open calendar's page.
    static QPoint dayOf(QDate day) {
        QWidget* calendar = openCalendar();
        if (!calendar) throw std::runtime_error("no calendar is shown");
        auto* days = calendar->findChild<QTableView*>();
        for (int r = 0; r < days->model()->rowCount(); ++r)
            for (int c = 0; c < days->model()->columnCount(); ++c) {
                const QModelIndex i = days->model()->index(r, c);
                // Days of the next and the last month show on the page too.
                if (i.data().toInt() == day.day() && (r > 1 || day.day() < 15) && (r < 5 || day.day() > 15))
                    return days->viewport()->mapToGlobal(days->visualRect(i).center());
            }
        throw std::runtime_error("the calendar's page has no day " + day.toString().toStdString());
    }

    // How many of `w`'s pixels, in hundredths, the screen shows as `w` draws
    // itself now; -1 where the screen shows it at another size.
    static int shownAlike(QWidget& w) {
        const QImage own = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r(w.mapToGlobal(QPoint(0, 0)), w.size());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.size() != own.size()) return -1;
        const long long all = static_cast<long long>(own.width()) * own.height();
        if (all == 0) return 100;
        long long same = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == shown.pixel(x, y);
        return static_cast<int>(same * 100 / all);
    }

    // Whether the screen shows `w`'s window as the window draws itself
    // (nothing lies over it): most of its pixels alike, as a cursor or a
    // hovered row may differ.
    static bool onTop(QWidget& w) { return shownAlike(*w.window()) >= 90; }

private:
    // Only a fault waits this long (the windows' own idle limit is longer).
    static constexpr int WaitLimitMs = 8000;

    static Qt::KeyboardModifiers modifiersOf(std::string& key) {
        Qt::KeyboardModifiers m;
        const std::pair<const char*, Qt::KeyboardModifier> names[] = {
            {"ctrl+", Qt::ControlModifier}, {"shift+", Qt::ShiftModifier}, {"alt+", Qt::AltModifier}};
        for (bool found = true; found;) {
            found = false;
            for (const auto& [prefix, modifier] : names)
                if (key.rfind(prefix, 0) == 0) {
                    key.erase(0, std::strlen(prefix));
                    m |= modifier;
                    found = true;
                }
        }
        return m;
    }
    QPoint textPlace(const std::string& box, const std::string& at) {
        QLineEdit& field = fieldOf(widgetOf(box));
        return beforeCharacter(field, at == "end" ? -1 : std::stoi(at));
    }
    // A menu runs a loop of its own while it is shown, in which the steps
    // do not play: once `menu` shows, its item is clicked from within that
    // loop. A menu still shown after the limit fails the test and is closed
    // with Escape, so that the steps go on.
    void clickInMenu(QMenu& menu, int item) {
        auto* watch = new QTimer(&menu);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        auto clicked = std::make_shared<bool>(false);
        QObject::connect(watch, &QTimer::timeout, [this, &menu, item, watch, since, clicked] {
            if (!*clicked && menu.isVisible()) {
                *clicked = true;
                input().click(menu.mapToGlobal(menu.actionGeometry(menu.actions()[item]).center()));
                input().mark();
            } else if (*clicked && !menu.isVisible()) {
                watch->deleteLater();
            } else if (since->elapsed() >= WaitLimitMs) {
                ADD_FAILURE() << (*clicked ? "the menu stayed open after a click on its item"
                                           : "the menu did not show");
                if (menu.isVisible()) input().key("Escape");
                input().mark();
                watch->deleteLater();
            }
        });
        watch->start(20);
    }
    // A context menu that the right-click about to be sent may open, read
    // and closed from within its own loop (Escape, or a click on `item`).
    // Where none shows by a while after the click arrived, there is none.
    void watchMenu(const std::string& item) {
        menuShown_.clear();
        menuModel_.clear();
        auto* watch = new QTimer;
        menuWatch_ = watch;
        auto since = std::make_shared<QElapsedTimer>();
        auto acted = std::make_shared<bool>(false);
        QObject::connect(watch, &QTimer::timeout, [this, watch, item, since, acted] {
            auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
            const bool shown = menu && menu->isVisible();
            auto finish = [this, watch] {
                menuWatch_ = nullptr;
                watch->deleteLater();
            };
            if (*acted) {
                if (!shown) finish();
                return;
            }
            if (shown) {
                menuModel_ = modelsMenu();
                QAction* chosen = nullptr;
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator()) continue;
                    QString text = a->text();
                    text.remove(QRegularExpression("\\(&.\\)|&"));
                    menuShown_.push_back((a->isEnabled() ? "" : "-") + text.toStdString());
                    if (text.toStdString() == item) chosen = a;
                }
                *acted = true;
                if (!item.empty() && !chosen) ADD_FAILURE() << "the context menu has no " << item;
                if (chosen && chosen->isEnabled())
                    input().click(menu->mapToGlobal(menu->actionGeometry(chosen).center()));
                else input().key("Escape");
                input().mark();
                return;
            }
            if (!input().arrived()) return;
            if (!since->isValid()) since->start();
            if (since->elapsed() < 400) return;
            if (!item.empty()) ADD_FAILURE() << "no context menu showed to choose " << item;
            finish();
        });
        watch->start(20);
    }
    // The tree's item whose text is `text`, scrolled into sight.
    QTreeWidgetItem& itemOf(const std::string& name, const std::string& text) {
        auto* tree = dynamic_cast<QTreeWidget*>(&widgetOf(name));
        if (!tree) throw std::runtime_error(name + " is no tree");
        const auto found = tree->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) throw std::runtime_error(name + " shows no node " + text);
        tree->scrollToItem(found.front());
        return *found.front();
    }
    // The middle of the tree's node whose text is `text`.
    QPoint nodeOf(const std::string& name, const std::string& text) {
        QTreeWidgetItem& item = itemOf(name, text);
        QTreeWidget& tree = *item.treeWidget();
        return tree.viewport()->mapToGlobal(tree.visualItemRect(&item).center());
    }
    // The arrow that opens or closes the node: left of its text, one indent in.
    QPoint arrowOf(const std::string& name, const std::string& text) {
        QTreeWidgetItem& item = itemOf(name, text);
        QTreeWidget& tree = *item.treeWidget();
        const QRect place = tree.visualItemRect(&item);
        return tree.viewport()->mapToGlobal(QPoint(place.left() - tree.indentation() / 2, place.center().y()));
    }
    QPoint popupRow(const std::string& text) {
        auto shown = ui::PopupWindow::shownPopups();
        QWidget* window = windows->popupWindow();
        if (shown.empty() || !window) throw std::runtime_error("no name list is shown");
        const auto& view = shown.back()->view();
        for (size_t i = 0; i < view.rows.size(); ++i)
            if ((!view.rows[i].empty() && view.rows[i].front() == text) || text == "@" + std::to_string(i + 1))
                return window->mapToGlobal(
                    QPoint(20, ui::PopupWindow::BorderWidth / 2 + shown.back()->rowMiddle(static_cast<int>(i) + 1)));
        throw std::runtime_error("the name list shows no row " + text);
    }
    // The middle of the check box a list view draws at the start of a row.
    QPoint checkBoxOf(const std::string& name, int row) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
        if (!view) throw std::runtime_error(name + " is no list");
        const QModelIndex cell = view->model()->index(row - 1, 0);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(cell);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        return view->viewport()->mapToGlobal(box.center());
    }
    // A row of a list or grid as the screen draws it: the texts of the
    // columns shown, tab-separated.
    std::string drawnRow(const std::string& name, int row) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
        if (!view) throw std::runtime_error(name + " is no list");
        std::string line;
        bool first = true;
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            const QModelIndex cell = view->model()->index(row - 1, col);
            if (view->visualRect(cell).width() <= 0) continue;
            line += (first ? "" : "\t") + cell.data().toString().toStdString();
            first = false;
        }
        return line;
    }
    // The middle of the row's first cell drawn (a list's hidden column has no place).
    QPoint rowOf(const std::string& name, int row) {
        auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
        if (!view) throw std::runtime_error(name + " is no list");
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            const QRect cell = view->visualRect(view->model()->index(row - 1, col));
            if (cell.width() > 2 && cell.height() > 2) return view->viewport()->mapToGlobal(cell.center());
        }
        throw std::runtime_error(name + " draws no row " + std::to_string(row));
    }
    void handStep(const std::string& line) {
        std::vector<std::string> w = ui::ScriptInterpreter::tokenize(line);
        const std::string verb = w.empty() ? std::string() : w[0];
        auto arg = [w, line](size_t i) {
            if (i >= w.size()) throw std::runtime_error("too few words: " + line);
            return w[i];
        };
        if (verb == "script") {
            then([command = line.substr(7)] { ui::ScriptInterpreter().run(command); });
        } else if (verb == "offer") {
            offerToPaste(arg(1));
        } else if (verb == "copied") {
            expectCopied(arg(1));
        } else if (verb == "copiedrow" || verb == "copiedcell") {
            auto expected = std::make_shared<std::string>();
            then([this, w, expected, cell = verb == "copiedcell"] {
                for (size_t i = 2; i < w.size(); ++i)
                    *expected += (i > 2 ? "\n" : "") + drawnRow(w[1], std::stoi(w[i]));
                if (cell) *expected = expected->substr(0, expected->find('\t'));
            });
            then([this] { otherProgram().request(); });
            waitUntil([this] { return otherProgram().answer().has_value(); }, "the clipboard's owner did not answer");
            then([this, expected] {
                EXPECT_EQ(otherProgram().answer().value_or("(none)"), *expected) << "on the clipboard";
            });
        } else if (verb == "ontop") {
            waitUntil(
                [this] {
                    QWidget* popup = windows->popupWindow() ? windows->popupWindow() : openCalendar();
                    return popup && onTop(*popup);
                },
                "the popup is not drawn over the windows");
        } else if (verb == "lastrow") {
            then([this] {
                QWidget* list = windows->popupWindow();
                ASSERT_NE(list, nullptr) << "no name list is shown";
                const QImage drawn = list->grab().toImage();
                const int y = drawn.height() - 2;
                for (int x = 2; x < drawn.width() - ui::PopupWindow::ScrollBarWidth - 2; ++x)
                    ASSERT_EQ(drawn.pixel(x, y), drawn.pixel(1, y)) << "the last row is cut at " << x;
            });
        } else if (verb == "click" && w.size() == 4) {
            send([this, w](auto& in) { in.click(cellOf(w[1], std::stoi(w[2]), std::stoi(w[3]))); });
        } else if (verb == "click") {
            send([this, name = arg(1)](auto& in) {
                QWidget& widget = widgetOf(name);
                auto* field = widget.findChild<QLineEdit*>();
                in.click(middleOf(field && !dynamic_cast<QAbstractItemView*>(&widget) ? *field : widget));
            });
        } else if (verb == "clickat" || verb == "shiftclickat") {
            send([this, box = arg(1), at = arg(2), shift = verb == "shiftclickat"](auto& in) {
                in.click(textPlace(box, at), shift ? Qt::ShiftModifier : Qt::NoModifier);
            });
        } else if (verb == "dblclickat") {
            send([this, box = arg(1), at = arg(2)](auto& in) { in.doubleClick(textPlace(box, at)); });
        } else if (verb == "drag") {
            send([this, box = arg(1), from = arg(2), to = arg(3)](auto& in) {
                in.drag(textPlace(box, from), textPlace(box, to));
            });
        } else if (verb == "dragrow") {
            send([this, name = arg(1), from = std::stoi(arg(2)), to = std::stoi(arg(3))](auto& in) {
                in.drag(rowOf(name, from), rowOf(name, to));
            });
        } else if (verb == "dragcell") {
            send([this, w](auto& in) {
                if (w.size() < 6) throw std::runtime_error("dragcell <grid> <col> <row> <col> <row>");
                in.drag(cellOf(w[1], std::stoi(w[2]), std::stoi(w[3])), cellOf(w[1], std::stoi(w[4]), std::stoi(w[5])));
            });
        } else if (verb == "dragnode") {
            send([this, tree = arg(1), from = arg(2), to = arg(3)](auto& in) {
                in.drag(nodeOf(tree, from), nodeOf(tree, to));
            });
        } else if (verb == "dblcell") {
            send([this, w](auto& in) {
                if (w.size() < 4) throw std::runtime_error("dblcell <grid> <col> <row>");
                in.doubleClick(cellOf(w[1], std::stoi(w[2]), std::stoi(w[3])));
            });
        } else if (verb == "header") {
            send([this, name = arg(1), col = std::stoi(arg(2))](auto& in) {
                QHeaderView* header = columnTitlesOf(widgetOf(name));
                if (!header) throw std::runtime_error(name + " shows no column titles");
                const int x = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2;
                in.click(header->viewport()->mapToGlobal(QPoint(x, header->height() / 2)));
            });
        } else if (verb == "dblclick") {
            send([this, name = arg(1), row = std::stoi(arg(2))](auto& in) { in.doubleClick(rowOf(name, row)); });
        } else if (verb == "ctrlclick" || verb == "shiftclick") {
            send([this, name = arg(1), row = std::stoi(arg(2)), shift = verb == "shiftclick"](auto& in) {
                in.click(rowOf(name, row), shift ? Qt::ShiftModifier : Qt::ControlModifier);
            });
        } else if (verb == "rightclick" || verb == "menu") {
            const bool choosing = verb == "menu";
            const size_t places = w.size() - 2 - (choosing ? 1 : 0);
            if (w.size() < (choosing ? 3u : 2u) || places > 2) throw std::runtime_error("no step " + line);
            const std::string item = choosing ? w.back() : std::string();
            send([this, w, places, item](auto& in) {
                const QPoint at = places == 2   ? cellOf(w[1], std::stoi(w[2]), std::stoi(w[3]))
                                  : places == 1 ? rowOf(w[1], std::stoi(w[2]))
                                                : middleOf(widgetOf(w[1]));
                watchMenu(item);
                in.rightClick(at);
            });
            waitUntil([this] { return menuWatch_ == nullptr; }, "the context menu was not closed");
        } else if (verb == "menushows") {
            then([this, w] {
                const std::vector<std::string> expected(w.begin() + 1, w.end());
                EXPECT_EQ(menuShown_, expected == std::vector<std::string>{"-"} ? std::vector<std::string>{} : expected)
                    << "the context menu's items";
            });
        } else if (verb == "node" || verb == "dblnode") {
            send([this, tree = arg(1), text = arg(2), twice = verb == "dblnode"](auto& in) {
                if (twice) in.doubleClick(nodeOf(tree, text));
                else in.click(nodeOf(tree, text));
            });
        } else if (verb == "rightnode") {
            send([this, tree = arg(1), text = arg(2)](auto& in) {
                watchMenu("");
                in.rightClick(nodeOf(tree, text));
            });
            waitUntil([this] { return menuWatch_ == nullptr; }, "the context menu was not closed");
        } else if (verb == "arrow") {
            send([this, tree = arg(1), text = arg(2)](auto& in) { in.click(arrowOf(tree, text)); });
        } else if (verb == "checkbox") {
            send([this, name = arg(1), row = std::stoi(arg(2))](auto& in) { in.click(checkBoxOf(name, row)); });
        } else if (verb == "clickrow") {
            send([this, name = arg(1), row = std::stoi(arg(2))](auto& in) { in.click(rowOf(name, row)); });
        } else if (verb == "wheel") {
            send([this, name = arg(1), notches = std::stoi(arg(2))](auto& in) {
                QWidget& widget = widgetOf(name);
                auto* view = dynamic_cast<QAbstractItemView*>(&widget);
                in.wheel(middleOf(view ? *view->viewport() : widget), notches);
            });
        } else if (verb == "tab") {
            send([this, name = arg(1), tab = std::stoi(arg(2))](auto& in) {
                QWidget& w = widgetOf(name);
                auto* bar = dynamic_cast<QTabBar*>(&w) ? static_cast<QTabBar*>(&w) : w.findChild<QTabBar*>();
                if (!bar) throw std::runtime_error(name + " has no tabs");
                in.click(bar->mapToGlobal(bar->tabRect(tab).center()));
            });
        } else if (verb == "whole") {
            then([this, w] {
                std::vector<QString> titles;
                for (size_t i = 2; i < w.size(); ++i) titles.push_back(QString::fromStdString(w[i]));
                EXPECT_EQ(uiqt::cutCells(*windows, controlNamed(w[1]), titles), std::vector<std::string>{});
            });
        } else if (verb == "hasrows") {
            waitUntil(
                [this, name = arg(1)] {
                    auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
                    return view && view->model()->rowCount() > 0;
                },
                arg(1) + " shows no rows");
        } else if (verb == "nocurrent") {
            then([this, name = arg(1)] {
                auto* view = dynamic_cast<QAbstractItemView*>(&widgetOf(name));
                ASSERT_NE(view, nullptr) << name << " is no grid";
                EXPECT_FALSE(controlNamed(name).hasFocus()) << name;
                EXPECT_FALSE(view->selectionModel()->hasSelection())
                    << name << " draws a current cell without the focus";
            });
        } else if (verb == "tool") {
            send([this, bar = arg(1), tool = arg(2)](auto& in) {
                auto* b = widgetOf(bar).findChild<QToolButton*>(QString::fromStdString(tool));
                if (!b) throw std::runtime_error(bar + " has no tool " + tool);
                in.click(middleOf(*b));
            });
        } else if (verb == "drop") {
            send([this, picker = arg(1)](auto& in) {
                auto* b = widgetOf(picker).findChild<QToolButton*>();
                if (!b) throw std::runtime_error(picker + " has no calendar button");
                in.click(middleOf(*b));
            });
        } else if (verb == "day" || verb == "dblday") {
            send([this, day = std::stoi(arg(1)), twice = verb == "dblday"](auto& in) {
                if (!openCalendar()) throw std::runtime_error("no calendar is shown");
                auto* calendar = openCalendar()->findChild<QCalendarWidget*>();
                const QDate shown(calendar->yearShown(), calendar->monthShown(), day);
                if (twice) in.doubleClick(dayOf(shown));
                else in.click(dayOf(shown));
            });
        } else if (verb == "month") {
            send([this, month = std::stoi(arg(1))](auto& in) {
                QToolButton& button = calendarMonthButton();
                QMenu* menu = button.menu();
                if (!menu || month < 1 || month > menu->actions().size())
                    throw std::runtime_error("the calendar has no month " + std::to_string(month));
                in.click(middleOf(button));
                clickInMenu(*menu, month - 1);
            });
        } else if (verb == "prevmonth") {
            send([](auto& in) {
                auto* arrow =
                    openCalendar() ? openCalendar()->findChild<QToolButton*>("qt_calendar_prevmonth") : nullptr;
                if (!arrow) throw std::runtime_error("no calendar with an arrow to the month before is shown");
                in.click(middleOf(*arrow));
            });
        } else if (verb == "yearup") {
            send([](auto& in) {
                auto* year =
                    openCalendar() ? openCalendar()->findChild<QToolButton*>("qt_calendar_yearbutton") : nullptr;
                if (!year) throw std::runtime_error("no calendar with a year button is shown");
                in.click(middleOf(*year));
            });
            send([](auto& in) {
                auto* edit = openCalendar() ? openCalendar()->findChild<QSpinBox*>("qt_calendar_yearedit") : nullptr;
                if (!edit || !edit->isVisible()) throw std::runtime_error("the calendar's year box is not shown");
                in.click(edit->mapToGlobal(QPoint(edit->width() - 5, edit->height() / 4)));  // its up arrow
            });
        } else if (verb == "row" || verb == "dblrow") {
            send([this, text = arg(1), twice = verb == "dblrow"](auto& in) {
                if (twice) in.doubleClick(popupRow(text));
                else in.click(popupRow(text));
            });
        } else if (verb == "pick") {
            send([this, combo = arg(1)](auto& in) { in.click(middleOf(widgetOf(combo))); });
            send([this, combo = arg(1), item = arg(2)](auto& in) {
                auto* box = dynamic_cast<QComboBox*>(&widgetOf(combo));
                if (!box) throw std::runtime_error(combo + " is no combo box");
                const int i = box->findText(QString::fromStdString(item));
                if (i < 0 || !box->view()->isVisible()) throw std::runtime_error(combo + " shows no item " + item);
                QAbstractItemView& list = *box->view();
                in.click(list.viewport()->mapToGlobal(list.visualRect(list.model()->index(i, 0)).center()));
            });
        } else if (verb == "answer" || verb == "answer?") {
            send([this, button = arg(1), optional = verb == "answer?"](auto& in) {
                QWidget* box = windows->dialogWindow();
                if (!box && optional) return;
                auto* b = box ? box->findChild<QPushButton*>(QString::fromStdString(button)) : nullptr;
                if (!b) throw std::runtime_error("no message box with a button " + button);
                in.click(middleOf(*b));
            });
        } else if (verb == "choose" || verb == "dblchoose") {
            send([this, row = std::stoi(arg(1)), twice = verb == "dblchoose"](auto& in) {
                QWidget* box = windows->dialogWindow();
                auto* list = box ? box->findChild<QListWidget*>("choices") : nullptr;
                if (!list || row < 1 || row > list->count())
                    throw std::runtime_error("no picker shows a row " + std::to_string(row));
                const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(row - 1)).center());
                if (twice) in.doubleClick(at);
                else in.click(at);
            });
        } else if (verb == "close") {
            send([this](auto& in) {
                QWidget* top = windows->dialogWindow();
                if (!top && ui::app().activeForm()) top = windows->windowOf(*ui::app().activeForm());
                if (!top) throw std::runtime_error("no window to close");
                in.close(*top);
            });
        } else if (verb == "type") {
            send([text = arg(1)](auto& in) { in.type(text); });
        } else if (verb == "key") {
            send([name = arg(1), times = w.size() > 2 ? std::stoi(w[2]) : 1](auto& in) {
                std::string key = name;
                const Qt::KeyboardModifiers m = modifiersOf(key);
                for (int i = 0; i < times; ++i) in.key(key.c_str(), m);
            });
        } else {
            throw std::runtime_error("no step " + line);
        }
    }

    std::unique_ptr<realdisplay::ServerInput> input_;
    std::unique_ptr<realdisplay::ServerClipboard> clipboard_;
    QElapsedTimer inputSent_;             // running while the windows have not taken what was sent
    QTimer* menuWatch_ = nullptr;         // watching for a context menu, while one may show
    std::vector<std::string> menuShown_;  // the items of the last context menu
    std::vector<std::string> menuModel_;  // the model's edit menu while it showed
    std::function<bool()> waiting_;
};

}  // namespace hosttest
