/*
 * Turns input that a field cannot take into a message for the person. The text builders fill a
 * columnrules::Refusal and pass it through said, which words it in the application's language. The
 * refuse functions take the field's name from the control and show the result through tellRefusal.
 * Two checks stand beside them: typedNumber reads a number by a stricter rule than
 * automation::parseNumber, and refusedByLimit tests an insertion against an edit buffer and tells
 * the refusal itself.
 */
#include "ui/InputRefusal.h"

#include <cctype>
#include <cmath>

#include "automation/Convert.h"
#include "columnrules/Refusal.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/EditBuffer.h"
#include "ui/Texts.h"

namespace ui {

namespace {

using columnrules::Refusal;

std::string said(Refusal refusal, const std::string& field) {
    return columnrules::refusalText(refusal, field, app().language());
}

Refusal refusalOf(Refusal::Kind kind, std::string_view typed = {}) {
    Refusal r;
    r.kind = kind;
    r.typed = std::string(typed);
    return r;
}

}  // namespace

// Accepts one leading sign, digits, one point, and commas that come after a digit and before the
// point. So "1,234.5" gets past the scan, while ",5", "1.2,3" and "1e5" give nullopt, as blank
// text does.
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
    // Catches a lone "-" or ".", which gets through the loop without a single digit.
    if (!digits) return std::nullopt;
    auto n = automation::parseNumber(s);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

std::string notANumberText(const std::string& name, std::string_view typed) {
    return said(refusalOf(Refusal::Kind::NotANumber, typed), name);
}

std::string notWholeText(const std::string& name, std::string_view typed) {
    return said(refusalOf(Refusal::Kind::NotWhole, typed), name);
}

std::string outOfRangeText(const std::string& name, std::optional<double> min, std::optional<double> max) {
    Refusal r = refusalOf(Refusal::Kind::OutOfRange);
    r.least = min;
    r.most = max;
    return said(r, name);
}

std::string tooLongText(const std::string& name, int limit, bool inBytes) {
    Refusal r = refusalOf(Refusal::Kind::TooLong);
    r.limit = limit;
    r.inBytes = inBytes;
    return said(r, name);
}

std::string notHeldText(const std::string& name, std::optional<char32_t> character) {
    Refusal r = refusalOf(Refusal::Kind::NotHeld);
    r.character = character;
    return said(r, name);
}

std::string notAPlainNumberText(const std::string& name, std::string_view typed, std::optional<double> min,
                                std::optional<double> max) {
    // Sorts out why a number was turned down. Text that is unreadable, or has no exponent, is
    // reported as not a number. With a maximum of 500, "1e3" is out of range; with 5000 it is in
    // range, and the message asks for a plain number instead.
    const auto n = automation::parseNumber(typed);
    if (!n || !std::isfinite(*n) || std::string_view(typed).find_first_of("eE") == std::string_view::npos)
        return notANumberText(name, typed);
    if ((min && *n < *min) || (max && *n > *max)) return outOfRangeText(name, min, max);
    return uiText("“{}”是带指数的写法，{}需要写成普通的数字。",
                  {std::string(typed), columnrules::fieldText(name, app().language())});
}

std::string notADateText(const std::string& name, std::string_view typed) {
    return said(refusalOf(Refusal::Kind::NotADate, typed), name);
}

// True means that the person has already been told, so the caller must leave the text alone and
// show nothing more. A character the field cannot hold is reported before the length is looked at.
bool refusedByLimit(const EditBuffer& box, std::string_view insert, const std::string& name, bool secret) {
    if (auto unheld = box.unheldChar(insert)) {
        // A secret's character is not named: the refusal is told and recorded.
        tellRefusal(notHeldText(name, secret ? std::nullopt : unheld));
        return true;
    }
    if (box.fits(insert)) return false;
    // Never cut: the text stays as it was and the person is told how much the field holds.
    tellRefusal(tooLongText(name, box.maxLength(), box.maxLengthInBytes()));
    return true;
}

void tellRefusal(const std::string& text) {
    MsgBox(text, vbOKOnly | vbExclamation, columnrules::refusalTitle(app().language()));
}

void refuseNotANumber(const Control& box, std::string_view typed) {
    tellRefusal(notANumberText(box.fieldName(), typed));
}

void refuseNotWhole(const Control& box, std::string_view typed) { tellRefusal(notWholeText(box.fieldName(), typed)); }

void refuseOutOfRange(const Control& box, std::optional<double> min, std::optional<double> max) {
    tellRefusal(outOfRangeText(box.fieldName(), min, max));
}

void refuseNotADate(const Control& box, std::string_view typed) { tellRefusal(notADateText(box.fieldName(), typed)); }

}  // namespace ui
