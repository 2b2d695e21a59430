// Printing outside text on the terminal: control characters show as escapes
// and cannot drive the terminal; readable text, Chinese included, is kept.
#include <gtest/gtest.h>

#include "ui/VisibleText.h"

using ui::LineBreaks;
using ui::visibleText;

TEST(VisibleText, ControlCharactersShowAsEscapesAndPrintableTextStays) {
    struct Case {
        std::string text, oneLine, lines;
    } cases[] = {
        {"可口可乐 500ml", "可口可乐 500ml", "可口可乐 500ml"},
        {"C:\\shops\\a", "C:\\shops\\a", "C:\\shops\\a"},
        // Retitle and clear: OSC title, then "ESC [2J".
        {"\x1b]0;owned\x07\x1b[2J名", "\\x1b]0;owned\\x07\\x1b[2J名", "\\x1b]0;owned\\x07\\x1b[2J名"},
        {"a\nb", "a\\nb", "a\nb"},
        {"a\r\nb", "a\\r\\nb", "a\nb"},
        {"over\rwrite", "over\\rwrite", "over\\rwrite"},
        // Over several lines a tab lays the text out to the next stop of eight columns.
        {"a\tb", "a\\tb", "a       b"},
        {"连接断了\n\t请重试", "连接断了\\n\\t请重试", "连接断了\n        请重试"},
        {"名\tb", "名\\tb", "名      b"},
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x"},
        {"del\x7f", "del\\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\u009b2J", "c1 \\u009b2J"},                      // U+009B, the one-character CSI
        {"raw \x9b\xff", "raw \\x9b\\xff", "raw \\x9b\\xff"},  // bytes that are not UTF-8
        {"cut \xe4\xb8", "cut \\xe4\\xb8", "cut \\xe4\\xb8"},  // a Chinese character cut short
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp", "\xc2\xa0nbsp"},      // U+00A0 is printable
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleText(c.text), c.oneLine) << c.oneLine;
        EXPECT_EQ(visibleText(c.text, LineBreaks::Keep), c.lines) << c.lines;
    }
}
