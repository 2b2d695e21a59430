// Form behaviour that every form relies on: keys, focus, validation,
// control arrays, grids, timers, list views and modal showing.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Keyboard.h"
#include "ui/ListView.h"
#include "ui/MessageHook.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"
#include "ui/WindowGeometry.h"
#include "vb/DateTime.h"

using namespace ui;

namespace {

class ProbeForm : public Form {
public:
    ProbeForm() : Form("ProbeForm") {
        cmdStatus[0].setCaption("lost");
        cmdStatus[5].setCaption("void");
        cmdStatus.onClick([this](int index) { clicked.push_back(index); });
    }
    TextBox& txtA = add<TextBox>("txtA");
    TextBox& txtB = add<TextBox>("txtB");
    CommandButton& cmdGo = add<CommandButton>("cmdGo");
    // An array with a gap: there is no element 4.
    CommandButton& s0 = add<CommandButton>("cmdStatus", 0);
    CommandButton& s3 = add<CommandButton>("cmdStatus", 3);
    CommandButton& s5 = add<CommandButton>("cmdStatus", 5);
    ControlArray<CommandButton> cmdStatus = array<CommandButton>("cmdStatus");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    ListView& lv = add<ListView>("lv");
    Timer& tmr = add<Timer>("tmr");
    std::vector<int> clicked;
    std::vector<std::string> log;
};

std::shared_ptr<ProbeForm> shown(Session&) {
    auto f = std::make_shared<ProbeForm>();
    f->show();
    return f;
}

}  // namespace

TEST(FormBehaviour, KeyPreviewCancelsAKeyBeforeTheControl) {
    struct Case {
        const char* keys;
        std::string textAfter;
        std::vector<std::string> seen;
    };
    // The form drops "x" in KeyPress and F7 in KeyDown; other keys reach the box.
    const Case cases[] = {
        {"ab",
         "ab",
         {"form down 65", "box down 65", "form press 97", "box press 97", "form down 66", "box down 66",
          "form press 98", "box press 98"}},
        {"x", "", {"form down 88", "box down 88", "form press 120"}},
        {"{F7}", "", {"form down 118"}},
    };
    for (const auto& c : cases) {
        Session s;
        auto f = shown(s);
        f->setKeyPreview(true);
        f->onKeyDown([&](int& code, int) {
            f->log.push_back("form down " + std::to_string(code));
            if (code == key::F7) code = 0;
        });
        f->onKeyPress([&](int& ascii) {
            f->log.push_back("form press " + std::to_string(ascii));
            if (ascii == 'x') ascii = 0;
        });
        f->txtA.onKeyDown([&](int& code, int) { f->log.push_back("box down " + std::to_string(code)); });
        f->txtA.onKeyPress([&](int& ascii) { f->log.push_back("box press " + std::to_string(ascii)); });
        s.run(std::string("focus txtA\nkey ") + c.keys);
        EXPECT_EQ(f->txtA.text(), c.textAfter) << c.keys;
        EXPECT_EQ(f->log, c.seen) << c.keys;
    }
}

// A hook on the box's window (a popup list's) sees each key before the
// form's KeyPreview does, as the window's own procedure raises the form's
// events: a key it takes (Down lighting the list's row) reaches neither the
// form nor the box, one it lets through (Enter) goes on to both.
TEST(FormBehaviour, AHookOnTheBoxSeesAKeyBeforeTheFormsKeyPreview) {
    struct ListHook : MessageHook {
        std::vector<std::string>& log;
        explicit ListHook(std::vector<std::string>& l) : log(l) {}
        void before(WindowMessage& m, bool& runOwn, int64_t&) override {
            if (m.msg != wm::KeyDown && m.msg != wm::KeyUp) return;
            log.push_back(std::string("hook ") + (m.msg == wm::KeyDown ? "down " : "up ") + std::to_string(m.wParam));
            if (m.wParam == key::Down) runOwn = false;
        }
    };
    Session s;
    auto f = shown(s);
    f->setKeyPreview(true);
    f->onKeyDown([&](int& code, int) { f->log.push_back("form down " + std::to_string(code)); });
    f->txtA.onKeyDown([&](int& code, int) { f->log.push_back("box down " + std::to_string(code)); });
    f->txtA.addMessageHook(std::make_shared<ListHook>(f->log));
    s.run("focus txtA\nkey {DOWN}{ENTER}");
    const std::vector<std::string> seen{"hook down 40", "hook up 40",  "hook down 13",
                                        "form down 13", "box down 13", "hook up 13"};
    EXPECT_EQ(f->log, seen);
}

TEST(FormBehaviour, ValidateWithCancelKeepsTheFocus) {
    Session s;
    auto f = shown(s);
    f->txtA.onValidate([&](bool& cancel) { cancel = f->txtA.text() != "ok"; });
    f->txtA.onLostFocus([&] { f->log.push_back("lost"); });
    f->cmdGo.onClick([&] { f->log.push_back("go"); });
    s.run(R"(
        focus txtA
        type bad
        key {TAB}
        expect focus txtA
        click cmdGo
        expect focus txtA
        focus txtB
        expect focus txtA
        set txtA ok
        click cmdGo
        expect focus cmdGo
    )");
    EXPECT_EQ(f->log, (std::vector<std::string>{"lost", "go"}));
    // A control that does not cause validation takes the focus anyway.
    f->txtA.setText("bad again");
    s.run("focus txtA");
    f->txtB.setCausesValidation(false);
    s.run("focus txtB\nexpect focus txtB");
}

TEST(FormBehaviour, EnterBecomesTabWhereTheFormSaysSo) {
    Session s;
    auto f = shown(s);
    f->setKeyPreview(true);
    f->onKeyPress([](int& ascii) {
        if (ascii != key::Return) return;
        ascii = 0;
        SendKeys("{TAB}");
    });
    s.run(R"(
        focus txtA
        key {ENTER}
        expect focus txtB
        key {ENTER}
        expect focus cmdGo
        key +{TAB}
        expect focus txtB
    )");
    // Without the handler Enter stays in the box.
    Session s2;
    auto g = shown(s2);
    s2.run("focus txtA\nkey {ENTER}\nexpect focus txtA");
}

TEST(FormBehaviour, ControlArrayWithAGap) {
    Session s;
    auto f = shown(s);
    EXPECT_EQ(f->cmdStatus.indices(), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(f->cmdStatus.lbound(), 0);
    EXPECT_EQ(f->cmdStatus.ubound(), 5);
    EXPECT_EQ(f->cmdStatus.count(), 3);
    EXPECT_FALSE(f->cmdStatus.exists(4));
    try {
        f->cmdStatus[4];
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), uierr::ControlArrayElementMissing);
    }
    // Late-bound: the form by control name and index, the array object.
    EXPECT_EQ(f->get("cmdStatus", 5).toString(), "False");  // the button's default member Value
    EXPECT_EQ(objectOf(f->get("cmdStatus")).get("Count").toLong(), 3);
    EXPECT_EQ(objectOf(f->get("cmdStatus", 0)).get("Caption").toString(), "lost");
    EXPECT_EQ(objectOf(f->get("cmdStatus", 3)).get("Index").toLong(), 3);
    // Elements added later share the array's handler; events carry the index.
    f->add<CommandButton>("cmdStatus", 6);
    s.run("click cmdStatus(5)\nclick cmdStatus(6)\nclick cmdStatus(0)");
    EXPECT_EQ(f->clicked, (std::vector<int>{5, 6, 0}));
    EXPECT_THROW(s.run("click cmdStatus(4)"), ScriptFailure);
}

TEST(FormBehaviour, GridLeaveCellCancelKeepsTheActiveCell) {
    Session s;
    auto f = shown(s);
    SpreadGrid& g = f->grid;
    g.setMaxCols(3);
    g.setMaxRows(4);
    g.setCol(2);
    g.setRow(-1);
    g.setAddressedFormat("CellType", Variant(SpreadGrid::CellNumber));
    g.setAddressedFormat("TypeNumberMax", Variant(100));
    g.setCol(3);
    g.setAddressedFormat("Lock", Variant(true));
    // Leaving column 2 with more than 50 is refused.
    g.onLeaveCell([&](int col, int row, int newCol, int newRow, bool& cancel) {
        f->log.push_back(std::to_string(col) + "," + std::to_string(row) + "->" + std::to_string(newCol) + "," +
                         std::to_string(newRow));
        cancel = col == 2 && std::stod("0" + g.getText(col, row)) > 50;
    });
    s.run(R"(
        edit grid 2 1 60
        expect cell grid 2 1 60.00
        cell grid 1 1
        expect grid.ActiveCol 2
        edit grid 2 1 500
        expect dialog 【ProbeForm】的值不能大于100。
        answer OK
        expect cell grid 2 1 60.00
        edit grid 2 1 40
        cell grid 1 2
        expect grid.ActiveRow 2
    )");
    EXPECT_EQ(f->log, (std::vector<std::string>{"1,1->2,1", "2,1->1,1", "2,1->1,2"}));
    EXPECT_EQ(g.dataRowCnt(), 1);
    EXPECT_THROW(s.run("edit grid 3 2 x"), ScriptFailure);  // a locked cell
}

// A changed cell's LeaveCell runs however the edit ends, so that what a
// form's follow-up makes of a cell (an amount paid that follows the top-up)
// is there when a button saves: on a move within the grid as ever, and,
// with no new cell (-1, -1), when the focus goes to a button or Enter or
// Escape presses the form's own. A cell left unchanged has no follow-up.
TEST(FormBehaviour, GridLeaveCellRunsHoweverAChangedCellsEditEnds) {
    const struct {
        const char* what;
        const char* script;
        std::vector<std::string> left;
    } cases[] = {
        {"a click on a button", "edit grid 2 1 5\nclick cmdGo", {"1,1->2,1", "2,1->-1,-1"}},
        {"Enter pressing the default button", "edit grid 2 1 5\nkey {ENTER}", {"1,1->2,1", "2,1->-1,-1"}},
        {"typing then Escape pressing the cancel button",
         "cell grid 2 1\nkey 7\nkey {ESC}",
         {"1,1->2,1", "2,1->-1,-1"}},
        {"a move within the grid first", "edit grid 2 1 5\ncell grid 1 1\nclick cmdGo", {"1,1->2,1", "2,1->1,1"}},
        {"a cell left unchanged", "cell grid 2 1\nclick cmdGo", {"1,1->2,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        auto f = shown(s);
        SpreadGrid& g = f->grid;
        g.setMaxCols(2);
        g.setMaxRows(1);
        f->s0.setDefault(true);
        f->s3.setCancel(true);
        int pressed = 0;
        for (CommandButton* b : {&f->cmdGo, &f->s0, &f->s3}) b->onClick([&] { ++pressed; });
        g.onLeaveCell([&](int col, int row, int newCol, int newRow, bool&) {
            f->log.push_back(std::to_string(col) + "," + std::to_string(row) + "->" + std::to_string(newCol) + "," +
                             std::to_string(newRow));
        });
        s.run(c.script);
        EXPECT_EQ(f->log, c.left);
        EXPECT_EQ(pressed, 1) << "the button's own click still runs";
    }
}

TEST(FormBehaviour, TimerFiresOnTheVirtualClock) {
    Session s;
    auto f = shown(s);
    int fired = 0;
    std::vector<double> firedAt;  // Timer as the handler reads it
    f->tmr.onTimer([&] {
        ++fired;
        firedAt.push_back(vb::Timer());
    });
    f->tmr.setInterval(300);
    const automation::Date dated = vb::Now();
    s.run("wait 299");
    EXPECT_EQ(fired, 0);
    s.run("wait 1");
    EXPECT_EQ(fired, 1);
    s.run("wait 1000");
    EXPECT_EQ(fired, 4);
    ASSERT_EQ(firedAt.size(), 4u);
    EXPECT_NEAR(firedAt[3] - firedAt[0], 0.9, 1e-6) << "each timer at its own time";
    // A script's wait lets time pass for the timers, never for the dates an
    // operation is written with: an hour of waiting dates nothing ahead.
    s.run("wait 3600000");
    EXPECT_EQ(vb::Now().serial, dated.serial);
    EXPECT_EQ(fired, 4 + 3600000 / 300);
    const int afterTheDay = fired;
    f->tmr.setEnabled(false);
    s.run("wait 1000");
    EXPECT_EQ(fired, afterTheDay);
    f->tmr.setEnabled(true);
    f->unload();
    s.advance(1000);
    EXPECT_EQ(fired, afterTheDay);  // no timer runs on an unloaded form
}

TEST(FormBehaviour, ListViewSortsByColumnText) {
    Session s;
    auto f = shown(s);
    ListView& lv = f->lv;
    lv.addColumn("Code");
    lv.addColumn("Name");
    for (auto [code, name] : {std::pair{"K_2", "beta"}, {"K_1", "Alpha"}, {"K_3", "gamma"}})
        lv.addItem(code + 2, code).setSubItem(1, name);
    lv.onColumnClick([&](ColumnHeader& c) {
        lv.setSortOrder(lv.sortKey() == c.index - 1 && lv.sortOrder() == 0 ? 1 : 0);
        lv.setSortKey(c.index - 1);
        lv.setSorted(true);
    });
    auto order = [&] {
        std::string r;
        for (const auto& i : lv.items()) r += i->text();
        return r;
    };
    struct Case {
        int column;
        const char* order;
    };
    for (auto c : {Case{2, "123"}, Case{2, "321"}, Case{1, "123"}, Case{1, "321"}}) {
        s.run("sort lv " + std::to_string(c.column));
        EXPECT_EQ(order(), c.order) << c.column;
    }
    EXPECT_EQ(lv.item(Variant("K_3")).index(), 1);
    lv.addItem("0", "K_0");  // a sorted list keeps new rows in order
    EXPECT_EQ(order(), "3210");
}

TEST(FormBehaviour, ModalFormHiddenEndsTheModalLoop) {
    Session s(R"(
        expect form ProbeForm
        click cmdGo
        expect form ProbeForm
    )");
    auto f = std::make_shared<ProbeForm>();
    f->cmdGo.onClick([&] { f->hide(); });
    int activations = 0;
    f->onActivate([&] { ++activations; });
    f->show(vbModal);
    // Hidden, not unloaded: the caller reads the form after the modal call.
    EXPECT_TRUE(f->isLoaded());
    EXPECT_FALSE(f->visible());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(s.remaining(), 1u);
    // Showing it modally again runs a new loop on the rest of the script.
    s.script("click cmdGo");
    f->show(vbModal);
    EXPECT_TRUE(s.finished());
}

TEST(FormBehaviour, AModelessFormIsActiveAgainAfterTheModalFormItOpenedCloses) {
    Session s(R"(
        click cmdGo
        click cmdGo
        expect form ProbeForm
        click cmdGo
        close
        expect form ProbeForm
    )");
    auto owner = std::make_shared<ProbeForm>();
    int opened = 0;
    owner->cmdGo.onClick([&] {
        ++opened;
        auto dialog = std::make_shared<ProbeForm>();
        dialog->cmdGo.onClick([form = dialog.get()] { form->unload(); });  // no cycle through its own handler
        dialog->show(vbModal);
    });
    owner->show();
    s.run();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(app().activeForm(), owner.get());
}

TEST(FormBehaviour, QueryUnloadCancelKeepsTheFormAndTellsTheMode) {
    Session s("close\nexpect form ProbeForm\nclose");
    auto f = std::make_shared<ProbeForm>();
    std::vector<int> modes;
    f->onQueryUnload([&](bool& cancel, int mode) {
        modes.push_back(mode);
        cancel = modes.size() == 1;
    });
    f->show(vbModal);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(modes, (std::vector<int>{vbFormControlMenu, vbFormControlMenu}));
}

TEST(FormBehaviour, AScaleAcrossSetByTheFormSqueezesItsControlsToTheRealWidth) {
    Session s;
    auto f = std::make_shared<ProbeForm>();
    f->move(0, 0, 6120, 4500);  // 6000 twips inside
    f->txtA.move(3000, 300, 1500, 315);
    EXPECT_EQ(f->scaleWidth(), 6000);
    f->let("ScaleWidth", Variant(12000));  // twice the units: half the twips
    EXPECT_EQ(f->get("ScaleWidth").toLong(), 12000);
    EXPECT_EQ(f->txtA.left(), 3000);  // the form's code keeps its own units
    EXPECT_EQ(twipsAcross(f->txtA, f->txtA.left()), 1500);
    const Rect r = windowRect(f->txtA);
    EXPECT_EQ(r.left, 100 + FormFrame);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 21);               // down is not scaled
    EXPECT_EQ(twipsAcross(*f, f->width()), 6120);  // nor is the form itself
    f->setScaleWidth(0);
    EXPECT_EQ(f->scaleWidth(), 6000);
    EXPECT_EQ(twipsAcross(f->txtA, 3000), 3000);
}

TEST(FormBehaviour, AProgramEndingWithItsFormsStillOpenEndsCleanly) {
    // As a program whose windows stop with an error leaves them: its controls
    // give their window handles back while the application is still there.
    EXPECT_EXIT(
        {
            auto f = std::make_shared<ProbeForm>();
            f->show();
            f.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
