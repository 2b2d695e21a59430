// XWF's text and number helpers, case by case.
#include "Beep.h"
#include "Fixture.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorNumberOf.h"
#include "automation/SafeArray.h"

namespace zarvbf_test {

using ZarVBF::XWF;

using TextHelpers = ZarVBFTest;

// Puts XWF's text and number helpers through tables of inputs and expected results. They are
// called on the one global XWF, and most only compute an answer. rangeError also shows a message,
// so its cases queue a button before the call and then read the text from the fixture's dialog
// record. Widths count characters, so a Chinese character takes one place.
TEST_F(TextHelpers, FixedWidthText) {
    auto& x = XWF::global();
    // Both helpers return exactly n characters. The left form cuts or pads at the end, the right
    // form at the start: "abc" at 2 gives "ab" and "bc".
    struct Case {
        const char* s;
        int n;
        const char* left;
        const char* right;
    };
    for (const Case& c : {Case{"abc", 2, "ab", "bc"}, Case{"abc", 5, "abc  ", "  abc"}, Case{"abc", 0, "", ""},
                          Case{"", 3, "   ", "   "}, Case{"会员卡", 2, "会员", "员卡"}}) {
        EXPECT_EQ(x.fixedString(c.s, c.n), c.left) << c.s << " " << c.n;
        EXPECT_EQ(x.fixedStringR(c.s, c.n), c.right) << c.s << " " << c.n;
    }
    // The part before the point is set right in 4 places, and the point with its decimals left in
    // 2 + 1, so the width is 7 in all. Without a point those 3 places are blank.
    EXPECT_EQ(x.fixedReal("12.5", 4, 2), "  12.5 ");
    EXPECT_EQ(x.fixedReal("7", 4, 2), "   7   ");
    EXPECT_EQ(x.fixedReal("1.2.3", 2, 2), " 1.2.") << "from the first point on, cut to DeciLen + 1";
    // Too long a whole part loses its leading digits, 123456 becoming 456, and extra decimals are
    // cut, not rounded.
    EXPECT_EQ(x.fixedReal("123456.25", 3, 1), "456.2");
    EXPECT_EQ(automation::errorNumberOf([&] { x.fixedString("a", -1); }), 5);
    EXPECT_EQ(automation::errorNumberOf([&] { x.fixedStringR("a", -1); }), 5);
    EXPECT_EQ(automation::errorNumberOf([&] { x.fixedReal("1.5", -1, 2); }), 5);
}

TEST_F(TextHelpers, BlankValuesAndFractions) {
    auto& x = XWF::global();
    EXPECT_TRUE(x.isEmptyStr(Variant::null()));
    EXPECT_TRUE(x.isEmptyStr(Variant()));
    EXPECT_TRUE(x.isEmptyStr(Variant("")));
    EXPECT_TRUE(x.isEmptyStr(Variant("   ")));
    EXPECT_FALSE(x.isEmptyStr(Variant(" a ")));
    // Zero is a value and not a blank, unlike Null, Empty or a text of spaces.
    EXPECT_FALSE(x.isEmptyStr(Variant(0)));
    EXPECT_EQ(automation::errorNumberOf([&] { x.isEmptyStr(Variant(automation::SafeArray::of({1, 2}))); }), 13);

    // 0.1 has no exact binary form, yet it is not reported, as it is short in decimal; 1/3 and 2/7
    // do not end there.
    for (double n : {0.5, 1.25, 3.0, 0.1, -2.75, 1e20}) EXPECT_FALSE(x.isFraction(n)) << n;
    EXPECT_TRUE(x.isFraction(1.0 / 3.0));
    EXPECT_TRUE(x.isFraction(2.0 / 7.0));
}

TEST_F(TextHelpers, CodesAndItemCodes) {
    auto& x = XWF::global();
    struct Case {
        const char* id;
        int maxLength;
        bool doubleChar;
        bool validID;
        bool validItemID;
    };
    // A maxLength of 0 sets no limit, and an empty code passes both checks. Codes take letters,
    // digits and underscore, with Chinese characters only if doubleChar is set. Item codes also
    // take a hyphen, a space or "é", but not a quote.
    const Case cases[] = {
        {"abc_1", 0, false, true, true},  {"ABC123", 0, false, true, true},
        {"a-b", 0, false, false, true},   {"a b", 0, false, false, true},
        {"编号", 0, false, false, true},  {"编号1", 0, true, true, true},
        {"", 0, false, true, true},       {"abcde", 4, false, false, false},
        {"abcd", 4, false, true, true},   {"abcdefghijklmnop", 0, false, true, true},
        {"it's", 0, false, false, false}, {"é", 0, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x.isValidID(c.id, c.maxLength, c.doubleChar), c.validID) << c.id;
        EXPECT_EQ(x.isValidItemID(c.id, c.maxLength, c.doubleChar), c.validItemID) << c.id;
    }
}

TEST_F(TextHelpers, RangeErrorTellsTheValidRange) {
    auto& x = XWF::global();
    // Both bounds belong to the range, and a number given as text is accepted.
    EXPECT_FALSE(x.rangeError(Variant(1), 1, 5));
    EXPECT_FALSE(x.rangeError(Variant("5"), 1, 5));
    EXPECT_FALSE(x.rangeError(Variant(2.5), 1, 5));
    EXPECT_TRUE(dialogs->seen.empty());

    // Null, a text that is no number, and values below and above the range all lead to the same
    // message.
    for (Variant bad : {Variant::null(), Variant("abc"), Variant(0.5), Variant(6)}) {
        dialogs->thenButton(ui::vbOK);
        EXPECT_TRUE(x.rangeError(bad, 1, 5));
        EXPECT_EQ(dialogs->seen.back().text, "数值格式错误或超出了有效范围。数值的有效范围是1至5");
        EXPECT_EQ(ui::messageBoxIcon(dialogs->seen.back().style), "Information");
    }

    useLanguage("en");
    dialogs->thenButton(ui::vbOK);
    EXPECT_TRUE(x.rangeError(Variant(-1), 0, 99.5));
    EXPECT_EQ(dialogs->seen.back().text, "The number is not valid or out of range. The valid range is 0 to 99.5");
}

TEST_F(TextHelpers, RoundCurrencyToTwoDecimalsHalvesAwayFromZero) {
    auto& x = XWF::global();
    struct Case {
        double in;
        double out;
    };
    // The input becomes a Currency with four decimals before it is rounded, so 1.005 is exactly
    // 1.0050 and gives 1.01. Rounding halves to even would give 1.00 here, and 1234567.12 for the
    // last case.
    for (const Case& c : {Case{1.005, 1.01}, Case{2.345, 2.35}, Case{-2.345, -2.35}, Case{1234.5678, 1234.57},
                          Case{0.004, 0}, Case{1234567.125, 1234567.13}}) {
        auto r = x.roundCurrency(automation::Currency::fromDouble(c.in));
        EXPECT_EQ(r, automation::Currency::fromDouble(c.out)) << c.in;
    }
}

}  // namespace zarvbf_test
