// What a person at the terminal sees and hears: grids cut to their columns,
// the dialog's detail lines, beeps; and the screen's mouse pointer.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "EnglishTexts.h"
#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/Printing.h"
#include "ui/Screen.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"
#include "ui/Texts.h"

using namespace ui;

namespace {

// Its texts are wider than some of their columns, so that printing has to cut them while the
// controls keep them whole.
class PriceForm : public Form {
public:
    PriceForm() : Form("PriceForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(1);
        grid.setColWidth(1, 6);
        grid.setColWidth(2, 4);
        grid.setColWidth(3, 8);
        // A combo text as the unit column keeps it: the name, blanks, the id.
        grid.setText(1, 1, Variant("可乐"));
        // The unit takes two display columns and the column has four, so the cut leaves 个 and two
        // blanks; the id behind the 150 blanks falls outside.
        grid.setText(2, 1, Variant("个" + std::string(150, ' ') + "17"));
        grid.setText(3, 1, Variant("12.50"));
        list.addColumn("名称", 360);  // four display columns
        list.addColumn("单位", 1440);
        // Five characters of two display columns each make ten, of which the first column shows
        // four: 纯净.
        list.addItem("纯净水饮料").setSubItem(1, "瓶");
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
    ListView& list = add<ListView>("list");
};

// Runs a whole terminal session on strings: start is called inside it, the typed lines are its
// input, and the text comes back once the session has ended. Forms that are to be looked at
// afterwards must be held by the caller.
std::string terminalShowing(const std::function<void()>& start, const std::string& typed) {
    std::istringstream in(typed);
    std::ostringstream out;
    runTerminal(in, out, start);
    return out.str();
}

}  // namespace

TEST(Terminal, GridCellsAreCutToTheirColumnsWhileTheirValuesStay) {
    Session s;
    // Declared outside the session so that the grid's stored value can be read after the terminal
    // has ended.
    std::shared_ptr<PriceForm> f;
    std::string shown = terminalShowing(
        [&] {
            f = std::make_shared<PriceForm>();
            f->show(vbModeless);
        },
        "show\n");
    EXPECT_NE(shown.find("| 可乐  个    12.50\n"), std::string::npos) << shown;
    // The search covers the whole output, so no other text of this form may contain these digits.
    EXPECT_EQ(shown.find("17"), std::string::npos) << "the hidden id stays out of view";
    EXPECT_NE(shown.find("| 纯净  瓶\n"), std::string::npos) << shown;
    // The cut belongs to the printing alone: code that takes the id from the end of the cell still
    // finds it.
    EXPECT_EQ(f->grid.getText(2, 1), "个" + std::string(150, ' ') + "17");
}

TEST(Terminal, ClippingNeverSplitsACharacter) {
    // Each character takes two columns. The second would need a fourth, so the result is two wide
    // and the odd column stays unused.
    EXPECT_EQ(clipToWidth("个个", 3), "个");
    // Here the letters fill two columns and the character would end at four, so it is dropped
    // whole.
    EXPECT_EQ(clipToWidth("ab个", 3), "ab");
    EXPECT_EQ(clipToWidth("abc", 5), "abc");
    EXPECT_EQ(clipToWidth("abc", 0), "");
}

TEST(Terminal, DialogDetailReachesTheRecordAndThePerson) {
    DialogRequest r;
    r.title = "信息提示";
    r.text = "保存失败";
    r.detail = "错误号: 5\r\n来源: QelMCardManage";
    r.style = vbCritical;
    std::string shown = describeDialog(r);
    // The CR LF in the detail ends a line and is not printed as such: each part gets its own
    // prefix, with no CR left before the line end.
    EXPECT_NE(shown.find("   | 错误号: 5\n   | 来源: QelMCardManage\n"), std::string::npos) << shown;

    // The same request is now answered by a script, and the session's record of the dialog must
    // still hold the detail.
    Session s("answer OK");
    ShowDialog(r);
    ASSERT_EQ(s.dialogs().size(), 1u);
    EXPECT_EQ(s.dialogs()[0].request.detail, r.detail);
}

TEST(Terminal, BeepsAreCountedAndHeard) {
    Session s;
    // The count is compared with its value at the start, so beeps from before do not matter.
    int before = app().beepCount();
    Beep();
    Beep();
    EXPECT_EQ(app().beepCount(), before + 2);
    std::string shown = terminalShowing([] { Beep(); }, "");
    EXPECT_NE(shown.find("(beep)"), std::string::npos) << shown;
}

TEST(Screen, MousePointerAndSizeAreKeptAndCheckedAndResetWithTheRuntime) {
    Session s;
    screen()->setMousePointer(vbHourglass);
    EXPECT_EQ(screen()->get("MousePointer").toLong(), vbHourglass);
    screen()->let("MousePointer", Variant(vbDefault));
    EXPECT_EQ(screen()->mousePointer(), vbDefault);
    // Caught by hand because the error's number is checked as well. FAIL leaves the test if
    // nothing is thrown.
    try {
        screen()->setMousePointer(42);
        FAIL() << "42 is no mouse pointer";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), uierr::InvalidPropertyValue);
    }
    // Sizes are in twips, 15 to a pixel at 96 dpi (1440 / 96), so 1024 pixels give 15360.
    EXPECT_EQ(screen()->get("Width").toLong(), 1024 * 15);
    screen()->setPixels(800, 600);
    EXPECT_EQ(screen()->get("Height").toLong() / screen()->get("TwipsPerPixelY").toLong(), 600);
    // A width of zero is refused, even with a valid height.
    EXPECT_THROW(screen()->setPixels(0, 600), automation::AutomationError);
    // Set away from the default again, and with the size still changed from above, so that the
    // reset has both to undo.
    screen()->setMousePointer(vbHourglass);
    app().reset();
    EXPECT_EQ(screen()->mousePointer(), vbDefault);
    EXPECT_EQ(screen()->width(), 1024 * 15);
    // With no form open, ActiveForm raises an error where a caller might expect an empty object.
    EXPECT_THROW(screen()->get("ActiveForm"), automation::AutomationError);
}

namespace {

// A form that asks: its buttons open message boxes and keep the answers;
// closing it asks whether to save.
class AskingForm : public Form {
public:
    AskingForm() : Form("AskingForm") {
        setCaption("资料");
        // MsgBox returns only once it is answered, so the answer is stored after that. If the
        // session ends at the question, nothing is added.
        cmdAsk.onClick([this] { answers.push_back(MsgBox("保存吗？", vbYesNoCancel)); });
        cmdYesNo.onClick([this] { answers.push_back(MsgBox("删除吗？", vbYesNo)); });
        cmdOkCancel.onClick([this] { answers.push_back(MsgBox("继续吗？", vbOKCancel)); });
        cmdName.onClick([this] { texts.push_back(InputBox("名称", "", "默认")); });
        // The picks are written one after another as digits, so the text shows both which rows
        // were taken and in what order. They count from 0: typing "3 1" gives "20".
        cmdPick.onClick([this] {
            DialogRequest r;
            r.kind = DialogKind::Picker;
            r.text = "选择";
            r.choices = {"甲", "乙", "丙"};
            r.multiSelect = true;
            DialogAnswer a = ShowDialog(r);
            std::string picked = a.cancelled() ? "cancelled" : "";
            for (int p : a.picks) picked += std::to_string(p);
            texts.push_back(picked);
        });
        // Closing asks first, and its answer goes into the same list as the buttons' answers, so a
        // test that closes the form finds one more entry for each attempt. Cancel keeps the form
        // open; Yes and No both let it close.
        onQueryUnload([this](bool& cancel, int mode) {
            modes.push_back(mode);
            int a = MsgBox("保存修改吗？", vbYesNoCancel);
            answers.push_back(a);
            cancel = a == vbCancel;
        });
    }
    TextBox& txtA = add<TextBox>("txtA");
    TextBox& txtB = add<TextBox>("txtB");
    CommandButton& cmdAsk = add<CommandButton>("cmdAsk");
    CommandButton& cmdYesNo = add<CommandButton>("cmdYesNo");
    CommandButton& cmdOkCancel = add<CommandButton>("cmdOkCancel");
    CommandButton& cmdName = add<CommandButton>("cmdName");
    CommandButton& cmdPick = add<CommandButton>("cmdPick");
    std::vector<int> answers;
    std::vector<std::string> texts;
    std::vector<int> modes;
};

struct Sitting {
    // Shared with the session, so that answers and load state can be read after the terminal has
    // ended.
    std::shared_ptr<AskingForm> form;
    std::string output;
};

// Plays typed lines to a fresh AskingForm. The form is modal, so lines meant to close it must end
// with "q" and an answer to the question about saving: the usual "2" is No. Otherwise the input
// runs out while the form waits.
Sitting sit(const std::string& typed, const std::string& language = "chs") {
    Session s;
    app().setLanguage(language);
    Sitting r;
    r.output = terminalShowing(
        [&] {
            r.form = std::make_shared<AskingForm>();
            r.form->show(vbModal);
        },
        typed);
    return r;
}

// Nothing that a test script says reaches a person.
void expectNoScriptWording(const std::string& output) {
    // The search covers the entire output, so a form used with this check must not show these
    // words in its own texts.
    for (const char* w : {"script", "unexpected dialog", "Internal error", "运行时错误 51"})
        EXPECT_EQ(output.find(w), std::string::npos) << w << " in:\n" << output;
}

}  // namespace

TEST(Terminal, AMessageBoxNumbersItsButtonsAndTakesANumberANameOrALetter) {
    // The clicks are answered by number (2 is No), by a constant name in small letters, and by a
    // first letter. At the fourth, 7 fits no button and the box asks again, so "Yes" still belongs
    // to that click. The last "q" and "2" close the form, which adds the fifth answer.
    Sitting r = sit("click cmdAsk\n2\nclick cmdAsk\ncancel\nclick cmdAsk\ny\nclick cmdAsk\n7\nYes\nq\n2\n");
    EXPECT_EQ(r.form->answers, (std::vector<int>{vbNo, vbCancel, vbYes, vbYes, vbNo}));
    EXPECT_NE(r.output.find("** message box: 保存吗？\n    1) 是  2) 否  3) 取消\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("“7”不是这里的回答"), std::string::npos) << r.output;
    EXPECT_FALSE(r.form->isLoaded());
    expectNoScriptWording(r.output);
}

TEST(Terminal, QClosesABoxThatCanBeClosedAndAsksAgainAtOneThatCannot) {
    // The "q" at the Yes/No box is refused and the following "1" answers it with Yes. The next "q"
    // closes the form and the one after it cancels the question, so the form stays; only the last
    // "q" and "2" unload it.
    Sitting r = sit("click cmdOkCancel\nq\nclick cmdYesNo\nq\n1\nq\nq\nq\n2\n");
    // OK/Cancel closed with Cancel; Yes/No needs its answer; the form's own
    // question on closing: closed twice with Cancel, then No.
    EXPECT_EQ(r.form->answers, (std::vector<int>{vbCancel, vbYes, vbCancel, vbNo}));
    EXPECT_NE(r.output.find("这个对话框一定要回答"), std::string::npos) << r.output;
    // Two entries, because the first attempt to close was cancelled and the second had to ask
    // again.
    EXPECT_EQ(r.form->modes, (std::vector<int>{vbFormControlMenu, vbFormControlMenu}));
    EXPECT_FALSE(r.form->isLoaded());
    expectNoScriptWording(r.output);
}

TEST(Terminal, InputBoxesTakeTheLineAndPickersTheRowNumbers) {
    Sitting r =
        sit("click cmdName\nApple Pie\nclick cmdName\nq\nclick cmdName\n{ENTER}\n"
            "click cmdPick\n3 1\nclick cmdPick\n4\nq\nq\n2\n");
    // The input box takes the line with its blank, and {ENTER} accepts the proposed text. The
    // picker turns rows 3 and 1 into picks 2 and 0. It has no row 4, so that line is refused and
    // the "q" after it cancels the picker; the last "q" and "2" close the form.
    EXPECT_EQ(r.form->texts, (std::vector<std::string>{"Apple Pie", "", "默认", "20", "cancelled"}));
    EXPECT_NE(r.output.find("   2) 乙\n"), std::string::npos) << r.output;
    expectNoScriptWording(r.output);
}

TEST(Terminal, TheEndOfInputClosesABoxThatCanBeClosedAndEndsTheSessionAtOneThatCannot) {
    Sitting closable = sit("click cmdOkCancel\n");
    // Exactly one answer: the form's question about saving is not put to a person whose input has
    // ended.
    EXPECT_EQ(closable.form->answers, (std::vector<int>{vbCancel}));
    EXPECT_NE(closable.output.find("（输入结束，消息框关闭）"), std::string::npos) << closable.output;
    expectNoScriptWording(closable.output);

    Sitting needed = sit("click cmdYesNo\n");
    // The box gave back no answer at all, so the handler never came to store one. A default such
    // as No would decide for the person.
    EXPECT_TRUE(needed.form->answers.empty());
    EXPECT_NE(needed.output.find("（输入结束）"), std::string::npos) << needed.output;
    expectNoScriptWording(needed.output);
}

TEST(Terminal, AfterACommandOnlyWhatChangedIsPrintedAndShowPrintsTheWholeForm) {
    Sitting r = sit("set txtA hello\nfocus txtB\nhelp\nshow\nq\n2\n");
    // Counts how often a text occurs, going on one byte past the start of the last match; a text
    // that is absent gives 0.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = r.output.find(what); at != std::string::npos; at = r.output.find(what, at + 1)) ++n;
        return n;
    };
    // txtB: when the form opens, when the focus moves to it, on show.
    EXPECT_EQ(count("txtB [TextBox]"), 3u) << r.output;
    // A button that no command touches is not printed again after "set", "focus" or "help".
    EXPECT_EQ(count("cmdAsk [CommandButton]"), 2u) << r.output;  // opening and show
    // The arrow marks the control that has the focus.
    EXPECT_NE(r.output.find(" > txtB [TextBox]\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("   txtA [TextBox]: hello\n"), std::string::npos) << r.output;
    // The help is for a person: what each command does and how to leave.
    EXPECT_NE(r.output.find("q 关闭窗体。"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("重新列出整个窗体"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("txtA "), std::string::npos) << r.output;
}

TEST(Terminal, ControlCharactersFromOutsideArePrintedEscaped) {
    Session s;
    std::string shown = terminalShowing(
        [] {
            // The local pointer is gone when this function returns, yet the typed "read txtA"
            // still finds the form: a shown modeless form does not depend on its creator's
            // pointer.
            auto f = std::make_shared<AskingForm>();
            f->setCaption("\x1b]0;owned\x07");
            f->txtA.setText("\x1b[2J");
            f->show(vbModeless);
            // The literal of the title is split because a hex escape takes in every hex digit that
            // follows it: unsplit, the 1 would become part of the escape.
            MsgBox("bad \x1b[31mname", vbOKOnly,
                   "\x9b"
                   "1m");
        },
        "1\nread txtA\nset txtB \"\x1b[H\"\n");
    // The raw bytes are looked for in the whole output, so captions, values, dialog texts and
    // typed input are covered together.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
    // The title's single-byte CSI, not a byte inside a Chinese character ("；" is EF BC 9B).
    EXPECT_EQ(shown.find("\x9b"
                         "1m"),
              std::string::npos)
        << shown;
    // The escape is printed as visible text: a backslash, an x and two hex digits.
    EXPECT_NE(shown.find("\\x1b]0;owned\\x07"), std::string::npos) << shown;
    EXPECT_NE(shown.find("txtA = \\x1b[2J"), std::string::npos) << shown;
    EXPECT_NE(shown.find("bad \\x1b[31mname"), std::string::npos) << shown;
    // This value came from a typed line, and it is escaped when the changed box is printed.
    EXPECT_NE(shown.find("txtB [TextBox]: \\x1b[H"), std::string::npos) << shown;
}

TEST(Terminal, SpeaksTheLanguageItsProgramInstallsAndWrapsChineseWithinTheLine) {
    Sitting chinese = sit("help\nq\n2\n");
    std::istringstream lines(chinese.output);
    for (std::string line; std::getline(lines, line);) {
        // The limit is in display columns, not bytes: a Chinese character takes two columns but
        // three bytes in UTF-8.
        EXPECT_LE(displayWidth(line), 80) << line;
        // No character cut in two where a line was wrapped.
        for (size_t i = 0; i < line.size();) {
            // The first byte tells the length of a UTF-8 character. For 关, which starts with E5,
            // the mask F0 leaves E0, so three bytes are expected.
            const auto c = static_cast<unsigned char>(line[i]);
            const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            // This must stop the test, since the next loop would otherwise read past the end of
            // the line.
            ASSERT_LE(i + len, line.size()) << line;
            // Each further byte of a character has the form 10xxxxxx; another value means that the
            // line was broken inside it.
            for (size_t k = 1; k < len; ++k) ASSERT_EQ(static_cast<unsigned char>(line[i + k]) & 0xC0, 0x80) << line;
            i += len;
        }
    }
    // Only this one sentence is replaced, matched as a whole; other texts pass through as they
    // are.
    setTextTranslator([](std::string_view text) {
        return text == "q 关闭窗体。" ? std::string("q closes the form.") : std::string(text);
    });
    Sitting english = sit("help\nq\n2\n");
    // The translator is not tied to the session inside sit, so it is removed here before later
    // tests run.
    setTextTranslator(nullptr);
    EXPECT_NE(english.output.find("q closes the form."), std::string::npos) << english.output;
    EXPECT_EQ(english.output.find("q 关闭窗体。"), std::string::npos) << english.output;
}

namespace {

// What the script's "answer" and the end of its lines say about the asking form.
struct Scripted {
    std::vector<int> answers;
    std::string failure;
};

// Runs the asking form under a script instead of a person. The session feeds its lines while the
// modal form waits, and a refused line or the end of the script comes out of show as a
// ScriptFailure, whose text is kept.
Scripted scripted(const std::string& script, const std::string& language) {
    Session s(script);
    app().setLanguage(language);
    Scripted r;
    auto f = std::make_shared<AskingForm>();
    try {
        f->show(vbModal);
    } catch (const ScriptFailure& e) {
        r.failure = e.what();
    }
    // Copied after the catch, so answers given before the failure are kept.
    r.answers = f->answers;
    return r;
}

}  // namespace

TEST(Terminal, ButtonsAndTheDriversWordsFollowTheUsersLanguage) {
    // A person answers by the number, the caption or the constant name; a
    // script by the caption or the constant name, which the scripts written
    // so far use, and a refusal names both.
    struct Case {
        // The fields typed, answered and shown belong to the person's run, and script,
        // scriptAnswered and refused to the scripted one. The script's last answer fits no button,
        // so it is missing from scriptAnswered and its message is in refused. The text in ended is
        // what a script says when it runs out under the open form.
        const char* language;
        const char* typed;
        std::vector<int> answered;
        const char* shown;
        const char* script;
        std::vector<int> scriptAnswered;
        const char* refused;
        const char* ended;
    } cases[] = {
        {"chs",
         "click cmdYesNo\n否\nclick cmdYesNo\n是\nclick cmdYesNo\nYes\nq\n2\n",
         {vbNo, vbYes, vbYes, vbNo},
         "** message box: 删除吗？\n    1) 是  2) 否\n   输入按钮的序号或名称。",
         "click cmdYesNo\nanswer 是\nclick cmdYesNo\nanswer No\nclick cmdYesNo\nanswer 确定\n",
         {vbYes, vbNo},
         "消息框“删除吗？”没有按钮“确定”（它有的按钮: 是(Yes) 否(No)）",
         "输入已经结束，模态窗体“资料”（“AskingForm”）还在等待"},
        {"en",
         "click cmdYesNo\nNo\nclick cmdYesNo\ny\nq\n2\n",
         {vbNo, vbYes, vbNo},
         "** message box: 删除吗？\n    1) Yes  2) No\n   Type a button's number or name.",
         "click cmdYesNo\nanswer Yes\nclick cmdYesNo\nanswer 是\n",
         {vbYes},
         "the message box \"删除吗？\" has no button \"是\" (it offers: Yes No)",
         "the input ended while the modal form \"资料\" (AskingForm) waits"},
    };
    for (const auto& c : cases) {
        // Made only for the English case and destroyed at the end of that pass, after both the
        // person's and the script's runs.
        std::optional<uitest::SpeakingEnglish> english;
        if (std::string(c.language) == "en") english.emplace();
        Sitting person = sit(c.typed, c.language);
        EXPECT_EQ(person.form->answers, c.answered) << c.language;
        EXPECT_NE(person.output.find(c.shown), std::string::npos) << person.output;
        Scripted script = scripted(c.script, c.language);
        EXPECT_EQ(script.answers, c.scriptAnswered) << c.language;
        EXPECT_NE(script.failure.find(c.refused), std::string::npos) << script.failure;
        const std::string ended = scripted("", c.language).failure;
        EXPECT_NE(ended.find(c.ended), std::string::npos) << ended;
    }
}
