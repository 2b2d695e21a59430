#include "ui/InputRefusal.h"

#include <cctype>
#include <cmath>

#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/EditBuffer.h"
#include "ui/TextUnits.h"

namespace ui {

namespace {

// One text in the three languages of the screen; "{1}", "{2}" mark the arguments.
struct RefusalText {
    const char* chs;
    const char* cht;
    const char* en;
};

constexpr RefusalText kNotANumber = {"“{1}”不是数字，{2}需要输入数字。", "「{1}」不是數字，{2}需要輸入數字。",
                                     "\"{1}\" is no number: {2} takes a number."};
constexpr RefusalText kNotWhole = {"“{1}”不是整数，{2}需要输入整数。", "「{1}」不是整數，{2}需要輸入整數。",
                                   "\"{1}\" is no whole number: {2} takes a whole number."};
constexpr RefusalText kBetween = {"{1}的值必须在{2}至{3}之间。", "{1}的值必須在{2}至{3}之間。",
                                  "{1} must lie between {2} and {3}."};
constexpr RefusalText kAtLeast = {"{1}的值不能小于{2}。", "{1}的值不能小於{2}。", "{1} cannot be less than {2}."};
constexpr RefusalText kAtMost = {"{1}的值不能大于{2}。", "{1}的值不能大於{2}。", "{1} cannot be more than {2}."};
constexpr RefusalText kTooLongBytes = {
    "{1}最多只能输入{2}个字节（一个汉字算2个字节），输入的内容过长。",
    "{1}最多只能輸入{2}個位元組（一個漢字算2個位元組），輸入的內容過長。",
    "{1} holds at most {2} bytes (a Chinese character counts 2): the text is too long."};
constexpr RefusalText kTooLongCharacters = {"{1}最多只能输入{2}个字符，输入的内容过长。",
                                            "{1}最多只能輸入{2}個字元，輸入的內容過長。",
                                            "{1} holds at most {2} characters: the text is too long."};
constexpr RefusalText kNotHeld = {"{1}不能输入“{2}”：这个字符不在GBK字符集中，保存不了。",
                                  "{1}不能輸入「{2}」：這個字元不在GBK字元集中，儲存不了。",
                                  "{1} cannot take \"{2}\": the character is not in the GBK character set and cannot "
                                  "be saved."};
constexpr RefusalText kTitle = {"提示", "提示", "Note"};
constexpr RefusalText kField = {"【{1}】", "【{1}】", "\"{1}\""};

std::string filled(const RefusalText& text, std::initializer_list<std::string_view> args) {
    const std::string& language = app().language();
    std::string out = language == "en" ? text.en : language == "cht" ? text.cht : text.chs;
    int n = 0;
    for (std::string_view arg : args) {
        const std::string mark = "{" + std::to_string(++n) + "}";
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

std::string field(const std::string& name) { return filled(kField, {name}); }

std::string numberText(double v) { return automation::formatDouble(v); }

}  // namespace

std::optional<double> typedNumber(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view s = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
        else if (c == '.' && !point) point = true;
        else if (c != ',' || point || !digits) return std::nullopt;
    }
    if (!digits) return std::nullopt;
    auto n = automation::parseNumber(s);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

std::string notANumberText(const std::string& name, std::string_view typed) {
    return filled(kNotANumber, {typed, field(name)});
}

std::string notWholeText(const std::string& name, std::string_view typed) {
    return filled(kNotWhole, {typed, field(name)});
}

std::string outOfRangeText(const std::string& name, std::optional<double> min, std::optional<double> max) {
    if (min && max) return filled(kBetween, {field(name), numberText(*min), numberText(*max)});
    if (min) return filled(kAtLeast, {field(name), numberText(*min)});
    return filled(kAtMost, {field(name), numberText(max.value_or(0))});
}

std::string tooLongText(const std::string& name, int limit, bool inBytes) {
    return filled(inBytes ? kTooLongBytes : kTooLongCharacters, {field(name), std::to_string(limit)});
}

std::string notHeldText(const std::string& name, char32_t character) {
    return filled(kNotHeld, {field(name), utf8OfCodePoint(static_cast<uint32_t>(character))});
}

bool refusedByLimit(const EditBuffer& box, std::string_view insert, const std::string& name) {
    if (auto unheld = box.unheldChar(insert)) {
        tellRefusal(notHeldText(name, *unheld));
        return true;
    }
    if (box.fits(insert)) return false;
    // Never cut: the text stays as it was and the person is told how much the field holds.
    tellRefusal(tooLongText(name, box.maxLength(), box.maxLengthInBytes()));
    return true;
}

void tellRefusal(const std::string& text) { MsgBox(text, vbOKOnly | vbExclamation, filled(kTitle, {})); }

void refuseNotANumber(const Control& box, std::string_view typed) {
    tellRefusal(notANumberText(box.fieldName(), typed));
}

void refuseNotWhole(const Control& box, std::string_view typed) { tellRefusal(notWholeText(box.fieldName(), typed)); }

void refuseOutOfRange(const Control& box, std::optional<double> min, std::optional<double> max) {
    tellRefusal(outOfRangeText(box.fieldName(), min, max));
}

}  // namespace ui
