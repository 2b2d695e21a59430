// Controls declare the commands a script or a person can give them: a new
// control brings its verbs along, and the driver and its help find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "EnglishTexts.h"
#include "ScriptFailureText.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DataNavigator.h"
#include "ui/DateTimePicker.h"
#include "ui/Float3D.h"
#include "ui/InputTool.h"
#include "ui/LedgerGrid.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/OptionButton.h"
#include "ui/SSTab.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TabStrip.h"
#include "ui/TextBox.h"
#include "ui/Texts.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

using namespace ui;

namespace {

// A control the forms runtime does not know: a dial turned by steps.
class Dial : public Control {
public:
    Dial() : Control("Dial") {}
    // The table is a function-local static, built at the first call and shared by every Dial, so
    // handlers must work on the control they are given and keep no state of their own. The pointer
    // to Control's table chains the inherited verbs behind "turn"; without it a dial would no
    // longer offer click and dblclick.
    const ScriptVerbs& scriptVerbs() const override {
        static const ScriptVerbs verbs({verbFor<Dial>("turn", "<steps> [<more>]", "turn the dial by steps",
                                                      [](Dial& d, VerbArgs a) {
                                                          // Words are added one at a time, so "turn dial 2 -1"
                                                          // moves by 2 and then by -1. A word that is no whole
                                                          // number makes verbNumber fail with a message that
                                                          // opens with 步数; any words before it have been added
                                                          // by then.
                                                          for (const auto& w : a) d.position += verbNumber(w, "步数");
                                                      })},
                                       &Control::scriptVerbs());
        return verbs;
    }
    // The position as decimal text, the form in which a script states it: a dial at 4 matches
    // "expect dial 4".
    std::string valueText() const override { return std::to_string(position); }
    int position = 0;
};

// Besides the dial it carries controls whose verbs or properties need other words, so that the
// refusals can be tried on them. The names given to add are the ones script lines use.
class DialForm : public Form {
public:
    DialForm() : Form("DialForm") { setCaption("Volume"); }
    Dial& dial = add<Dial>("dial");
    CommandButton& cmdOK = add<CommandButton>("cmdOK");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    LedgerGrid& ledger = add<LedgerGrid>("ledger");
};

// A control of each kind the runtime offers, for what their help says.
class EveryKindForm : public Form {
public:
    EveryKindForm() : Form("EveryKindForm") {}
    // The list holds plain pointers and owns nothing, so it is good only while the form lives. A
    // kind left out here escapes the check of its help texts.
    std::vector<Control*> controls{&add<TextBox>("txt"),        &add<CheckBox>("chk"),      &add<OptionButton>("opt"),
                                   &add<ComboBox>("cmb"),       &add<ListBox>("lst"),       &add<Float3D>("num"),
                                   &add<DateTimePicker>("dtp"), &add<SSTab>("sst"),         &add<TreeView>("tvw"),
                                   &add<LedgerGrid>("ldg"),     &add<DataNavigator>("nav"), &add<SpreadGrid>("vsf"),
                                   &add<TabStrip>("tab"),       &add<InputTool>("itm"),     &add<ListView>("lvw"),
                                   &add<Toolbar>("tbr"),        &add<CommandButton>("cmd")};
};

}  // namespace

TEST(ScriptVerbs, ANewControlBringsItsVerbsWithoutAnEditOfTheDriver) {
    Session s;
    auto f = std::make_shared<DialForm>();
    f->show();
    // The dial ends at 3 + 2 - 1 = 4. The lines share one run, so a failing "expect" would keep
    // both help commands from being reached.
    s.run("turn dial 3\nturn dial 2 -1\nexpect dial 4\nhelp\nhelp dial");
    EXPECT_EQ(f->dial.position, 4);
    std::string help = s.transcript();
    EXPECT_NE(help.find("dial "), std::string::npos) << help;
    // A control's own verbs come before the ones it inherits from Control.
    EXPECT_NE(help.find("turn, click, dblclick"), std::string::npos) << help;
    // The usage is put together from the verb, the name of the control on this form and the
    // argument text declared with the verb.
    EXPECT_NE(help.find("turn dial <steps> [<more>]"), std::string::npos) << help;
    EXPECT_NE(help.find("turn the dial by steps"), std::string::npos) << help;
    EXPECT_NE(help.find("q 关闭窗体。"), std::string::npos) << help;
}

TEST(ScriptVerbs, WordsThatDoNotFitAreRefusedWithTheUsageOrWhatTheControlTakes) {
    Session s;
    auto f = std::make_shared<DialForm>();
    f->show();
    // Each text is searched for within the failure, so the message may say more around it. The
    // first two lines give no words and three words, where the usage of "turn" allows one or two.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"turn dial", "用法: “turn dial <steps> [<more>]”"},
        {"turn dial 1 2 3", "用法: “turn dial <steps> [<more>]”"},
        {"turn dial x", "步数必须是整数，不是“x”"},
        {"cell cmdOK 1 2", "“cmdOK”（Volume）不接受“cell”；它接受: “click, dblclick, focus”"},
        {"cell grid 1", "用法: “cell grid <col> <row>”"},
        {"turn", "“turn”要一个控件名: “turn <name> <steps> [<more>]”"},
        {"frobnicate", "没有命令“frobnicate”"},
        {"click nothere", "窗体“Volume”中没有控件“nothere”"},
        // A property only read with an argument: the line is refused, the run goes on.
        {"read ledger.Row", "Argument not optional"},
    };
    // When a check fails, the line is run a second time to print what it said.
    for (const auto& c : cases)
        EXPECT_NE(uitest::failureOf(s, c.line).find(c.says), std::string::npos)
            << c.line << ": " << uitest::failureOf(s, c.line);
    // Refused lines must leave the dial alone: had "turn dial 1 2 3" reached its handler, the
    // position would be 6.
    EXPECT_EQ(f->dial.position, 0);
}

TEST(ScriptVerbs, WhatEachControlTakesIsSaidInTheUsersLanguage) {
    Session s;
    auto f = std::make_shared<EveryKindForm>();
    f->show();
    // The map leads from a Chinese text to its English one, and both the loop below and the
    // translator look texts up in it.
    const auto english = uitest::englishTexts();
    int rows = 0;
    // The verbs are asked for with the control itself, and the list includes those inherited from
    // Control.
    for (Control* c : f->controls)
        for (const ScriptVerb* r : c->scriptVerbs().offered(*c)) {
            ++rows;
            // In UTF-8 a byte with its top bit set belongs to a character outside ASCII. One such
            // byte is enough here, so a help text may still contain Latin words.
            EXPECT_TRUE(std::any_of(r->help.begin(), r->help.end(), [](char ch) { return ch & 0x80; }))
                << c->className() << " " << r->verb << ": " << r->help << " is not Chinese";
            EXPECT_TRUE(english.count(r->help))
                << c->className() << " " << r->verb << ": " << r->help << " has no English text in ui.en.txt";
        }
    // Keeps the loop from passing because hardly any verbs were offered.
    EXPECT_GT(rows, 40);

    // The help of a control and refused commands, in Chinese and in English.
    s.run("help txt");
    EXPECT_NE(s.transcript().find("替换它的文字"), std::string::npos) << s.transcript();
    EXPECT_NE(uitest::failureOf(s, "cell vsf x 1").find("列号必须是整数，不是“x”"), std::string::npos);
    EXPECT_NE(uitest::failureOf(s, "click nothere").find("窗体“EveryKindForm”中没有控件“nothere”"), std::string::npos);
    // A line that cannot be read fails where it stands, named as any other.
    EXPECT_NE(uitest::failureOf(s, "type \"two words").find("行“type \"two words”：引号没有配对"), std::string::npos);
    // The translator refers to the local map, so it must be taken out before this test returns. A
    // text without an entry comes back unchanged.
    setTextTranslator([&](std::string_view text) {
        auto it = english.find(text);
        return it == english.end() ? std::string(text) : it->second;
    });
    // The transcript keeps growing and already holds the Chinese help from above. Cutting it at
    // this length leaves only what is said in English; otherwise the search for the Chinese words
    // below would find the earlier help.
    const size_t before = s.transcript().size();
    s.run("help txt");
    // The failures are fetched while the translator is in place, because their wording is made
    // when the line fails; the checks can then follow after it is removed.
    const std::string failure = uitest::failureOf(s, "cell vsf x 1");
    const std::string noControl = uitest::failureOf(s, "click nothere");
    const std::string openQuote = uitest::failureOf(s, "type \"two words");
    setTextTranslator(nullptr);
    const std::string help = s.transcript().substr(before);
    EXPECT_NE(help.find("replace its text, as if typed"), std::string::npos) << help;
    EXPECT_EQ(help.find("替换它的文字"), std::string::npos) << help;
    EXPECT_NE(failure.find("the column must be a whole number, not \"x\""), std::string::npos) << failure;
    EXPECT_NE(noControl.find("the form \"EveryKindForm\" has no control \"nothere\""), std::string::npos) << noControl;
    EXPECT_NE(openQuote.find("unclosed quote"), std::string::npos) << openQuote;
}
