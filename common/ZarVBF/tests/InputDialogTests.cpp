// The two input dialogs: what they ask, what they accept, what they refuse
// and cancelling them.
#include "Beep.h"
#include "Fixture.h"
#include "ZarVBF/XWF.h"
#include "frmInput.h"
#include "frmInputNumber.h"
#include "vb/Numbers.h"

namespace zarvbf_test {

using ZarVBF::XWF;

using InputDialogs = ZarVBFTest;

TEST_F(InputDialogs, InputStringAsksWithTheCallersTitleLabelAndValue) {
    // Answers are queued before the call, because inputString returns only when the dialog has
    // been closed.
    dialogs->thenText("VIP-001");
    Variant v("1001");
    EXPECT_TRUE(XWF::global().inputString("会员卡", "卡号:", v));
    ASSERT_EQ(dialogs->seen.size(), 1u);
    EXPECT_EQ(dialogs->seen[0].kind, ui::DialogKind::InputBox);
    EXPECT_EQ(dialogs->seen[0].title, "会员卡");
    EXPECT_EQ(dialogs->seen[0].text, "卡号:");
    EXPECT_EQ(dialogs->seen[0].defaultText, "1001");
    EXPECT_EQ(v.toString(), "VIP-001");
    EXPECT_TRUE(ui::app().forms().empty()) << "the dialog is unloaded at the end";
}

// The number 42 comes back as the string "42": confirming writes the text of the box, even if
// nobody changed it. OK works at once here because the start text is not blank.
TEST_F(InputDialogs, InputStringOkWithoutChangeGivesTheValueAsText) {
    dialogs->thenButton(ui::vbOK);
    Variant v(42);
    EXPECT_TRUE(XWF::global().inputString("数量", "数量", v));
    EXPECT_TRUE(v.isString());
    EXPECT_EQ(v.toString(), "42");
}

// The type is checked as well as the value, since writing back the text "42" would turn the Long
// into a String.
TEST_F(InputDialogs, InputStringCancelLeavesTheValueAlone) {
    dialogs->thenCancel();
    Variant v(42);
    EXPECT_FALSE(XWF::global().inputString("数量", "数量", v));
    EXPECT_EQ(v.type(), automation::VarType::Long);
    EXPECT_EQ(v.toLong(), 42);
}

TEST_F(InputDialogs, InputStringRefusesABlankText) {
    // OK stays disabled for a blank text: the dialog stays up and asks again.
    dialogs->thenText("   ").thenText("").thenCancel();
    Variant v("");
    EXPECT_FALSE(XWF::global().inputString("名称", "名称", v));
    // Each refused answer makes the dialog ask again, so two blank texts and the cancel are three
    // requests. The second one starts with the blanks typed before, which shows that the box kept
    // them.
    ASSERT_EQ(dialogs->seen.size(), 3u);
    EXPECT_EQ(dialogs->seen[1].defaultText, "   ");
    EXPECT_EQ(v.toString(), "");

    // The first answer presses OK on the empty box and has no effect; only the text that follows
    // closes the dialog.
    dialogs->thenButton(ui::vbOK).thenText("x");
    EXPECT_TRUE(XWF::global().inputString("名称", "名称", v)) << "an empty start needs typing";
    EXPECT_EQ(v.toString(), "x");
}

// The five characters take ten bytes. The first two fill the limit of four and the other three are
// refused one by one, hence three OK answers for the messages. Of "abcdef" the last two letters
// are refused, hence two.
TEST_F(InputDialogs, InputStringMaxLengthCountsBytes) {
    // Each character that does not fit is refused with a message; none is cut.
    dialogs->thenText("会员卡号码").thenButton(ui::vbOK).thenButton(ui::vbOK).thenButton(ui::vbOK);
    dialogs->thenText("abcdef").thenButton(ui::vbOK).thenButton(ui::vbOK);
    Variant v("");
    EXPECT_TRUE(XWF::global().inputString("卡", "卡号", v, 4));
    EXPECT_EQ(v.toString(), "会员") << "two double-byte characters fill four bytes";
    EXPECT_NE(dialogs->seen[1].text.find("最多只能输入4个字节"), std::string::npos) << dialogs->seen[1].text;
    EXPECT_TRUE(XWF::global().inputString("卡", "卡号", v, 4));
    EXPECT_EQ(v.toString(), "abcd");
    // Nothing may be left in the queue: this proves that there were exactly five messages, one for
    // each refused character.
    EXPECT_EQ(dialogs->unanswered(), 0u);
}

// Null cannot be turned into the start text of the box, so the error comes before the form is
// shown, and no form stays loaded.
TEST_F(InputDialogs, InputStringNeedsAValueWithATextForm) {
    Variant v = Variant::null();
    EXPECT_THROW(XWF::global().inputString("卡", "卡号", v), automation::AutomationError);
    EXPECT_TRUE(dialogs->seen.empty()) << "it fails before the dialog is shown";
    EXPECT_TRUE(ui::app().forms().empty());
}

TEST_F(InputDialogs, InputNumberGivesADouble) {
    struct Case {
        Variant start;
        std::optional<std::string> typed;  // nothing: OK without typing
        bool confirmed;
        double value;
    };
    const Case cases[] = {
        {Variant(12), std::nullopt, true, 12},      // unchanged start value
        {Variant(0), std::string("-5"), true, -5},  // "-" alone first, then 5
        {Variant(0), std::string("-"), true, 0},    // a lone sign reads as 0
        {Variant(1), std::string("2.50"), true, 2.5}, {Variant(3), std::string(""), true, 0},  // emptied box
    };
    for (const auto& c : cases) {
        // No typed text and an empty typed text are different cases: the first presses OK on the
        // start value 12, the second empties the box, which then reads as 0.
        if (c.typed) dialogs->thenText(*c.typed);
        else dialogs->thenButton(ui::vbOK);
        Variant v = c.start;
        EXPECT_EQ(XWF::global().inputNumber("折扣", "折扣率", v), c.confirmed);
        // The caller's Variant becomes a Double even when a Long start value is confirmed
        // unchanged.
        EXPECT_EQ(v.type(), automation::VarType::Double);
        EXPECT_EQ(v.toDouble(), c.value) << (c.typed ? *c.typed : "OK");
    }
}

// The text is checked keystroke by keystroke and a refused character is left out while typing goes
// on. For "1.2.3" the box grows to "1.2", the second point beeps and is dropped, and the 3 makes
// it "1.23". For "-.5" the point is refused behind the sign, so the 5 gives "-5".
TEST_F(InputDialogs, InputNumberRefusesWhatIsNoNumberWithABeep) {
    struct Case {
        const char* typed;
        const char* kept;
        int beeps;
    };
    const Case cases[] = {
        {"5-", "5", 1},        // a sign at the end
        {"1.2.3", "1.23", 1},  // a second point
        {"12ab3", "123", 2},   // letters
        {"-.5", "-5", 1},      // "-." is no number yet
    };
    for (const auto& c : cases) {
        dialogs->thenText(c.typed);
        Variant v(0);
        // The counter runs on from case to case, so only the difference belongs to this one.
        int before = ZarVBF::beepCount();
        EXPECT_TRUE(XWF::global().inputNumber("数", "数", v));
        EXPECT_EQ(v.toDouble(), vb::Val(c.kept)) << c.typed;
        EXPECT_EQ(ZarVBF::beepCount() - before, c.beeps) << c.typed;
    }
}

TEST_F(InputDialogs, InputNumberStartingAtZeroNeedsAChangeBeforeOk) {
    // The box starts with "0" and OK is enabled by a change only.
    dialogs->thenButton(ui::vbOK).thenCancel();
    Variant v(0);
    EXPECT_FALSE(XWF::global().inputNumber("数", "数", v));
    // Two requests: the OK that had no effect on the unchanged "0", then the cancel.
    EXPECT_EQ(dialogs->seen.size(), 2u);
}

// The start value is a string on purpose: a confirmed dialog would have made it a Double.
TEST_F(InputDialogs, InputNumberCancelLeavesTheValueAlone) {
    dialogs->thenCancel();
    Variant v("7");
    EXPECT_FALSE(XWF::global().inputNumber("数", "数", v));
    EXPECT_EQ(v.toString(), "7");
    EXPECT_TRUE(v.isString());
}

TEST_F(InputDialogs, LateBoundCallsWriteTheValueBack) {
    auto xwf = automation::CreateObject("ZarVBF.XWF");
    // The second answer belongs to the message for the "c", which exceeds the limit of 2; "3.5" is
    // meant for the number dialog.
    dialogs->thenText("abc").thenButton(ui::vbOK).thenText("3.5");
    Variant s(""), n(1);
    EXPECT_TRUE(xwf->call("InputString", "T", "N", automation::byRef(s), 2).toBool());
    EXPECT_EQ(s.toString(), "ab");
    EXPECT_TRUE(xwf->call("InputNumber", "T", "N", automation::byRef(n)).toBool());
    EXPECT_EQ(n.toDouble(), 3.5);
}

TEST_F(InputDialogs, InEnglishTheButtonsComeFromTheFormLoader) {
    useLanguage("en");
    // The captions are checked from inside the answer, because the dialog is loaded only while
    // inputString is running and is gone once it returns.
    dialogs->then([](const ui::DialogRequest&) {
        auto& dlg = *ui::defaultInstance<ZarVBF::frmInput>();
        EXPECT_EQ(dlg.btnOK.caption(), "&OK");
        EXPECT_EQ(dlg.btnCancel.caption(), "&Cancel");
        return ui::DialogAnswer{ui::vbCancel, {}, {}};
    });
    Variant v("x");
    XWF::global().inputString("Card", "Number", v);
}

// While the box has the focus, a beginning such as "-" or "." is accepted, as a number can still
// follow; without the focus the same text is invalid. Blank text is valid without the focus. "5-"
// fails even during editing, because nothing typed after it could make it a number.
TEST(IsValidNumberText, WhatTheNumberBoxAccepts) {
    ZarVBF::frmInputNumber dlg;
    struct Case {
        const char* text;
        bool editing;
        bool valid;
    };
    const Case cases[] = {
        {"", false, true},     {"   ", false, true}, {"-", true, true},     {".", true, true},    {"-", false, false},
        {".", false, false},   {"12", false, true},  {"-1.5", false, true}, {"1.", false, true},  {"5-", true, false},
        {"1.2.", true, false}, {"1e5", false, true}, {"abc", true, false},  {" 7 ", false, true}, {"--1", true, false},
    };
    for (const auto& c : cases) {
        // The focus events switch the editing state, so each case sets its own and does not depend
        // on the one before.
        if (c.editing) dlg.txt.raise("GotFocus");
        else dlg.txt.raise("LostFocus");
        EXPECT_EQ(dlg.editing(), c.editing);
        EXPECT_EQ(dlg.IsValidNumberText(c.text), c.valid) << '"' << c.text << "\" editing " << c.editing;
    }
    // Late bound, as a public member of the dialog.
    EXPECT_TRUE(dlg.call("IsValidNumberText", "3.25").toBool());
}

}  // namespace zarvbf_test
