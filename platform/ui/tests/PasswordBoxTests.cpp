// A password box gives its text to no road a person reads: not what the
// terminal shows, not `read` or `expect` of any property, not the clipboard,
// not a refusal. And a line typed into one (a script's or a person's) is
// quoted and recorded with what it typed masked, wherever it is told: a
// failure of the script, the terminal's "not an answer here", the record of
// told messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScriptFailureText.h"
#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/PasswordBoxes.h"
#include "ui/Session.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"
#include "ui/ToldMessages.h"

namespace {

using namespace ui;
using uitest::failureOf;

class PasswordForm : public Form {
public:
    PasswordForm() : Form("PasswordForm") {
        pwd.setPasswordChar("*");
        pwd.setText("123456");
        pwd.setTag("123456");  // a window keeps the stored password to compare
        pwd.setHoldsGbkOnly(true);
        for (TextBox* box : {&newPwd, &again}) box->setPasswordChar("*");
        ask.onClick([] { MsgBox("设置密码吗？", vbYesNo, "信息提示"); });
        // F2 in the box asks too, the focus staying in it.
        pwd.onKeyDown([](int& keyCode, int) {
            if (keyCode == key::F2) MsgBox("设置密码吗？", vbYesNo, "信息提示");
        });
    }
    TextBox& name = add<TextBox>("txtName");
    TextBox& pwd = add<TextBox>("txtPwd");
    // A new password typed twice: an array of password boxes.
    TextBox& newPwd = add<TextBox>("txtNew", 0);
    TextBox& again = add<TextBox>("txtNew", 1);
    CommandButton& ask = add<CommandButton>("cmdAsk");
};

// A dialog whose password box the scripts name while it is not open: known
// by its declaration alone.
constexpr const char* ClosedDialog = "frmSecretDialog";
constexpr const char* ClosedBox = "txtSecret";

// Every message told while it lives.
class ToldRecord {
public:
    ToldRecord() {
        setToldMessageListener([this](const ToldMessage& m) { all += m.text + "\n"; });
    }
    ~ToldRecord() { setToldMessageListener(nullptr); }
    std::string all;
};

}  // namespace

TEST(PasswordBox, EveryReadOfItShowsTheMask) {
    Session s;
    auto f = std::make_shared<PasswordForm>();
    f->show();
    s.run("focus txtPwd\nselecttext txtPwd 0 6");
    for (const char* property : {"", ".Text", ".SelText", ".Tag", ".text"}) {
        std::ostringstream out;
        ScriptInterpreter(&out).run(std::string("read txtPwd") + property);
        EXPECT_EQ(out.str().find("123456"), std::string::npos) << property << ": " << out.str();
        EXPECT_NE(out.str().find("******"), std::string::npos) << property << ": " << out.str();
    }
    EXPECT_EQ(describeForm(*f).find("123456"), std::string::npos) << describeForm(*f);
    // An expectation is no oracle: the right guess fails as a wrong one does.
    EXPECT_NE(failureOf(s, "expect txtPwd.Text 123456"), "(no failure)");
    s.run("expect txtPwd.Text ******\nexpect txtPwd.MaxLength 0");
    // A character its column cannot hold is refused without naming it.
    ToldRecord told;
    s.run("set txtPwd \"12😀\"\nanswer OK");
    EXPECT_EQ(told.all.find("😀"), std::string::npos) << told.all;
    EXPECT_NE(told.all.find("GBK"), std::string::npos) << told.all;
    EXPECT_EQ(f->pwd.text(), "123456");
}

TEST(PasswordBox, ALineTypedIntoItIsQuotedMasked) {
    Session s;
    auto f = std::make_shared<PasswordForm>();
    f->show();
    struct Case {
        const char* script;
        const char* quoted;  // the line as the failure quotes it
    };
    const Case cases[] = {
        {"expect txtPwd Sec9r7", "expect txtPwd ******"},
        {"expect txtPwd.Text Sec9r7", "expect txtPwd.Text ******"},
        {"expect contains txtPwd Sec9r7", "expect contains txtPwd ******"},
        {"expect contains txtNew(1).Text Sec9r7", "expect contains txtNew(1).Text ******"},
        {"click cmdAsk\nset txtPwd Sec9r7", "set txtPwd ******"},
        {"focus txtPwd\nkey {F2}\ntype Sec9r7", "type ******"},
        {"focus txtPwd\nkey {F2}\nkey Sec9r7", "key ******"},
        // An answer typed while the focus is in the box, refused by the box it answers.
        {"focus txtPwd\nkey {F2}\nanswer Sec9r7", "没有按钮“******”"},
        // The array of password boxes named without its index.
        {"set txtNew Sec9r7", "set txtNew ******"},
        {"click cmdAsk\nset txtNew Sec9r7", "set txtNew ******"},
        // A quote left open: the line fails where it stands, masked.
        {"set txtPwd \"Sec9r7", "set txtPwd ******"},
        // A piece of what was typed, quoted by the failure.
        {"focus txtPwd\nkey {Sec9r7}", "key ******"},
        // A line that is no command, with the focus in the box, is what the person typed into it.
        {"focus txtPwd\nSec9r7", "“******”"},
        {"focus txtPwd\nSec9r7 extra", "“******”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string failure = failureOf(s, c.script);
        EXPECT_EQ(failure.find("Sec9r7"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.quoted), std::string::npos) << failure;
        if (app().openDialog()) s.run("answer No");
    }
    // Another box's text is quoted as typed.
    EXPECT_NE(failureOf(s, "expect txtName Sec9r7").find("Sec9r7"), std::string::npos);
}

// A line that names a password box of a form that is not open (before the
// form opens, after it closed) keeps what it types to itself, the box named
// in any form a script may write; and only what was typed is masked: the
// program's own words stay whole where a typed word stands inside them.
TEST(PasswordBox, ALineNamingADeclaredBoxIsQuotedMaskedWhileItsFormIsClosed) {
    ui::declarePasswordBoxes(ClosedDialog, {ClosedBox});
    Session s;
    auto f = std::make_shared<PasswordForm>();
    f->show();
    const std::string box = ClosedBox;
    const std::pair<std::string, std::string> lines[] = {
        {"set " + box + " Sec9r7", "set " + box + " ******"},
        {"set " + box + "(1) Sec9r7 x", "set " + box + "(1) ******"},
        {"set TXTSECRET(2).Text Sec9r7", "set TXTSECRET(2).Text ******"},
        {"set " + std::string(ClosedDialog) + "." + box + "(1) Sec9r7", ".txtSecret(1) ******"},
        {"set \"" + box + "(1)\" Sec9r7", "set " + box + "(1) ******"},
        {"expect " + box + ".Text Sec9r7", "expect " + box + ".Text ******"},
        {"expect contains " + box + "(0) Sec9r7", "expect contains " + box + "(0) ******"},
        {"click " + box + "(0) Sec9r7", "click " + box + "(0) ******"},
    };
    for (const auto& [line, quoted] : lines) {
        SCOPED_TRACE(line);
        const std::string failure = failureOf(s, line);
        EXPECT_EQ(failure.find("Sec9r7"), std::string::npos) << failure;
        EXPECT_NE(failure.find(quoted), std::string::npos) << failure;
        EXPECT_NE(failure.find("窗体“PasswordForm”中没有控件"), std::string::npos) << failure;
    }
    f->unload();
    EXPECT_EQ(failureOf(s, "set " + box + "(1) Sec9r7").find("Sec9r7"), std::string::npos);

    // An extra word after a secret: the usage the driver answers names the box and its word whole.
    auto open = std::make_shared<PasswordForm>();
    open->show();
    const std::string usage = failureOf(s, "set txtPwd Sec9r7 x");
    EXPECT_EQ(usage.find("Sec9r7"), std::string::npos) << usage;
    EXPECT_NE(usage.find("“set txtPwd ******”"), std::string::npos) << usage;
    EXPECT_NE(usage.find("用法: “set txtPwd <"), std::string::npos) << usage;
    EXPECT_EQ(usage.find("******", usage.find("用法")), std::string::npos) << usage;
    // What the box holds is no secret word of the line: the expectation's refusal quotes it masked.
    EXPECT_NE(failureOf(s, "expect contains txtPwd Sec9r7").find("“txtPwd”是“******”，其中没有“******”"),
              std::string::npos);
}

TEST(PasswordBox, ThePersonsLineIsToldAndRecordedMasked) {
    ToldRecord told;
    std::istringstream in(
        "click cmdAsk\n"
        "set txtPwd Sec9r7\n"  // not an answer to the open box
        "No\n"
        "expect txtPwd Sec9r7\n"
        "focus txtPwd\n"
        "type Sec9r7\n"
        "Sec9r7\n"             // the password typed as a line of its own
        "key {F2}\n"           // the box asks, the focus staying in it
        "set txtNew Sec9r7\n"  // the boxes without the index, not an answer
        "set txtNew(0) \"Sec9r7\n"
        "Sec9r7\n"
        "No\n"
        "set txtSecret(1) Sec9r7\n"  // a box of a dialog that is not open
        "expect contains txtPwd Sec9r7\n"
        "q\n");
    std::ostringstream out;
    Application::instance().reset();
    ui::declarePasswordBoxes(ClosedDialog, {ClosedBox});
    runTerminal(in, out, [] { std::make_shared<PasswordForm>()->show(vbModal); });
    EXPECT_NE(out.str().find("“set txtPwd ******”不是这里的回答"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("“set txtNew ******”不是这里的回答"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("“set txtNew(0) ******”不是这里的回答"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("没有命令“******”"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Sec9r7"), std::string::npos) << out.str();
    EXPECT_EQ(told.all.find("Sec9r7"), std::string::npos) << told.all;
    EXPECT_NE(told.all.find("******"), std::string::npos) << told.all;
}
