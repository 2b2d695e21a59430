// Controls and services whose faults forms would not survive: dialog
// answers, key notation, byte-length limits, what number boxes refuse, tab pages, the ledger grid's
// row texts, sorting notices and printing, option groups.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Float3D.h"
#include "ui/Frame.h"
#include "ui/InputTool.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/OptionButton.h"
#include "ui/SSTab.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {
// Most tests here share this form. Its controls start directly on the form; a test that needs one
// on a tab page or in a frame moves it with setContainer before showing.
class Host : public Form {
public:
    Host() : Form("Host") {}
    Label& lblCard = add<Label>("lblCard");
    TextBox& txt = add<TextBox>("txt");
    SSTab& tabs = add<SSTab>("tabs");
    TextBox& onPage1 = add<TextBox>("onPage1");
    LedgerGrid& ldg = add<LedgerGrid>("ldg");
    Frame& fra = add<Frame>("fra");
    OptionButton& optA = add<OptionButton>("optA");
    OptionButton& optB = add<OptionButton>("optB");
    OptionButton& optC = add<OptionButton>("optC");
    InputTool& it = add<InputTool>("it");
};
}  // namespace

// The script is handed over before any dialog opens. Each dialog call then uses up the
// expectations in front of the next answer and that answer itself, so the calls below must keep
// the script's order.
TEST(Controls, DialogsAreAnsweredByTheScriptAndRecorded) {
    Session s(R"(
        expect dialog "Days to extend"
        answer "30"
        answer Cancel
        expect title "Open"
        answer "/tmp/prices.xls"
        expect dialog-contains "card"
        answer 2
        answer OK
    )");
    EXPECT_EQ(InputBox("Days to extend", "Extend"), "30");
    EXPECT_EQ(InputBox("Again", "Extend", "5"), "");
    EXPECT_EQ(ShowOpenFile("Open", "Excel (*.xls)|*.xls"), "/tmp/prices.xls");
    DialogRequest picker;
    picker.kind = DialogKind::Picker;
    picker.text = "Pick a card";
    picker.choices = {"A01", "B02", "C03"};
    DialogAnswer a = ShowDialog(picker);
    // An answer counts the choices from 1 and picks counts them from 0: "answer 2" gives index 1,
    // which is B02.
    ASSERT_EQ(a.picks, std::vector<int>{1});
    EXPECT_EQ(a.text, "B02");
    EXPECT_EQ(MsgBox("Done"), vbOK);
    EXPECT_TRUE(s.finished());
    ASSERT_EQ(s.dialogs().size(), 5u);
    // The cancelled InputBox returned an empty string and not its default "5"; the recorded button
    // shows that it was cancelled.
    EXPECT_EQ(s.dialogs()[1].answer.button, vbCancel);
    EXPECT_EQ(s.dialogs()[2].request.filter, "Excel (*.xls)|*.xls");

    // A session made later takes over the answering although the earlier ones are still alive, so
    // each block below meets its own script.
    Session several(R"(
        answer 3 1
        answer 1 2
    )");
    picker.multiSelect = true;
    // Picks keep the order of the answer and are not sorted: "3 1" becomes {2, 0}.
    EXPECT_EQ(ShowDialog(picker).picks, (std::vector<int>{2, 0}));
    picker.multiSelect = false;
    EXPECT_THROW(ShowDialog(picker), ScriptFailure);  // one row only

    Session wrong("answer Yes");
    EXPECT_THROW(MsgBox("Saved", vbInformation), ScriptFailure);  // an OK box has no Yes
    Session none;
    EXPECT_THROW(MsgBox("Nobody answers"), ScriptFailure);
}

TEST(Controls, SendKeysNotation) {
    struct Case {
        const char* keys;
        std::vector<std::pair<int, int>> codeAndShift;
    };
    // A letter reports the key code of its capital whether or not Shift is held, so only the shift
    // mask tells "a" from "+a" here. Parentheses spread a modifier over a group: in "+(ab)c" it
    // covers A and B and ends before C. A number inside the braces repeats the key.
    const Case cases[] = {
        {"{TAB}", {{key::Tab, 0}}},
        {"{HOME}+{END}", {{key::Home, 0}, {key::End, vbShiftMask}}},
        {"^{TAB}", {{key::Tab, vbCtrlMask}}},
        {"{F7}{F8}", {{key::F7, 0}, {key::F8, 0}}},
        {"~", {{key::Return, 0}}},
        {"+(ab)c", {{'A', vbShiftMask}, {'B', vbShiftMask}, {'C', 0}}},
        {"{BS 2}", {{key::Back, 0}, {key::Back, 0}}},
    };
    for (const auto& c : cases) {
        auto strokes = parseSendKeys(c.keys);
        std::vector<std::pair<int, int>> got;
        for (const auto& k : strokes) got.emplace_back(k.keyCode, k.shift);
        EXPECT_EQ(got, c.codeAndShift) << c.keys;
    }
    EXPECT_EQ(parseSendKeys("+a")[0].character, 'A');
    // An unknown key name and a brace left open both throw, so a misspelt key can't pass as typed
    // text.
    EXPECT_THROW(parseSendKeys("{NOSUCHKEY}"), automation::AutomationError);
    EXPECT_THROW(parseSendKeys("{TAB"), automation::AutomationError);
}

TEST(Controls, TextBoxLimitsTypingInCharactersOrGbkBytes) {
    Session s;
    auto f = std::make_shared<Host>();
    f->show();
    f->txt.setMaxLength(4);
    // What does not fit is refused with the field's name, never cut.
    s.run("focus txt\ntype 会员卡号码\nexpect dialog 【Host】最多只能输入4个字符，输入的内容过长。\nanswer OK");
    // Typing is checked character by character: the first four stay and the fifth raises the
    // dialog. As no label stands beside the box yet, the message falls back on the form's name.
    EXPECT_EQ(f->txt.text(), "会员卡号");
    f->txt.setText("");
    f->txt.setMaxLengthInBytes(true);
    // The box is read by the label left of it on its row.
    f->lblCard.setCaption("卡    号*");
    // The label ends at 60 + 900 = 960, left of the box at 1000, and tops of 130 and 100 still
    // count as one row. The message then uses the caption without its blanks and asterisk.
    f->lblCard.move(60, 130, 900, 240);
    f->txt.move(1000, 100, 2000, 300);
    // Each character counts 2 bytes, so two of the five fill the limit of 4. The other three raise
    // a dialog each, which is why three answers are needed.
    s.run(R"(
        type 会员卡号码
        expect dialog 【卡号】最多只能输入4个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        answer OK
        answer OK
    )");
    EXPECT_EQ(f->txt.text(), "会员");
    s.run("set txt 会员卡\nexpect dialog-contains 【卡号】最多只能输入4个字节\nanswer OK");
    EXPECT_EQ(f->txt.text(), "会员") << "a text entered whole is refused whole";
    // The box is full, so "ab" fits only because the whole text is selected first and the typing
    // replaces it.
    s.run("key {HOME}+{END}");
    EXPECT_EQ(f->txt.selText(), "会员");
    s.run("type ab");
    EXPECT_EQ(f->txt.text(), "ab");
    f->txt.setText("programmatic text is not cut");
    EXPECT_EQ(f->txt.text(), "programmatic text is not cut");
}

TEST(Controls, TabPagesHideTheirControlsAndDisabledPagesRefuseTheUser) {
    Session s;
    auto f = std::make_shared<Host>();
    // Pages count from 0 and the first is showing, so a box put on page 1 starts out hidden.
    f->onPage1.setContainer(&f->tabs, 1);
    f->show();
    std::vector<int> previous;
    f->tabs.onTabClick([&](int p) { previous.push_back(p); });
    EXPECT_FALSE(f->onPage1.effectivelyVisible());
    s.run("tab tabs 1\nfocus onPage1\nexpect visible onPage1");
    f->tabs.setTabEnabled(0, false);
    EXPECT_THROW(s.run("tab tabs 0"), ScriptFailure);
    f->tabs.setTab(2);  // code may choose any page; the focus leaves the hidden box
    EXPECT_NE(app().focusedControl(), &f->onPage1);
    // The handler receives the page being left: 0 on the way to page 1, then 1 on the way to page
    // 2. The refused attempt to reach page 0 adds no entry.
    EXPECT_EQ(previous, (std::vector<int>{0, 1}));
}

TEST(Controls, LedgerGridAsksItsOwnerForRowsAndReportsSorting) {
    Session s;
    auto f = std::make_shared<Host>();
    LedgerGrid& g = f->ldg;
    std::vector<std::string> rows = {"Card|Name|", "A01|Ann|", "B02|Bob|"};
    // The grid asks for rows counted from 1, the title being row 1, while the vector starts at 0.
    // For a row outside the list the text and colour stay as the grid passed them.
    g.onGetRowText([&](int r, std::string& text, int32_t& color) {
        if (r >= 1 && r <= static_cast<int>(rows.size())) text = rows[static_cast<size_t>(r - 1)];
        if (r == 3) color = vbRed;
    });
    std::vector<std::string> notices;
    g.onNotify([&](int kind, const std::string& name, Variant& v1, Variant& v2, bool& handled) {
        notices.push_back(std::to_string(kind) + name + v1.toString() + v2.toString());
        handled = true;
    });
    f->show();
    Variant faceObject = g.get("Face");  // parts are views: keep the object while using it
    automation::Object& face = automation::objectOf(faceObject);
    face.let("Rows", Variant(3));
    face.let("FixedRows", Variant(1));
    EXPECT_EQ(automation::objectOf(g.get("Cell", 3, 2)).get("Text").toString(), "Bob");
    EXPECT_EQ(g.rowForeColor(3), vbRed);
    // Picking counts from below the fixed rows, so with one title row "pick ldg 1" selects grid
    // row 2.
    s.run("pick ldg 1\nsort ldg 1\nsort ldg 1");  // the first row below the title
    EXPECT_EQ(automation::objectOf(g.get("Sel")).get("Row").toLong(), 2);
    // Each entry is the kind, the name and both values run together. Sorting the same column a
    // second time turns the last value from True to False.
    EXPECT_EQ(notices, (std::vector<std::string>{"1SelChanged12", "4Sort1True", "4Sort1False"}));
    g.setColSwitch(2, 16, true);  // a hidden column is not printed
    automation::objectOf(g.get("PrintSet")).call("Preview");
    ASSERT_EQ(s.printouts().size(), 1u);
    EXPECT_TRUE(s.printouts()[0].preview);
    EXPECT_EQ(s.printouts()[0].text(), "Card\nA01\nB02\n");
    // Just two rows lie below the title, so picking the ninth fails the script.
    EXPECT_THROW(s.run("pick ldg 9"), ScriptFailure);
}

TEST(Controls, OptionButtonsFormGroupsByContainer) {
    Session s;
    auto f = std::make_shared<Host>();
    // Inside the frame optC no longer belongs to the group that optA and optB form on the window,
    // so clicking those leaves its value alone.
    f->optC.setContainer(&f->fra);
    f->optC.setValue(true);
    f->show();
    s.run("click optA\nclick optB");
    EXPECT_FALSE(f->optA.value());
    EXPECT_TRUE(f->optB.value());
    EXPECT_TRUE(f->optC.value());  // another group
}

TEST(Controls, InputToolMembersByNumberAndKinds) {
    Session s;
    auto f = std::make_shared<Host>();
    f->show();
    InputTool& it = f->it;
    Variant text("A01");
    // A member set by number takes its new value as a span of one argument. The span points at the
    // local Variant, which therefore has to live through the call.
    it.callByNumber(23, automation::CallType::Let, std::span<Variant>(&text, 1));
    EXPECT_EQ(it.text(), "A01");
    Variant kind(InputTool::AmountKind);
    it.callByNumber(8, automation::CallType::Let, std::span<Variant>(&kind, 1));
    // The earlier "A01" is cleared so that the text checked below comes from the typing alone.
    it.setText("");
    s.run("focus it\ntype 12a.5");
    EXPECT_EQ(it.text(), "12.5");  // an amount box drops letters
    EXPECT_NE(it.callByNumber(50, automation::CallType::Get, {}).toLong(), 0);
    EXPECT_EQ(app().windowFromHandle(it.subHWnd()), &it);
    EXPECT_THROW(s.run("click it button"), ScriptFailure);  // no lookup button
    int lookups = 0;
    // Hooking the event does not bring up the button; the click is accepted once setPopButton has
    // turned it on.
    it.on("ButtonClick", [&](std::span<Variant>) { ++lookups; });
    it.setPopButton(true);
    s.run("click it button");
    EXPECT_EQ(lookups, 1);
}

namespace {
// Three kinds of number field, each named in messages by a different source: amount by its caption
// without the asterisk, discount by its field name, and the grid column by the header text in row
// 0.
class NumberForm : public Form {
public:
    NumberForm() : Form("NumberForm") {
        amount.setCaption("初始金额*");
        amount.setInputKind(InputTool::AmountKind);
        amount.setRange(0, 100);
        amount.setText("5");
        discount.setFieldName("折扣");
        discount.setMax(100);
        discount.setValue(100);
        // Without this, clicking cancel would be held up by the bad amount just as clicking ok is.
        cancel.setCausesValidation(false);
        ok.onClick([this] { ++saves; });
        grid.setMaxCols(1);
        grid.setMaxRows(2);
        grid.setText(1, 0, Variant("充值金额"));
        grid.setCol(1);
        // Row -1 addresses the whole column, so the cell type and minimum set next hold for both
        // rows. Column and row must be chosen before the formats, which go to the address current
        // at that time.
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", SpreadGrid::CellNumber);
        grid.setAddressedFormat("TypeNumberMin", 0);
    }
    InputTool& amount = add<InputTool>("amount");
    Float3D& discount = add<Float3D>("discount");
    SpreadGrid& grid = add<SpreadGrid>("grid");
    CommandButton& ok = add<CommandButton>("ok");
    CommandButton& cancel = add<CommandButton>("cancel");
    int saves = 0;
};
}  // namespace

TEST(Controls, NumberBoxesRefuseWhatIsNoNumberNamingTheFieldAndKeepTheirValue) {
    // A bad amount is not questioned when it is set but when the click on ok would move the focus
    // away, whereas "set discount" is refused at once. The wording follows the limits a field has:
    // amount has both ends, discount only an upper one, the grid column only a lower one. "1O0"
    // holds a letter O between its digits.
    Session s(R"(
        set amount abc
        click ok
        expect dialog “abc”不是数字，【初始金额】需要输入数字。
        answer OK
        expect focus amount
        set amount -50
        click ok
        expect dialog 【初始金额】的值必须在0至100之间。
        answer OK
        set amount abc
        click cancel
        set discount 1O0
        expect dialog “1O0”不是数字，【折扣】需要输入数字。
        answer OK
        focus discount
        type 250
        click ok
        expect dialog 【折扣】的值不能大于100。
        answer OK
        cell grid 1 1
        type 1-2
        key {ENTER}
        expect dialog “1-2”不是数字，【充值金额】需要输入数字。
        answer OK
        cell grid 1 2
        type -5
        key {ENTER}
        expect dialog 【充值金额】的值不能小于0。
        answer OK
    )");
    auto f = std::make_shared<NumberForm>();
    f->show();
    // The script addresses the form's controls by name, so it is run only after the form is shown.
    s.run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(f->saves, 0) << "a refused box keeps the focus, so the click never happens";
    EXPECT_EQ(f->amount.text(), "5") << "the cancel button takes the input back without a word";
    EXPECT_EQ(f->discount.value(), 100);
    EXPECT_EQ(f->grid.getText(1, 1), "");
    EXPECT_EQ(f->grid.getText(1, 2), "");

    // The language changes the sentence around the field name, while the name itself stays as the
    // form set it.
    Session english("set discount abc\nanswer OK");
    app().setLanguage("en");
    auto g = std::make_shared<NumberForm>();
    g->show();
    english.run();
    ASSERT_EQ(english.dialogs().size(), 1u);
    EXPECT_EQ(english.dialogs()[0].request.text, "\"abc\" is no number: \"折扣\" takes a number.");
}

TEST(Controls, LedgerGridMergesCellsInBothObjectModelsAndPrintsThem) {
    Session s;
    auto f = std::make_shared<Host>();
    LedgerGrid& g = f->ldg;
    g.setRows(3);
    g.setCols(4);
    std::vector<std::string> rows = {"Name|Qty|Price|Sum|", "|||", "pen|2|3|6|"};
    g.onGetRowText([&](int r, std::string& text, int32_t&) { text = rows[static_cast<size_t>(r - 1)]; });
    automation::Object& grid = g;

    // The older grid's members.
    grid.call("Merge", 1, 1, 2, 1);
    // Arguments run row, column, row, column. Columns 4 to 2 of row 1 are put in order when
    // stored, so col1 reads 2.
    grid.call("Merge", 1, 4, 1, 2);  // corners in any order
    grid.let("FixedRows", 2);
    EXPECT_EQ(g.fixedRows(), 2);
    ASSERT_EQ(g.merges().size(), 2u);
    EXPECT_EQ(g.merges()[1].col1, 2);
    // In table() the covered cells of a merge read "<" when joined to the left and "^" when joined
    // upwards. Price and Sum, which the owner still supplies, give way to these marks.
    EXPECT_EQ(g.table()[0], (std::vector<std::string>{"Name", "Qty", "<", "<"}));
    EXPECT_EQ(g.table()[1][0], "^");
    EXPECT_EQ(g.table()[2], (std::vector<std::string>{"pen", "2", "3", "6"}));
    grid.call("PrintOut");
    ASSERT_FALSE(app().printouts().empty());
    EXPECT_NE(app().printouts().back().text().find("Qty  <"), std::string::npos) << app().printouts().back().text();
    grid.call("UnmergeAll");
    EXPECT_TRUE(g.merges().empty());

    // The newer object model: Merge.MergeCell, Merge.UnmergeAll, Face.FixedRows.
    automation::ObjectPtr merge = grid.get("Merge").toObject();
    // Both object models work on the same grid: a merge made through this object shows in the same
    // table(). It covers columns 2 and 3 only, so Sum is back.
    merge->call("MergeCell", 1, 2, 1, 3);
    EXPECT_EQ(g.table()[0], (std::vector<std::string>{"Name", "Qty", "<", "Sum"}));
    grid.get("Face").toObject()->let("FixedRows", 1);
    EXPECT_EQ(g.fixedRows(), 1);
    merge->call("UnmergeAll");
    EXPECT_TRUE(g.merges().empty());
    // Rows count from 1, so a merge that starts at row 0 is refused with an error.
    EXPECT_THROW(merge->call("MergeCell", 0, 1, 1, 1), automation::AutomationError);
}

TEST(Controls, LockedCellsOfAProtectedGridTakeItsLockColours) {
    auto grid = std::make_shared<SpreadGrid>();
    constexpr int32_t kLockBack = 0xF0F5F3, kLockFore = 0x808080, kOwnBack = 0x00FFFF;
    grid->setMaxCols(3);
    grid->setMaxRows(2);
    grid->setCol(1);
    // With row -1 the lock set next covers all of column 1.
    grid->setRow(-1);
    grid->setAddressedFormat("Lock", true);  // column 1 locked
    grid->setCol(2);
    grid->setRow(1);
    grid->setAddressedFormat("BackColor", kOwnBack);
    grid->setAddressedFormat("Lock", true);  // cell (2, 1) locked with a colour of its own
    grid->let("LockBackColor", kLockBack);   // as a form sets it, late-bound
    grid->let("LockForeColor", kLockFore);
    struct Case {
        int col, row;
        int32_t back, fore;
    };
    // The grid acts as protected without being told to. Lock colours win over the yellow that cell
    // (2, 1) has of its own, unlocked cells stay black on white, and the header above column 1 is
    // left out although the whole column was locked.
    for (const Case& c : std::vector<Case>{{1, 1, kLockBack, kLockFore},
                                           {1, 2, kLockBack, kLockFore},
                                           {2, 1, kLockBack, kLockFore},
                                           {2, 2, 0xFFFFFF, 0},
                                           {3, 1, 0xFFFFFF, 0},
                                           {1, 0, 0xFFFFFF, 0}}) {  // a header is no locked data cell
        EXPECT_EQ(grid->cellBackColor(c.col, c.row), c.back) << c.col << "," << c.row;
        EXPECT_EQ(grid->cellForeColor(c.col, c.row), c.fore) << c.col << "," << c.row;
    }
    grid->let("Protect", false);  // an unprotected sheet shows every cell in its own colours
    EXPECT_EQ(grid->cellBackColor(1, 1), 0xFFFFFF);
    // The cell's own colour was only covered by the lock colour and not overwritten, so it shows
    // again.
    EXPECT_EQ(grid->cellBackColor(2, 1), kOwnBack);
}
