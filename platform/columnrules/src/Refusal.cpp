/*
 * Turns a refusal into one sentence for the clerk. refusalText brackets the field's name, shortens
 * the input to be quoted and picks a wording by the refusal's kind and by whether there is input
 * to quote; filled then takes the text in the requested language and puts the arguments in place
 * of the numbered marks. The functions keep no state between calls. An argument's position decides
 * which mark it fills, so a wording and the argument list that refusalText passes for it must
 * change together.
 */
#include "columnrules/Refusal.h"

#include <cstdio>
#include <initializer_list>

#include "automation/Convert.h"
#include "vb/Utf8.h"

namespace columnrules {

namespace {

// One text in the three languages of the screen; "{1}", "{2}" mark the arguments.
struct Wording {
    // The wordings below are initialised by position, so each must list its texts in this order.
    // This one also serves every language code other than "cht" and "en".
    const char* chs;
    const char* cht;
    const char* en;
};

// A kind that can quote the input has a second wording without {2}, used when there is nothing to
// quote; otherwise the message would show a pair of empty quotation marks.
constexpr Wording kNotANumber = {"“{2}”不是数字，{1}需要输入数字。", "「{2}」不是數字，{1}需要輸入數字。",
                                 "\"{2}\" is no number: {1} takes a number."};
constexpr Wording kNoNumber = {"{1}需要输入数字。", "{1}需要輸入數字。", "{1} takes a number."};
constexpr Wording kNotWhole = {"“{2}”不是整数，{1}需要输入整数。", "「{2}」不是整數，{1}需要輸入整數。",
                               "\"{2}\" is no whole number: {1} takes a whole number."};
constexpr Wording kNoWhole = {"{1}需要输入整数。", "{1}需要輸入整數。", "{1} takes a whole number."};
constexpr Wording kBetween = {"{1}的值必须在{2}至{3}之间。", "{1}的值必須在{2}至{3}之間。",
                              "{1} must lie between {2} and {3}."};
constexpr Wording kAtLeast = {"{1}的值不能小于{2}。", "{1}的值不能小於{2}。", "{1} cannot be less than {2}."};
constexpr Wording kAtMost = {"{1}的值不能大于{2}。", "{1}的值不能大於{2}。", "{1} cannot be more than {2}."};
constexpr Wording kTooLongBytes = {"{1}最多只能输入{2}个字节（一个汉字算2个字节），输入的内容过长。",
                                   "{1}最多只能輸入{2}個位元組（一個漢字算2個位元組），輸入的內容過長。",
                                   "{1} holds at most {2} bytes (a Chinese character counts 2): the text is too long."};
constexpr Wording kTooLongCharacters = {"{1}最多只能输入{2}个字符，输入的内容过长。",
                                        "{1}最多只能輸入{2}個字元，輸入的內容過長。",
                                        "{1} holds at most {2} characters: the text is too long."};
constexpr Wording kNotHeld = {"{1}不能输入“{2}”：这个字符不在GBK字符集中，保存不了。",
                              "{1}不能輸入「{2}」：這個字元不在GBK字元集中，儲存不了。",
                              "{1} cannot take \"{2}\": the character is not in the GBK character set and cannot "
                              "be saved."};
constexpr Wording kNotHeldUnshown = {"{1}中有不在GBK字符集中的字符，保存不了。",
                                     "{1}中有不在GBK字元集中的字元，儲存不了。",
                                     "{1} holds a character that is not in the GBK character set and cannot be saved."};
// {3} stands twice and both places are filled: "1.005" against a limit of 2 begins “1.005”的小数超过2位
// and ends with 2位小数.
constexpr Wording kTooManyDecimals = {"“{2}”的小数超过{3}位，{1}最多只能有{3}位小数。",
                                      "「{2}」的小數超過{3}位，{1}最多只能有{3}位小數。",
                                      "\"{2}\" has more than {3} decimals: {1} keeps at most {3}."};
// Skips {2} but keeps the number {3}, because both wordings for decimals receive the same three
// arguments.
constexpr Wording kTooManyDecimalsUnshown = {"{1}最多只能有{3}位小数。", "{1}最多只能有{3}位小數。",
                                             "{1} keeps at most {3} decimals."};
constexpr Wording kNotADate = {"{1}“{2}”不是有效的日期。", "{1}「{2}」不是有效的日期。",
                               "{1}: \"{2}\" is no valid date."};
constexpr Wording kNoDate = {"{1}不是有效的日期。", "{1}不是有效的日期。", "{1} is no valid date."};
constexpr Wording kControl = {"{1}不能输入控制字符（{2}），保存不了。", "{1}不能輸入控制字元（{2}），儲存不了。",
                              "{1} cannot take the control character {2}: it cannot be saved."};
constexpr Wording kControlUnshown = {"{1}中有控制字符，保存不了。", "{1}中有控制字元，儲存不了。",
                                     "{1} holds a control character and cannot be saved."};
constexpr Wording kTab = {"制表符", "定位字元", "tab"};
constexpr Wording kLineFeed = {"换行符", "換行字元", "line feed"};
constexpr Wording kCarriageReturn = {"回车符", "歸位字元", "carriage return"};
constexpr Wording kNotACode = {"{1}“{2}”不存在。", "{1}「{2}」不存在。", "{1}: \"{2}\" does not exist."};
constexpr Wording kNoCode = {"{1}不存在。", "{1}不存在。", "{1} does not exist."};
constexpr Wording kRecordGone = {"{1}选择的记录已被删除或禁用，不能再使用：请重新选择。",
                                 "{1}選擇的記錄已被刪除或停用，不能再使用：請重新選擇。",
                                 "{1}: the record chosen has been deleted or disabled and can no longer be used: "
                                 "choose another."};
constexpr Wording kTaken = {"{1}“{2}”已被其他记录使用，不能重复：请重新输入。",
                            "{1}「{2}」已被其他記錄使用，不能重複：請重新輸入。",
                            "{1}: \"{2}\" is used by another record already and cannot be used twice: type another."};
constexpr Wording kTakenUnshown = {"{1}已被其他记录使用，不能重复：请重新输入。",
                                   "{1}已被其他記錄使用，不能重複：請重新輸入。",
                                   "{1} is used by another record already and cannot be used twice: type another."};
constexpr Wording kTitle = {"提示", "提示", "Note"};
constexpr Wording kField = {"【{1}】", "【{1}】", "\"{1}\""};

// Marks count from 1 in the order of the arguments. An argument whose mark the text lacks is left
// out silently, which lets the quoting and the plain wording of a kind share one argument list.
// The views need to live only as long as the call, so temporaries may be passed: the result is a
// string of its own.
std::string filled(const Wording& text, std::string_view language, std::initializer_list<std::string_view> args) {
    std::string out = language == "en" ? text.en : language == "cht" ? text.cht : text.chs;
    int n = 0;
    for (std::string_view arg : args) {
        const std::string mark = "{" + std::to_string(++n) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // is not expanded again and the loop comes to an end.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

// Bounds are written by the same conversion that refusalOfNumber uses for the refused value, so
// both look alike in one message.
std::string numberText(double v) { return automation::formatDouble(v); }

// A control character as a message names it: the tab and the line breaks
// by their names, the others by their code (U+001B).
std::string controlName(char32_t c, std::string_view language) {
    if (c == '\t') return filled(kTab, language, {});
    if (c == '\n') return filled(kLineFeed, language, {});
    if (c == '\r') return filled(kCarriageReturn, language, {});
    // Room enough for any value: "U+", at most eight hexadecimal digits of a 32-bit number and the
    // closing zero make 11.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

// What was given, as a message quotes it: a long text by its start.
std::string quoted(std::string_view typed) {
    constexpr size_t kMostQuoted = 40;
    // The limit counts characters, not bytes, so a Chinese text may run as long as a Latin one
    // before it is cut.
    if (vb::utf8::length(typed) <= kMostQuoted) return std::string(typed);
    // The character count is turned into a byte offset first, since substr counts bytes and could
    // otherwise split a character. A text of 41 characters keeps its first 40, followed by the
    // ellipsis.
    return std::string(typed.substr(0, vb::utf8::offsetOf(typed, kMostQuoted))) + "…";
}

}  // namespace

std::string fieldText(std::string_view field, std::string_view language) { return filled(kField, language, {field}); }

std::string refusalTitle(std::string_view language) { return filled(kTitle, language, {}); }

std::string refusalText(const Refusal& r, std::string_view field, std::string_view language) {
    // The name carries its brackets from here on, so the wordings must not put their own around
    // {1}.
    const std::string name = fieldText(field, language);
    // An empty input selects the wording without a quotation, whether the caller withheld the
    // value or the clerk typed nothing.
    const bool shown = !r.typed.empty();
    const std::string typed = quoted(r.typed);
    using Kind = Refusal::Kind;
    switch (r.kind) {
        case Kind::NotHeld:
            if (!r.character) return filled(kNotHeldUnshown, language, {name});
            return filled(kNotHeld, language, {name, vb::utf8::encode(*r.character)});
        case Kind::TooLong:
            // refusalOfText sets inBytes for a column that is not unicode: with a limit of 20, ten
            // Chinese characters fill it there, while a unicode column takes twenty.
            return filled(r.inBytes ? kTooLongBytes : kTooLongCharacters, language, {name, std::to_string(r.limit)});
        case Kind::NotANumber: return filled(shown ? kNotANumber : kNoNumber, language, {name, typed});
        case Kind::NotWhole: return filled(shown ? kNotWhole : kNoWhole, language, {name, typed});
        case Kind::OutOfRange:
            // Both bounds must be tested before either alone, or a two-sided range would be told
            // by its lower bound only. refusalOf raises this kind only when a bound was broken, so
            // at least one is set; value_or covers a refusal built elsewhere without bounds.
            if (r.least && r.most) return filled(kBetween, language, {name, numberText(*r.least), numberText(*r.most)});
            if (r.least) return filled(kAtLeast, language, {name, numberText(*r.least)});
            return filled(kAtMost, language, {name, numberText(r.most.value_or(0))});
        case Kind::TooManyDecimals:
            return filled(shown ? kTooManyDecimals : kTooManyDecimalsUnshown, language,
                          {name, typed, std::to_string(r.limit)});
        case Kind::NotADate: return filled(shown ? kNotADate : kNoDate, language, {name, typed});
        case Kind::Control:
            if (!r.character) return filled(kControlUnshown, language, {name});
            return filled(kControl, language, {name, controlName(*r.character, language)});
        case Kind::NotACode: return filled(shown ? kNotACode : kNoCode, language, {name, typed});
        // The input is not quoted here even if it was given.
        case Kind::RecordGone: return filled(kRecordGone, language, {name});
        case Kind::Taken: return filled(shown ? kTaken : kTakenUnshown, language, {name, typed});
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new kind lacks its case.
    return name;
}

}  // namespace columnrules
