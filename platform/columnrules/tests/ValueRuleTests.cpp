// A value checked against what its column holds, and the refusal said as
// the clerk reads it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "columnrules/ColumnNotes.h"
#include "columnrules/ScreenWording.h"
#include "columnrules/ValueRule.h"

namespace {

using columnrules::Refusal;

std::string told(const std::optional<Refusal>& r, const char* field = "姓名", const char* language = "chs") {
    return r ? columnrules::refusalText(*r, field, language) : "(taken)";
}

TEST(ValueRule, ATextKeepsToTheCharactersAndTheLengthOfItsColumn) {
    using namespace std::string_view_literals;
    constexpr bool kOneLine = false, kLines = true;
    const struct {
        std::string_view text;
        int size;
        bool unicode;
        bool lines;  // a text of several lines: tabs and line breaks kept
        const char* said;
    } cases[] = {
        {"结😀", 20, false, kOneLine, "【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。"},
        {"𠀀", 20, false, kOneLine, "【姓名】不能输入“𠀀”：这个字符不在GBK字符集中，保存不了。"},
        {"结😀", 20, true, kOneLine, "(taken)"},
        {"张三丰", 6, false, kOneLine, "(taken)"},
        {"张三丰a", 6, false, kOneLine, "【姓名】最多只能输入6个字节（一个汉字算2个字节），输入的内容过长。"},
        {"张三丰   ", 6, false, kOneLine, "(taken)"},  // the column drops blanks beyond its length
        {"张三丰a", 4, true, kOneLine, "(taken)"},
        {"张三丰ab", 4, true, kOneLine, "【姓名】最多只能输入4个字符，输入的内容过长。"},
        {"anything at all", 0, false, kOneLine, "(taken)"},
        // No control character in a text of one line; a text of several keeps
        // its tabs and line breaks, and no other.
        {"111\t", 20, false, kOneLine, "【姓名】不能输入控制字符（制表符），保存不了。"},
        {"张\r\n三", 20, true, kOneLine, "【姓名】不能输入控制字符（回车符），保存不了。"},
        {"张\n三", 20, false, kOneLine, "【姓名】不能输入控制字符（换行符），保存不了。"},
        {"张\r\n三\t丰", 20, false, kLines, "(taken)"},
        {"a\0b"sv, 20, false, kLines, "【姓名】不能输入控制字符（U+0000），保存不了。"},
        {"a\x1b[0m", 0, true, kLines, "【姓名】不能输入控制字符（U+001B），保存不了。"},
        {"a\x7f", 0, true, kLines, "【姓名】不能输入控制字符（U+007F），保存不了。"},
        {"a\u0085b", 0, true, kLines, "【姓名】不能输入控制字符（U+0085），保存不了。"},  // C1, in nvarchar too
    };
    for (const auto& c : cases)
        EXPECT_EQ(told(columnrules::refusalOfText(c.text, c.size, c.unicode, c.lines)), c.said) << c.text;
}

TEST(ValueRule, ANumberKeepsToItsDecimalsAndBounds) {
    const columnrules::NumberRule money{2, -columnrules::kMostAmount, columnrules::kMostAmount};
    const columnrules::NumberRule whole{-1, 0, 36499, true};
    const struct {
        const char* typed;
        const columnrules::NumberRule& rule;
        const char* said;
    } cases[] = {
        {"1.005", money, "“1.005”的小数超过2位，【会费】最多只能有2位小数。"},
        {"1.50", money, "(taken)"},
        {"9999999999999.99", money, "(taken)"},
        {"10000000000000", money, "【会费】的值必须在-9999999999999.99至9999999999999.99之间。"},
        {"12345678901234.56", money, "【会费】的值必须在-9999999999999.99至9999999999999.99之间。"},
        {"abc", money, "“abc”不是数字，【会费】需要输入数字。"},
        {"1,000", money, "“1,000”不是数字，【会费】需要输入数字。"},
        {"1.5", whole, "“1.5”不是整数，【会费】需要输入整数。"},
        {"36500", whole, "【会费】的值必须在0至36499之间。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(told(columnrules::refusalOfTypedNumber(c.typed, c.rule), "会费"), c.said) << c.typed;
    // A double by the digits it shows: a sum's binary rest is no decimal.
    EXPECT_EQ(told(columnrules::refusalOfNumber(0.1 + 0.2, money)), "(taken)");
    EXPECT_EQ(told(columnrules::refusalOfNumber(1.005, money), "会费"),
              "“1.005”的小数超过2位，【会费】最多只能有2位小数。");
}

TEST(ValueRule, ARefusalIsSaidInTheLanguageOfTheScreenNamingTheColumnsCaption) {
    Refusal date;
    date.kind = Refusal::Kind::NotADate;
    date.typed = "2026-02-29";
    EXPECT_EQ(columnrules::columnRefusalText(date, "T_POS_VIPRECORD", "Birthday"),
              "【出生日期】“2026-02-29”不是有效的日期。");
    // A column without a caption is named by itself.
    EXPECT_EQ(columnrules::columnRefusalText(date, "t_Unknown", "FDate"), "【FDate】“2026-02-29”不是有效的日期。");
    columnrules::setScreenLanguage([] { return std::string("en"); },
                                   [](std::string_view caption) { return caption == "出生日期" ? "Birthday" : ""; });
    EXPECT_EQ(columnrules::columnRefusalText(date, "T_Pos_VipRecord", "birthday"),
              "\"Birthday\": \"2026-02-29\" is no valid date.");
    columnrules::setScreenLanguage({}, {});
    // A secret's value is never quoted.
    ASSERT_NE(columnrules::columnNote("T_Pos_VipRecord", "password"), nullptr);
    EXPECT_TRUE(columnrules::columnNote("T_Pos_VipRecord", "password")->secret);
    Refusal unquoted;
    unquoted.kind = Refusal::Kind::NotANumber;
    EXPECT_EQ(columnrules::refusalText(unquoted, "密码", "chs"), "【密码】需要输入数字。");
    unquoted.kind = Refusal::Kind::Control;
    EXPECT_EQ(columnrules::refusalText(unquoted, "密码", "chs"), "【密码】中有控制字符，保存不了。");
    unquoted.character = U'\t';
    EXPECT_EQ(columnrules::refusalText(unquoted, "Password", "en"),
              "\"Password\" cannot take the control character tab: it cannot be saved.");
}

}  // namespace
