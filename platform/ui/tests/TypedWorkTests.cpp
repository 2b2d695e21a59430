// The question on typed work (ui/TypedWork.h): every road that would drop
// what a window holds typed asks first, 是 saves (the window staying where
// the save fails), 否 drops, 取消 keeps the window as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"
#include "ui/TypedWork.h"

using namespace ui;

namespace {

// A window with a record box, a search that puts another record in its
// place, 保存 and 取消 (also Esc).
class RecordForm : public Form {
public:
    RecordForm() : Form("RecordForm") {
        cmdCancel.setCancel(true);
        txtName.onChange([this] { typed = true; });
        grid.setMaxCols(1);
        grid.setMaxRows(1);
        cmdSave.onClick([this] { save(); });
        cmdCancel.onClick([this] { unload(); });
        cmdSearch.onClick([this] {
            if (!mayDropTypedWork()) return;
            txtName.setText("another record");
            typed = false;
        });
        guardTypedWork({
            // A figure in the grid's cell is typed work too.
            .holds = [this] { return typed || !grid.getText(1, 1).empty(); },
            .save = [this] { return save(); },
            .drop = [this] { typed = false; },
        });
    }
    bool save() {
        if (refuseSaves) return MsgBox("refused") != vbOK;  // told, and false
        saved.push_back(txtName.text());
        typed = false;
        return true;
    }
    TextBox& txtName = add<TextBox>("txtName");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    CommandButton& cmdSearch = add<CommandButton>("cmdSearch");
    CommandButton& cmdSave = add<CommandButton>("cmdSave");
    CommandButton& cmdCancel = add<CommandButton>("cmdCancel");
    bool typed = false;
    bool refuseSaves = false;
    std::vector<std::string> saved;
};

}  // namespace

TEST(TypedWork, EveryRoadThatDropsTypedValuesAsksFirst) {
    struct Case {
        const char* road;
        const char* answer;
        bool refuseSaves;
        bool windowStays;
        const char* savedName;  // "": nothing saved
        const char* shown;      // the box afterwards, where the window stays
    };
    const Case cases[] = {
        // The window's own road: a search.
        {"click cmdSearch", "No", false, true, "", "another record"},
        {"click cmdSearch", "Cancel", false, true, "", "typed"},
        {"click cmdSearch", "Yes", false, true, "typed", "another record"},
        {"click cmdSearch", "Yes", true, true, "", "typed"},
        // The close box, q, a close from the code (取消) and Esc.
        {"close", "No", false, false, "", ""},
        {"q", "Cancel", false, true, "", "typed"},
        {"click cmdCancel", "Yes", false, false, "typed", ""},
        {"click cmdCancel", "Yes", true, true, "", "typed"},
        {"key {ESC}", "Cancel", false, true, "", "typed"},
        {"key {ESC}", "No", false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.answer + (c.refuseSaves ? " refused" : ""));
        Session s;
        auto f = std::make_shared<RecordForm>();
        f->refuseSaves = c.refuseSaves;
        f->show();
        s.run(std::string("focus txtName\ntype typed\n") + c.road +
              "\nexpect dialog 数据已经修改，是否保存？\nanswer " + c.answer +
              (c.refuseSaves ? "\nexpect dialog refused\nanswer OK" : ""));
        EXPECT_EQ(f->isLoaded(), c.windowStays);
        EXPECT_EQ(f->saved, *c.savedName ? std::vector<std::string>{c.savedName} : std::vector<std::string>{});
        if (c.windowStays) EXPECT_EQ(f->txtName.text(), c.shown);
    }
}

TEST(TypedWork, NothingTypedNothingAskedAndAQuestionsSaveMayCloseTheWindow) {
    Session s;
    auto f = std::make_shared<RecordForm>();
    f->show();
    s.run("click cmdSearch\nexpect txtName \"another record\"");
    EXPECT_TRUE(s.dialogs().empty());
    // A save that closes the window itself, as 确定 does: the road ends there, asked once.
    f->guardTypedWork({.holds = [&] { return f->typed; },
                       .save =
                           [&] {
                               f->typed = false;
                               f->unload();
                               return true;
                           }});
    s.run("focus txtName\ntype x\nclose\nexpect dialog 数据已经修改，是否保存？\nanswer Yes");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(s.dialogs().size(), 1u);
}

// A cell still being typed into when the window is closed from outside
// (its close box, q), the focus never leaving it, is typed work as well: its
// edit is kept and asked about, never dropped with the window.
TEST(TypedWork, ACellBeingTypedIntoIsAskedAboutByTheClose) {
    for (const char* road : {"close", "q"}) {
        SCOPED_TRACE(road);
        Session s;
        auto f = std::make_shared<RecordForm>();
        f->show();
        s.run(std::string("cell grid 1 1\ntype 100\n") + road + "\nexpect dialog 数据已经修改，是否保存？\nanswer Cancel");
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(f->grid.getText(1, 1), "100");
    }
}

// A box the focus left for 取消, which validates nothing, is validated
// before the next control that does takes the focus: kept by the question,
// what it refuses never reaches the save unchecked.
TEST(TypedWork, ABoxLeftForACancelThatStaysIsValidatedBeforeTheNextStep) {
    Session s;
    auto f = std::make_shared<RecordForm>();
    f->cmdCancel.setCausesValidation(false);
    f->txtName.onValidate([&](bool& cancel) {
        cancel = f->txtName.text() == "bad";
        if (cancel) MsgBox("not a name");
    });
    f->show();
    s.run(R"(
        focus txtName
        type bad
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer Cancel
        expect focus cmdCancel
        click cmdSave
        expect dialog "not a name"
        answer OK
        expect focus txtName
        set txtName good
        click cmdSave
    )");
    EXPECT_EQ(f->saved, std::vector<std::string>{"good"});
}

// A run that ends with nobody left to ask (the end of the terminal's input,
// a stop by a signal) drops what the windows hold typed, and says so for
// each window that held any, a cell still being typed into too; a window
// holding nothing typed is not named.
TEST(TypedWork, ARunEndingWithNobodyToAskSaysWhatItDrops) {
    const std::string dropped = "“Record”中输入的数据没有保存，已经放弃。";
    struct Case {
        const char* lines;
        bool told;
    };
    const Case cases[] = {
        {"focus txtName\ntype typed\n", true},
        {"cell grid 1 1\ntype 100\n", true},
        {"click cmdSearch\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Session s;
        for (bool modal : {false, true}) {
            std::istringstream in(c.lines);
            std::ostringstream out;
            runTerminal(in, out, [&] {
                auto f = std::make_shared<RecordForm>();
                f->setCaption("Record");
                if (!modal) return f->show();
                // A modal window whose opener closes it, its rule given up,
                // as the end of the input unwinds through the opener.
                struct Opener {
                    std::shared_ptr<RecordForm> f;
                    ~Opener() {
                        f->guardTypedWork({});
                        f->unload();
                    }
                } opener{f};
                f->show(vbModal);
            });
            EXPECT_EQ(out.str().find(dropped) != std::string::npos, c.told) << modal << out.str();
        }
        // A stop says it with its farewell, after what the stopped work left undone.
        auto f = std::make_shared<RecordForm>();
        f->setCaption("Record");
        f->show();
        s.run(c.lines);
        const std::string said = stopNamingTypedWork(automation::StopRequested(2, "undone")).what();
        EXPECT_EQ(said, c.told ? "undone\n" + dropped : "undone");
    }
}
