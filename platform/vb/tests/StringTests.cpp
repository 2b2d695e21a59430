/*
 * Checks the VB string functions on UTF-8 text, where positions start at 1 and count characters,
 * not bytes. A search that finds nothing gives 0, while an argument outside the permitted range
 * raises InvalidCall, which errorOf catches from a lambda and returns as a number. The tests share
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "automation/SafeArray.h"
#include "vb/Strings.h"

using namespace vb;
namespace err = automation::err;

// The positions used below are 会 1, 员 2, 卡 3, A 4, B 5, C 6 and 号 7; in UTF-8 the same text takes
// 15 bytes, so counting bytes would fail nearly every line.
TEST(Strings, CountCharactersOfMixedText) {
    const std::string s = "会员卡ABC号";
    EXPECT_EQ(Len(s), 7);
    EXPECT_EQ(Left(s, 2), "会员");
    EXPECT_EQ(Right(s, 4), "ABC号");
    EXPECT_EQ(Mid(s, 3, 2), "卡A");
    EXPECT_EQ(Mid(s, 4), "ABC号");
    // A start past the end is no error and gives an empty text; a start of 0 raises InvalidCall,
    // as checked below.
    EXPECT_EQ(Mid(s, 10), "");
    EXPECT_EQ(Left(s, 100), s);
    EXPECT_EQ(InStr(s, "B"), 5);
    EXPECT_EQ(InStr(s, "卡"), 3);
    EXPECT_EQ(InStr(4, s, "卡"), 0);
    EXPECT_EQ(InStr(s, "b", CompareMethod::Text), 5);
    EXPECT_EQ(InStr(s, "b"), 0);
    EXPECT_EQ(InStr(2, s, ""), 2);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStrRev("a.b.c", "."), 4);
    // Searching back from position 3 leaves out the point at 4, so the one at 2 is found. The
    // result still counts from the front of the text.
    EXPECT_EQ(InStrRev("a.b.c", ".", 3), 2);
    EXPECT_EQ(InStrRev("卡号卡号", "卡号"), 3);
    EXPECT_EQ(InStrRev("abc", "C", -1, CompareMethod::Text), 3);

    EXPECT_EQ(errorOf([] { Left("a", -1); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { Mid("a", 0); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { InStr(0, "a", "a"); }), err::InvalidCall);
}

TEST(Strings, TrimCaseAndCompare) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim(" a  "), " a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks, as VB trims
    EXPECT_EQ(UCase("abc会员ｘｙ"), "ABC会员ＸＹ");
    EXPECT_EQ(LCase("ÄBC"), "äbc");
    // The binary comparison goes by character code, and the small a (97) comes after the capital A
    // (65).
    EXPECT_EQ(StrComp("abc", "ABC"), 1);
    EXPECT_EQ(StrComp("abc", "ABC", CompareMethod::Text), 0);
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("ab", "a", CompareMethod::Text), 1);
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
    // The last two arguments are start and count: with a count of 1 only the first dash goes.
    EXPECT_EQ(Replace("a-b-c", "-", "", 1, 1), "ab-c");
    EXPECT_EQ(Replace("a-b-c", "-", "+", 3), "b+c");  // VB drops what stands before start
    EXPECT_EQ(Replace("RptRPT12", "rpt", "", 1, -1, CompareMethod::Text), "12");
    EXPECT_EQ(Replace("RptRPT12", "Rpt", ""), "RPT12");
    EXPECT_EQ(Replace("卡号卡号", "号", "片"), "卡片卡片");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");

    EXPECT_EQ(Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    // The limit is the greatest number of pieces, and the last piece keeps the rest with its
    // separators.
    EXPECT_EQ(Split("a,b,c", ",", 2), (std::vector<std::string>{"a", "b,c"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, CompareMethod::Text), (std::vector<std::string>{"a", "b", "c"}));
    // An empty text splits into no pieces at all, not into one empty piece; the array form shows
    // the same by an upper bound of -1.
    EXPECT_TRUE(Split("", ",").empty());
    EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Join({"a", "b", "c"}, "|"), "a|b|c");

    auto array = SplitArray("x y", " ");
    EXPECT_EQ(array.arr()->lbound(), 0);
    EXPECT_EQ(array.arr()->ubound(), 1);
    EXPECT_EQ(JoinArray(array, "+"), "x+y");
    EXPECT_EQ(SplitArray("", ",").arr()->ubound(), -1);
}

TEST(Strings, SpaceStringChrAsc) {
    EXPECT_EQ(Space(3), "   ");
    // Only the first character of the text is repeated.
    EXPECT_EQ(String(3, "卡片"), "卡卡卡");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Asc("A"), 65);
    // GBK double-byte codes come back as VB's negative Integer.
    EXPECT_EQ(Asc("中"), 0xD6D0 - 65536);
    // Both forms of the code are accepted: 0xD6D0 is 54992, and less 65536 it is -10544, which is
    // what Asc returns.
    EXPECT_EQ(Chr(0xD6D0 - 65536), "中");
    EXPECT_EQ(Chr(0xD6D0), "中");
    EXPECT_EQ(Asc("€"), 0x80);
    EXPECT_EQ(Asc("😀"), 63);  // not in GBK: "?"
    EXPECT_EQ(ChrW(0x4E2D), "中");
    EXPECT_EQ(AscW("中"), 0x4E2D);
    EXPECT_EQ(errorOf([] { Asc(""); }), err::InvalidCall);
    // 70000 is above 65535, the largest code two bytes can hold.
    EXPECT_EQ(errorOf([] { Chr(70000); }), err::InvalidCall);
}

TEST(Strings, FillPlaceholdersTakesTheValuesInOrder) {
    EXPECT_EQ(fillPlaceholders("卡号【{}】余额 {} 元", {"C'1", "12.50"}), "卡号【C'1】余额 12.50 元");
    // The first mark takes the value, which looks like a mark itself, and the second stays because
    // no value is left. Scanning the inserted text again would break this.
    EXPECT_EQ(fillPlaceholders("{} and {}", {"{}"}), "{} and {}") << "a value is not filled in itself";
    EXPECT_EQ(fillPlaceholders("{} and {}", {"a", "b", "c"}), "a and b");
    EXPECT_EQ(fillPlaceholders("no mark", {"a"}), "no mark");
}
