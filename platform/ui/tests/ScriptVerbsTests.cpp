// Controls declare the commands a script or a person can give them: a new
// control brings its verbs along, and the driver and its help find them.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

// A control the forms runtime does not know: a dial turned by steps.
class Dial : public Control {
public:
    Dial() : Control("Dial") {}
    const ScriptVerbs& scriptVerbs() const override {
        static const ScriptVerbs verbs({verbFor<Dial>("turn", "<steps> [<more>]", "turn the dial by steps",
                                                      [](Dial& d, VerbArgs a) {
                                                          for (const auto& w : a)
                                                              d.position += verbNumber(w, "the steps");
                                                      })},
                                       &Control::scriptVerbs());
        return verbs;
    }
    std::string valueText() const override { return std::to_string(position); }
    int position = 0;
};

class DialForm : public Form {
public:
    DialForm() : Form("DialForm") { setCaption("Volume"); }
    Dial& dial = add<Dial>("dial");
    CommandButton& cmdOK = add<CommandButton>("cmdOK");
    SpreadGrid& grid = add<SpreadGrid>("grid");
};

std::string failureOf(Session& s, const std::string& line) {
    try {
        s.run(line);
    } catch (const ScriptFailure& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(ScriptVerbs, ANewControlBringsItsVerbsWithoutAnEditOfTheDriver) {
    Session s;
    auto f = std::make_shared<DialForm>();
    f->show();
    s.run("turn dial 3\nturn dial 2 -1\nexpect dial 4\nhelp\nhelp dial");
    EXPECT_EQ(f->dial.position, 4);
    std::string help = s.transcript();
    EXPECT_NE(help.find("dial "), std::string::npos) << help;
    EXPECT_NE(help.find("turn, click, dblclick"), std::string::npos) << help;
    EXPECT_NE(help.find("turn dial <steps> [<more>]"), std::string::npos) << help;
    EXPECT_NE(help.find("turn the dial by steps"), std::string::npos) << help;
    EXPECT_NE(help.find("q 关闭窗体。"), std::string::npos) << help;
}

TEST(ScriptVerbs, WordsThatDoNotFitAreRefusedWithTheUsageOrWhatTheControlTakes) {
    Session s;
    auto f = std::make_shared<DialForm>();
    f->show();
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"turn dial", "usage: turn dial <steps> [<more>]"},
        {"turn dial 1 2 3", "usage: turn dial <steps> [<more>]"},
        {"turn dial x", "the steps must be a whole number, not \"x\""},
        {"cell cmdOK 1 2", "cmdOK (CommandButton) does not take \"cell\"; it takes: click, dblclick, focus"},
        {"cell grid 1", "usage: cell grid <col> <row>"},
        {"turn", "turn needs the name of a control: turn <name> <steps> [<more>]"},
        {"frobnicate", "没有命令“frobnicate”"},
        {"click nothere", "DialForm has no control nothere"},
    };
    for (const auto& c : cases)
        EXPECT_NE(failureOf(s, c.line).find(c.says), std::string::npos) << c.line << ": " << failureOf(s, c.line);
    EXPECT_EQ(f->dial.position, 0);
}
