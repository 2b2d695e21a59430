// An error that no handler of the form takes reaches the error dialog, and
// the form with what was typed in it stays for the user to try again.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"

using namespace ui;

namespace {

constexpr int32_t DatabaseLocked = -2147217871;

// Saves through a store that is locked for the first `lockedTries` saves.
class SaveForm : public Form {
public:
    SaveForm() : Form("SaveForm") {
        cmdSave.onClick([this] {
            if (lockedTries-- > 0) automation::raise(DatabaseLocked, "sqldb", "database is locked");
            saved = txtName.text();
            unload();
        });
        // Form code that handles the error of the event it causes.
        cmdFill.onClick([this] {
            try {
                txtName.setText("filled");
            } catch (const automation::AutomationError& e) {
                handled = e.number();
            }
        });
        txtName.onChange([this] {
            if (txtName.text() == "filled") automation::raise(380, "SaveForm", "Invalid property value");
        });
        tmr.onTimer([] { automation::raise(11, "SaveForm", "Division by zero"); });
        cmdAsk.onClick([] { MsgBox("Save the changes?", vbYesNo); });
    }
    TextBox& txtName = add<TextBox>("txtName");
    CommandButton& cmdSave = add<CommandButton>("cmdSave");
    CommandButton& cmdFill = add<CommandButton>("cmdFill");
    CommandButton& cmdAsk = add<CommandButton>("cmdAsk");
    Timer& tmr = add<Timer>("tmr");
    int lockedTries = 1;
    int handled = 0;
    std::string saved;
};

}  // namespace

TEST(UnhandledErrors, ASaveThatFailsShowsTheErrorAndKeepsTheFormAndItsTextForARetry) {
    Session s(R"(
        set txtName Apple
        click cmdSave
        expect dialog-contains "database is locked"
        answer OK
        expect form SaveForm
        expect txtName Apple
        click cmdSave
    )");
    auto f = std::make_shared<SaveForm>();
    f->show(vbModal);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(f->saved, "Apple");
    ASSERT_EQ(s.dialogs().size(), 1u);
    const DialogRequest& shown = s.dialogs()[0].request;
    EXPECT_EQ(shown.style, vbOKOnly | vbCritical);
    EXPECT_NE(shown.detail.find(std::to_string(DatabaseLocked)), std::string::npos) << shown.detail;
    EXPECT_NE(shown.detail.find("sqldb"), std::string::npos) << shown.detail;
}

TEST(UnhandledErrors, AnErrorOfAnEventThatFormCodeCausesGoesBackToThatCode) {
    Session s("click cmdFill");
    auto f = std::make_shared<SaveForm>();
    f->show();
    s.run();
    EXPECT_EQ(f->handled, 380);
    EXPECT_TRUE(s.dialogs().empty());
}

TEST(UnhandledErrors, TimersAreTrappedAndTheHostMayShowItsOwnDialog) {
    Session s;
    std::vector<int32_t> shown;
    app().setUnhandledErrorDialog([&](const automation::ErrorState& e) { shown.push_back(e.number); });
    auto f = std::make_shared<SaveForm>();
    f->tmr.setInterval(100);
    f->show();
    s.run("wait 250");
    EXPECT_EQ(shown, (std::vector<int32_t>{11, 11}));
    EXPECT_EQ(f->isLoaded(), true);
}

TEST(UnhandledErrors, AStopOfTheDriverPassesTheTrap) {
    // The script ends while a handler's message box waits: that is the
    // test's failure, not an error of the handler to show.
    for (const char* script : {"click cmdAsk", "click cmdSave"}) {
        Session s(script);
        auto f = std::make_shared<SaveForm>();
        EXPECT_THROW(f->show(vbModal), ScriptFailure) << script;
        EXPECT_EQ(s.dialogs().size(), 1u) << script;
    }
}
