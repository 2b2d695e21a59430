// A front end that draws the forms is told when to repaint: forms shown,
// hidden and unloaded, and once after each user action however deep its
// handlers nest or however it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

class ChangeTellingForm : public ui::Form {
public:
    ChangeTellingForm() : Form("ChangeTellingForm") {
        // The click calls userAction again inside the test's own userAction, so the inner action
        // ends first and must not report a settled of its own.
        cmdNest.onClick([this] { ui::app().userAction([this] { txtName.setText("nested"); }); });
        cmdFail.onClick([] { throw ui::ScriptFailure("stop"); });
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CommandButton& cmdNest = add<ui::CommandButton>("cmdNest");
    ui::CommandButton& cmdFail = add<ui::CommandButton>("cmdFail");
};

struct ChangeLog {
    std::vector<std::string> seen;
    int cookie;
    ChangeLog() {
        cookie = ui::app().addChangeListener([this](ui::FormsChange c, ui::Form* f) {
            // Indexed by the numeric value of FormsChange, so the names must stay in the enum's
            // order.
            static const char* names[] = {"shown", "hidden", "unloaded", "settled", "reset"};
            // The form's name is added only when a form is passed; settled and reset are expected
            // without one.
            seen.push_back(std::string(names[static_cast<int>(c)]) + (f ? " " + f->className() : ""));
        });
    }
    // The listener holds this log's address, so it must be gone before the log is.
    ~ChangeLog() { ui::app().removeChangeListener(cookie); }
};

}  // namespace

TEST(FormsChange, TellsShowHideUnloadAndOneSettledPerOutermostAction) {
    ui::Session s("");
    auto f = std::make_shared<ChangeTellingForm>();
    ChangeLog log;
    f->show();
    ui::app().userAction([&] { f->cmdNest.userClick(); });
    EXPECT_EQ(f->txtName.text(), "nested");
    EXPECT_THROW(ui::app().userAction([&] { f->cmdFail.userClick(); }), ui::ScriptFailure);
    f->hide();
    f->unload();
    // The first settled covers the nested click, the second the click that threw; show, hide and
    // unload, called outside userAction, add none.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"shown ChangeTellingForm", "settled", "settled",
                                                  "hidden ChangeTellingForm", "unloaded ChangeTellingForm"}));
}

TEST(FormsChange, ListenersOutliveAResetCanLeaveWhileToldAndHearOnlyOfWork) {
    ui::Session s("");
    std::vector<ui::FormsChange> seen;
    int cookie = 0;
    cookie = ui::app().addChangeListener([&](ui::FormsChange c, ui::Form*) {
        seen.push_back(c);
        // The listener removes itself during the reset call, so seen stops at one entry, while
        // log, added after it, must still hear that same reset.
        ui::app().removeChangeListener(cookie);
    });
    ChangeLog log;
    ui::app().reset();
    ui::app().doEvents();  // nothing queued, posted or due: nothing to tell
    // Even an empty posted job counts as work, which gives the single settled.
    ui::app().post([] {});
    ui::app().doEvents();
    EXPECT_EQ(seen, std::vector<ui::FormsChange>{ui::FormsChange::Reset});
    EXPECT_EQ(log.seen, (std::vector<std::string>{"reset", "settled"}));
}
