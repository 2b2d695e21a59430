#include <gtest/gtest.h>

#include <string>

#include "vb/Gbk.h"
#include "vb/Utf8.h"

using namespace vb::gbk;

TEST(Gbk, ByteLengthsAndCutsOfMixedText) {
    struct Case {
        const char* text;
        int32_t bytes;
    };
    const Case lengths[] = {
        {"", 0}, {"abc", 3}, {"会员", 4}, {"会员卡A1", 8}, {"Ａ", 2}, {"€", 1}, {"😀", 1}, {"é", 2},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(byteLength(c.text), c.bytes);
    }

    const std::string s = "A会员B卡";  // bytes: A=1 会=2,3 员=4,5 B=6 卡=7,8
    struct Cut {
        int32_t n;
        const char* left;
    };
    const Cut lefts[] = {{0, ""},      {1, "A"},      {2, "A"},      {3, "A会"},      {4, "A会"},
                         {5, "A会员"}, {6, "A会员B"}, {7, "A会员B"}, {8, "A会员B卡"}, {50, "A会员B卡"}};
    for (const auto& c : lefts) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(byteLeft(s, c.n), c.left);
    }

    EXPECT_EQ(byteMid(s, 2, 2), "会");
    EXPECT_EQ(byteMid(s, 2, 3), "会");   // 员 would be cut
    EXPECT_EQ(byteMid(s, 3, 4), "员B");  // 会 is cut by the start
    EXPECT_EQ(byteMid(s, 6), "B卡");
    EXPECT_EQ(byteMid(s, 6, 1), "B");
    EXPECT_EQ(byteMid(s, 9), "");
    EXPECT_EQ(byteMid(s, 1, 0), "");
}

TEST(Gbk, ConversionRoundTrip) {
    const std::string text = "会员卡 No.12 ￥";
    std::string g = toGbk(text);
    EXPECT_EQ(static_cast<int32_t>(g.size()), byteLength(text));
    EXPECT_EQ(g.substr(0, 2), "\xBB\xE1");  // 会 is 0xBBE1
    EXPECT_EQ(fromGbk(g), text);
    EXPECT_EQ(toGbk("a😀b"), "a?b");
    EXPECT_EQ(fromGbk("a\xFF"), "a\xEF\xBF\xBD");  // an invalid byte becomes U+FFFD
}

// The measure of the columns and of the boxes that feed them: GBK bytes
// counting every character outside ASCII as 2 (what a column refuses, a box
// refuses too), or UTF-16 units; and the characters a varchar column cannot hold.
TEST(Gbk, ColumnLengthsAndCharactersOutsideGbk) {
    struct Case {
        const char* text;
        size_t bytes, units;
        char32_t outside;  // 0: none
    };
    const Case cases[] = {
        {"", 0, 0, 0},     {"abc", 3, 3, 0},  {"会员", 4, 2, 0},     {"€", 2, 1, 0},           {"é", 2, 1, 0},
        {"ä", 2, 1, U'ä'}, {"😀", 2, 2, U'😀'}, {"会😀a😃", 7, 6, U'😀'}, {"卡\xFF", 4, 3, 0xFFFD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(columnLength(c.text, false), c.bytes);
        EXPECT_EQ(columnLength(c.text, true), c.units);
        EXPECT_EQ(firstOutsideGbk(c.text).value_or(0), c.outside);
        // The one pass a column's check makes finds the same.
        const ColumnText bytes = scanForColumn(c.text, false, false), units = scanForColumn(c.text, true, false);
        EXPECT_EQ(bytes.refused, c.outside);
        if (!c.outside) {
            EXPECT_EQ(bytes.length, c.bytes);
        }
        EXPECT_EQ(units.refused, 0u);
        EXPECT_EQ(units.length, c.units);
    }
    // Blanks that end a text are not counted; a control character stops the
    // scan, but for the tab and the line breaks of a text of several lines.
    EXPECT_EQ(scanForColumn("会员  ", false, false).length, 4u);
    // Long runs of plain ASCII are read a word at a time: the same counts.
    EXPECT_EQ(scanForColumn("abcdefgh12345678  ", false, false).length, 16u);
    EXPECT_EQ(scanForColumn("abcdefg           ", false, false).length, 7u);
    EXPECT_EQ(scanForColumn("abcdefghijklmnop会员x", false, false).length, 21u);
    EXPECT_EQ(scanForColumn("abcdefghijklmno\x7f", false, true).refused, 0x7Fu);
    EXPECT_EQ(scanForColumn("abcdefghij\x1fklmnop", false, true).refused, 0x1Fu);
    EXPECT_EQ(scanForColumn("a\tb", false, true).length, 3u);
    const struct {
        const char* text;
        char32_t control;
    } controls[] = {{"a\tb", U'\t'},
                    {"a\rb", U'\r'},
                    {"a\x01", 1},
                    {"a\x7f", 0x7F},
                    {"a\u009fb", 0x9F},
                    // Behind a broken sequence, at the word's edge and at the end.
                    {"\xe4\x01\x02", 1},
                    {"abcdef\xe4\tz", U'\t'},
                    {"abcdefg\xf0\xc2\x85", 0x85}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        const ColumnText scan = scanForColumn(c.text, true, false);
        EXPECT_TRUE(scan.control);
        EXPECT_EQ(scan.refused, c.control);
    }
    EXPECT_EQ(columnLeft("会员卡", 5, false), "会员");
    EXPECT_EQ(columnLeft("a😀b", 2, true), "a");
    EXPECT_EQ(columnLeft("a😀b", 3, true), "a😀");
}

// The scan takes an ideograph of the basic CJK block without the table:
// the table holds every one of them, and what lies either side of the block,
// or is cut short, is still read through it.
TEST(Gbk, TheScanAgreesWithTheTableAroundTheIdeographs) {
    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c)
        ASSERT_TRUE(codeOf(c).has_value()) << std::hex << static_cast<unsigned>(c);
    for (char32_t c :
         {char32_t{0x4DFF}, char32_t{0x4E00}, char32_t{0x9FA5}, char32_t{0x9FA6}, char32_t{0x9FFF}, char32_t{0xE000}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const std::string text = vb::utf8::encode(c) + "x ";
        const ColumnText bytes = scanForColumn(text, false, false), units = scanForColumn(text, true, false);
        EXPECT_EQ(bytes.refused, codeOf(c) ? char32_t{0} : c);
        if (codeOf(c)) {
            EXPECT_EQ(bytes.length, 3u);
        }
        EXPECT_EQ(units.refused, 0u);
        EXPECT_EQ(units.length, 2u);
    }
    // A sequence cut short or broken is no ideograph.
    EXPECT_EQ(scanForColumn("a\xE4\xB8", false, false).refused, 0xFFFDu);
    EXPECT_EQ(scanForColumn("\xE4\xB8"
                            "a",
                            false, false)
                  .refused,
              0xFFFDu);
}
