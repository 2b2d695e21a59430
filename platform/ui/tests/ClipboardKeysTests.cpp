// The clipboard in every box a person types into: copy, cut and paste by
// their keys, and a paste taken as typing takes it (the box's rules, its
// limit, the form's key handlers), never around them.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "automation/Convert.h"
#include "ui/Clipboard.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Float3D.h"
#include "ui/InputTool.h"
#include "ui/IntText3D.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace {

class ClipboardForm : public ui::Form {
public:
    ClipboardForm() : Form("ClipboardForm") {
        grid.setMaxCols(2);
        grid.setMaxRows(2);
        grid.setColumnTextLimit(1, 6, true);
        grid.let("Col", 2);
        grid.let("Row", -1);
        grid.let("CellType", ui::SpreadGrid::CellInteger);
        card.setMaxLength(10);
        card.setMaxLengthInBytes(true);
        code.setInputKind(ui::InputTool::NumberKind);
        least.setMin(0);
        fromOne.setMin(1);
        date.setCustomFormat("yyyy-MM-dd");
        date.setFormat(3);
        date.setValue(automation::Variant(automation::makeDate(2024, 1, 31)));
        // The card number takes digits and letters only, as typing is told.
        card.onKeyPress([](int& ascii) {
            if (ascii >= 32 && !std::isalnum(ascii)) ascii = 0;
        });
    }
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::TextBox& card = add<ui::TextBox>("card");
    ui::TextBox& pwd = add<ui::TextBox>("pwd");
    ui::TextBox& memo = add<ui::TextBox>("memo");
    ui::InputTool& ipt = add<ui::InputTool>("ipt");
    ui::InputTool& code = add<ui::InputTool>("code");
    ui::IntText3D& num = add<ui::IntText3D>("num");
    ui::Float3D& amount = add<ui::Float3D>("amount");
    ui::Float3D& least = add<ui::Float3D>("least");  // takes no number below 0
    ui::Float3D& fromOne = add<ui::Float3D>("fromOne");  // nor below 1
    ui::ComboBox& cbo = add<ui::ComboBox>("cbo");
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
    ui::DateTimePicker& date = add<ui::DateTimePicker>("date");
};

std::shared_ptr<ClipboardForm> shown() {
    auto f = std::make_shared<ClipboardForm>();
    f->show();
    return f;
}

}  // namespace

// Each box, each key of each command: the selection goes to the clipboard,
// a cut takes it out, a paste goes in where the caret is.
TEST(ClipboardKeys, EveryBoxCopiesCutsAndPastesByEachOfItsKeys) {
    struct Keys {
        const char* copy;
        const char* cut;
        const char* paste;
    };
    const Keys keys[] = {{"^c", "^x", "^v"}, {"^{INS}", "+{DEL}", "+{INS}"}};
    for (const char* box : {"txt", "ipt", "num", "amount", "cbo"})
        for (const Keys& k : keys) {
            SCOPED_TRACE(std::string(box) + " " + k.copy);
            ui::Session s;
            auto f = shown();
            const std::string b = box;
            s.run("focus " + b + "\nkey ^a\ntype 12345\nselecttext " + b + " 1 3\nkey " + k.copy +
                  "\nexpect clipboard 23\nexpect " + b + ".Text 12345");
            s.run("selecttext " + b + " 3 5\nkey " + k.cut + "\nexpect clipboard 45\nexpect " + b + ".Text 123");
            s.run("selecttext " + b + " 0 0\nkey " + k.paste + "\nexpect " + b + ".Text 45123");
            s.run("clipboard 6\nselecttext " + b + " 1 2\nkey " + k.paste + "\nexpect " + b + ".Text 46123");
        }
}

// A grid's cell: one not being changed copies whole and takes a paste as
// typing over it; a paste too long for its column is refused whole and the
// cell keeps what it had.
TEST(ClipboardKeys, AGridCellCopiesWholeAndTakesAPasteAsTyping) {
    ui::Session s;
    auto f = shown();
    f->grid.setText(1, 1, automation::Variant("AB"));
    s.run("cell grid 1 1\nkey ^c\nexpect clipboard AB\nexpect grid.EditMode False");
    s.run("clipboard 12\nkey ^v\nexpect grid.EditMode True\nkey {ENTER}\nexpect cell grid 1 1 12");
    s.run(
        "cell grid 1 1\nclipboard 中文字x\nkey ^v\nexpect dialog-contains 最多只能输入6个字节\nanswer OK\n"
        "expect cell grid 1 1 12\nexpect grid.EditMode False");
    // A number cell takes a number pasted whole, and refuses other text
    // (typed key by key, "3x4" would be 34).
    s.run(
        "cell grid 2 1\nclipboard 3x4\nkey ^v\nexpect dialog-contains 不是数字\nanswer OK\nexpect grid.EditMode False\n"
        "expect cell grid 2 1 \"\"");
    s.run("cell grid 2 1\nclipboard \" 34 \"\nkey ^v\nkey {ENTER}\nexpect cell grid 2 1 34");
    s.run("cell grid 2 1\nkey ^x\nexpect clipboard 34\nkey {ENTER}\nexpect cell grid 2 1 \"\"");
    // So does a cell of every kind of number: "1e5" typed key by key would be 15.
    for (int type : {ui::SpreadGrid::CellNumber, ui::SpreadGrid::CellFloat, ui::SpreadGrid::CellInteger}) {
        SCOPED_TRACE(type);
        f->grid.let("Col", 2);
        f->grid.let("Row", 2);
        f->grid.let("CellType", type);
        s.run(
            "cell grid 2 2\nclipboard 1e5\nkey ^v\nexpect dialog-contains 指数\nanswer OK\nexpect grid.EditMode False\n"
            "expect cell grid 2 2 \"\"");
        s.run("cell grid 2 2\nclipboard \" 1,234 \"\nkey ^v\nkey {ENTER}");
        EXPECT_EQ(automation::Variant(f->grid.getText(2, 2)).toDouble(), 1234) << f->grid.getText(2, 2);
        f->grid.setText(2, 2, automation::Variant(""));
    }
}

// What is pasted passes what typing passes and no more.
TEST(ClipboardKeys, APasteIsTakenAsTypingWouldTakeIt) {
    struct Case {
        const char* box;
        const char* pasted;
        const char* text;     // the box's text after the paste
        const char* refusal;  // a part of the message that refuses it, or none
    };
    const Case cases[] = {
        // The form's key handler drops what it drops from typing.
        {"card", "88 00-01", "880001", nullptr},
        // A column of GBK text: a character GBK lacks refuses the paste, as typed it is refused.
        {"card", "88\xF0\x9F\x98\x80", "", "不在GBK字符集中"},
        // More than the column holds is refused whole, never cut.
        {"card", "88000000011", "", "最多只能输入10个字节"},
        {"card", "\xE4\xB8\xAD\xE6\x96\x87\xE5\x8D\xA1\xE5\x8F\xB7\xE5\xA5\xBD\xE5\x90\x97", "",
         "最多只能输入10个字节"},
        // A number box takes a number written as people write one (blanks
        // around it, digit groups, full-width digits), typed as its digits;
        // other text is refused whole, never thinned to what the keys take
        // ("1,234.56" typed into a whole-number box is 123456).
        {"num", " 1,234 ", "1234", nullptr},
        {"num", "\xEF\xBC\x91\xEF\xBC\x92", "12", nullptr},
        {"num", "1,234.00", "1234", nullptr},
        {"num", "1,234.56", "", "不是整数"},
        {"num", "1,234.5x6", "", "不是数字"},
        {"amount", "-1,234.56", "-1234.56", nullptr},
        {"amount", "1e5", "", "指数"},
        {"amount", "12abc", "", "不是数字"},
        {"amount", "-", "", "不是数字"},
        // A negative number where the box takes none is refused whole, not
        // typed without its sign (the box's key drops it).
        {"least", "-5", "", "不能小于0"},
        {"least", "5", "5", nullptr},
        {"fromOne", "-5", "", "不能小于1"},
        {"code", "12a-3", "", "不是数字"},
        {"code", "12.5", "", "不是整数"},
        {"code", "-12", "-12", nullptr},
        // A box of one line takes the first line; one of several all of them.
        {"txt", "first\r\nsecond", "first", nullptr},
        {"memo", "first\r\nsecond\nthird", "first\r\nsecond\r\nthird", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.pasted);
        ui::Session s;
        auto f = shown();
        f->memo.setMultiLine(true);
        ui::clipboard().setText(c.pasted);
        const std::string b = c.box;
        s.run("focus " + b + "\nkey ^a\nkey {DEL}\nkey ^v" +
              (c.refusal ? std::string("\nexpect dialog-contains ") + c.refusal + "\nanswer OK" : std::string()));
        EXPECT_EQ(f->findControl(b)->get("Text").toString(), c.text);
        EXPECT_TRUE(s.dialogs().empty() == (c.refusal == nullptr));
    }
}

// What a box will not give or take: a password box gives nothing, a locked
// box copies and changes nothing.
TEST(ClipboardKeys, APasswordGoesNowhereAndALockedBoxKeepsItsText) {
    ui::Session s;
    auto f = shown();
    f->pwd.setPasswordChar("*");
    f->pwd.setText("123456");
    f->txt.setText("locked");
    f->txt.setLocked(true);
    ui::clipboard().setText("before");
    s.run("focus pwd\nkey ^a\nkey ^c\nkey ^x\nexpect clipboard before\nexpect pwd.Text ******");
    EXPECT_EQ(f->pwd.text(), "123456");
    s.run("focus txt\nkey ^a\nkey ^c\nexpect clipboard locked\nkey ^x\nexpect txt.Text locked");
    s.run("clipboard other\nkey ^v\nexpect txt.Text locked");
}

// A date box copies its date and takes a date pasted; a text that is no
// date is refused by name.
TEST(ClipboardKeys, ADateBoxTakesAPastedDateAndRefusesOtherText) {
    ui::Session s;
    auto f = shown();
    s.run("focus date\nkey ^c\nexpect clipboard 2024-01-31");
    s.run("clipboard \" 2024-02-29 \"\nkey ^v\nexpect date 2024-02-29");
    s.run(
        "clipboard 2024-02-30\nkey ^v\nexpect dialog-contains “2024-02-30”不是有效的日期\nanswer OK\n"
        "expect date 2024-02-29");
}
