/*
 * Pins the text, path, password-block and command-line helpers of J8Funs to exact results. Most
 * tests run a table of inputs through one function and print the input on a mismatch, so a new
 * case needs only a new row. The password tests compare single bytes, because the result is a
 * stored format that existing data relies on. The command tests first check the splitter alone,
 * then run a real program in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../src/CommandLine.h"
#include "ZarFunction/J8Funs.h"
#include "automation/ErrorNumberOf.h"
#include "automation/SafeArray.h"

using automation::Variant;
using ZarFunction::J8Funs;

TEST(J8FunsText, AddStrNumRaisesTheNumberAtTheEnd) {
    // Only the number at the end changes, and it is read as a value: "A009" becomes "A10" without
    // its zeros, "X1.5" gains a whole one, and the minus in "B-7" counts as a sign, giving -6.
    // Text without a number gets "1" appended.
    struct Case {
        std::string in, out;
    } cases[] = {{"ABC", "ABC1"},  {"A009", "A10"}, {"123", "124"},       {"", "1"},
                 {"X1.5", "X2.5"}, {"B-7", "B-6"},  {"单据99", "单据100"}};
    J8Funs funs;
    for (auto& c : cases) EXPECT_EQ(funs.addStrNum(c.in), c.out) << c.in;
}

TEST(J8FunsText, GetStringTakesTheFieldAtItsPlace) {
    // Places count from 1, and leaving out the place or the separator means the first field and
    // "|". A place outside the fields gives empty text, not an error. A separator may be longer
    // than one character: ",," splits "a,,b,c" into "a" and "b,c", leaving the single comma alone.
    struct Case {
        std::string text;
        std::optional<int16_t> place;
        std::optional<std::string> sep;
        std::string out;
    } cases[] = {{"a|b|c", {}, {}, "a"}, {"a|b|c", 3, {}, "c"},
                 {"a|b|c", 4, {}, ""},   {"a|b|c", 0, {}, ""},
                 {"a||c", 2, {}, ""},    {"a,,b,c", 2, std::string(",,"), "b,c"},
                 {"", 1, {}, ""},        {"x;y", 2, std::string(";"), "y"}};
    J8Funs funs;
    for (auto& c : cases) EXPECT_EQ(funs.getString(c.text, c.place, c.sep), c.out) << c.text;
}

TEST(J8FunsText, ComStringCarriesTheHiddenValueAfterOneHundredCharacters) {
    J8Funs funs;
    EXPECT_EQ(funs.getComString(std::string(100, 'x')), "");
    EXPECT_EQ(funs.getComString("short"), "");
    // The three visible texts are empty, multi-byte and longer than 100 characters; the hidden
    // value must come back whole from each.
    for (std::string first : {std::string(), std::string("会员卡"), std::string(150, 'z')}) {
        std::string made = funs.makeComString(first, "ID42");
        EXPECT_EQ(funs.getComString(made), "ID42") << first;
    }
}

TEST(J8FunsText, IsNullCNullsPathsAndDoubleByteText) {
    J8Funs funs;
    // Blank text and Null count as null here, but the number 0 and an Empty Variant do not.
    EXPECT_TRUE(J8Funs::isNull(Variant("   ")));
    EXPECT_TRUE(J8Funs::isNull(Variant("")));
    EXPECT_TRUE(J8Funs::isNull(Variant::null()));
    EXPECT_FALSE(J8Funs::isNull(Variant(0)));
    EXPECT_FALSE(J8Funs::isNull(Variant()));
    EXPECT_EQ(funs.cNulls(Variant("  "), Variant(5)).toLong(), 5);
    EXPECT_EQ(funs.cNulls(Variant("a"), Variant(5)).toString(), "a");
    EXPECT_EQ(funs.cNulls(Variant::null()).toString(), "");

    // A backslash is added only where the path does not already end in one, so an empty path
    // becomes a lone backslash.
    EXPECT_EQ(funs.getFullPathName(""), "\\");
    EXPECT_EQ(funs.getFullPathName("C:\\Windows"), "C:\\Windows\\");
    EXPECT_EQ(funs.getFullPathName("C:\\"), "C:\\");
    EXPECT_EQ(funs.winPath(), "C:\\Windows\\");
    EXPECT_EQ(funs.winSysPath(), "C:\\Windows\\System32\\");
    EXPECT_EQ(funs.appSystemPath(), "C:\\Windows\\System32\\System\\");

    EXPECT_TRUE(funs.isIncludeChinese("A会员"));
    EXPECT_FALSE(funs.isIncludeChinese("ABC"));
    // Windows limits a computer's NetBIOS name to 15 characters.
    EXPECT_LE(funs.getLocalComputerName().size(), 15u);
}

namespace {
// Copies the 1-based array of 64 elements into a 0-based vector, so index k in the tests below is
// element k + 1 of the array.
std::vector<int> bytesOf(const Variant& v) {
    std::vector<int> out;
    auto& a = *v.arr();
    EXPECT_EQ(a.lbound(), 1);
    EXPECT_EQ(a.ubound(), 64);
    for (int i = 1; i <= 64; ++i) out.push_back(a.at(i).toLong());
    return out;
}
}  // namespace

TEST(J8FunsText, GeneratePwdKeepsTheStoredFormat) {
    J8Funs funs;
    // With no name, no password and number 0 nothing is mixed in, which shows the bare pattern: 0
    // and 255 in turn.
    auto zero = bytesOf(funs.generatePwd("", "", int16_t{0}));
    for (int k = 0; k < 64; ++k) EXPECT_EQ(zero[k], k % 2 == 0 ? 0 : 255) << k + 1;

    // User number 6: bits 0,1,1 -> first value 2, second 1; both XOR in as 3.
    auto a = bytesOf(funs.generatePwd("A", "p", int16_t{6}));
    // 0x41 is "A" and 0x70 is "p". The name's first byte stands plain in the first element and
    // inverted in the last, 0x41 ^ 0xFF being 0xBE; the one-letter password reaches only the
    // first.
    EXPECT_EQ(a[0], 0x41 ^ 0x70 ^ 3);
    EXPECT_EQ(a[1], 0xFF ^ 3);
    EXPECT_EQ(a[62], 0x00 ^ 3);
    EXPECT_EQ(a[63], 0xBE ^ 3);
    // A negative number halves toward zero: -1 gives one bit only.
    auto negative = bytesOf(funs.generatePwd("", "", int16_t{-1}));
    EXPECT_EQ(negative[0], 1);
    EXPECT_EQ(negative[1], 254);
    // Names count in ANSI bytes: 16 Chinese characters are 32 bytes.
    EXPECT_TRUE(funs.generatePwd("会员会员会员会员会员会员会员会员", "").isArray());
    // The limits are 32 bytes for the name and 64 for the password, both inclusive. One byte more
    // gives empty text instead of an array, so callers must test the result before indexing it.
    EXPECT_EQ(funs.generatePwd(std::string(33, 'u'), "").toString(), "");
    EXPECT_EQ(funs.generatePwd("u", std::string(65, 'p')).toString(), "");
    EXPECT_TRUE(funs.generatePwd("u", std::string(64, 'p')).isArray());
    // Left out, the documented default number is the one used.
    EXPECT_EQ(bytesOf(funs.generatePwd("u", "p")), bytesOf(funs.generatePwd("u", "p", J8Funs::DefaultPasswordUser)));
}

TEST(J8FunsCommand, WindowsCommandLinesSplitByTheirRules) {
    using Words = std::vector<std::string>;
    // Blanks between words vanish, but a quoted empty pair still yields an empty word, and a line
    // of blanks yields no words at all.
    struct Case {
        std::string line;
        Words words;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" \"one two\" three", {"C:\\Program Files\\x.exe", "one two", "three"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},     // 2n+1 backslashes: n and a quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},  // 2n backslashes: n, the quote counts
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},   // backslashes before no quote stay
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"  p   \"\"  ", {"p", ""}},
        {"C:\\dir\\tool.exe /x", {"C:\\dir\\tool.exe", "/x"}},
        {"   ", {}},
    };
    for (auto& c : cases) EXPECT_EQ(ZarFunction::splitWindowsCommandLine(c.line), c.words) << c.line;
}

TEST(J8FunsCommand, ExecCmdRunsWithoutAShellAndWaits) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("zarfunction-exec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    J8Funs funs;
    // A shell would split this name at the semicolon; it has to arrive at touch as one argument.
    auto target = dir / "a file; rm -rf x";
    funs.execCmd("touch \"" + target.string() + "\"");
    EXPECT_TRUE(std::filesystem::exists(target)) << "one argument, no shell, and the program had ended";
    // A program that cannot be found and a blank line raise the same error number, 53.
    EXPECT_EQ(automation::errorNumberOf([&] { funs.execCmd("no-such-program-zarfunction x"); }), 53);
    EXPECT_EQ(automation::errorNumberOf([&] { funs.execCmd("  "); }), 53);
    std::filesystem::remove_all(dir);
}
