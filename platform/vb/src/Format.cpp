/*
 * Turns a Variant into text by a format string. Format unwraps an object or a missing argument,
 * and formatValue then tries the kinds of format in a fixed order: empty, the names, date codes,
 * text placeholders, number sections. Names come before date codes because their letters can also
 * be such codes; a name from the table goes back into Format as its pattern. Null gives empty text
 * unless a number format has a fourth section for it.
 */
#include "vb/Format.h"

#include <cmath>

#include "DateFormat.h"
#include "NumberFormat.h"
#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"

namespace vb {

using automation::Variant;
using automation::VarType;

namespace {

struct Named {
    const char* name;
    const char* format;
};

// The named formats, in the shapes of the system's Chinese locale.
const Named namedFormats[] = {
    {"Fixed", "0.00"},
    {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},
    {"Scientific", "0.00E+00"},
    {"Currency", "\"￥\"#,##0.00;\"￥-\"#,##0.00"},
    {"Long Date", "dddddd"},
    {"Medium Date", "yy-mm-dd"},
    {"Short Date", "ddddd"},
    {"Long Time", "hh:nn:ss"},
    {"Medium Time", "hh:nn AM/PM"},
    {"Short Time", "hh:nn"},
};

// Empty counts as a number; dates and Null are left to the caller.
bool isNumberLike(const Variant& v) {
    switch (v.type()) {
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::Empty: return true;
        default: return false;
    }
}

// Sections apply to positive, negative, zero and Null values in that order; an empty second or
// third one falls back to the first. splitSections must return at least one.
std::string formatNumber(const Variant& v, std::string_view format) {
    auto sections = detail::splitSections(format);
    if (v.isNull()) return sections.size() >= 4 ? detail::formatNumberSection(0, sections[3]).text : std::string();
    double x = v.isDate() ? v.toDate().serial : v.toDouble();
    if (std::isnan(x)) return "NaN";
    std::string_view section = sections[0];
    bool ownSign = false;
    if (x < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        // The negative section gets the magnitude and must write its own sign: -3.5 with
        // "0.00;(0.00)" gives (3.50).
        ownSign = true;
    } else if (x == 0 && sections.size() >= 3 && !sections[2].empty()) {
        // Chosen on the exact value, so 0.001 still uses the first section even where it shows as
        // 0.00.
        section = sections[2];
    }
    auto r = detail::formatNumberSection(std::fabs(x), section);
    // No minus when the section reports zero, so that -0.001 under "0.00" does not read -0.00.
    if (x < 0 && !ownSign && !r.zero) return "-" + r.text;
    return r.text;
}

// Quoted and escaped characters do not count, so a literal "@" in quotes does not make a text
// format. An unclosed quote hides the rest.
bool isTextFormat(std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '\\') ++i;
        else if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) break;
            i = j;
        } else if (f[i] == '@' || f[i] == '&' || f[i] == '<' || f[i] == '>' || f[i] == '!') {
            return true;
        }
    }
    return false;
}

// Works in three passes: format into tokens, text into characters, characters into slots. Case
// marks change the whole text wherever they stand, which must happen before it is split.
std::string formatText(std::string text, std::string_view f) {
    bool leftFill = false;
    std::vector<std::pair<char, std::string>> tokens;  // '@', '&' or 0 with literal text
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '<') text = LCase(text);
        else if (c == '>') text = UCase(text);
        else if (c == '!') leftFill = true;
        else if (c == '@' || c == '&') tokens.emplace_back(c, std::string());
        else if (c == '\\' && i + 1 < f.size()) tokens.emplace_back(0, std::string(1, f[++i]));
        else if (c == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) j = f.size();
            tokens.emplace_back(0, std::string(f.substr(i + 1, j - i - 1)));
            i = j;
        } else tokens.emplace_back(0, std::string(1, c));
    }
    // One slot takes one whole UTF-8 character, not one byte.
    std::vector<std::string> chars;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        utf8::decode(text, pos);
        chars.emplace_back(text.substr(start, pos - start));
    }
    size_t slots = 0;
    for (const auto& t : tokens)
        if (t.first) ++slots;
    // A format without slots, such as ">": the literals come first, then the whole text.
    if (slots == 0) {
        std::string out;
        for (const auto& t : tokens) out += t.second;
        return out + text;
    }
    // Characters beyond the placeholders go with the first slot (filling from
    // the right) or with the last one (filling from the left).
    size_t n = chars.size();
    std::vector<std::string> fill(slots);
    for (size_t k = 0; k < slots; ++k) {
        if (leftFill) {
            // With "!", "abcde" in three slots is split into a, b and cde.
            size_t last = k + 1 == slots ? n : k + 1;
            for (size_t c = k; c < last && c < n; ++c) fill[k] += chars[c];
        } else {
            // Lines the text up with the last slot: "ab" in three slots gives idx -1, 0 and 1, so
            // the first stays empty; "abcde" puts abc into the first.
            long idx = static_cast<long>(n) - static_cast<long>(slots) + static_cast<long>(k);
            long from = k == 0 ? 0 : idx;
            for (long c = std::max(0L, from); c <= idx; ++c) fill[k] += chars[static_cast<size_t>(c)];
        }
    }
    std::string out;
    size_t k = 0;
    for (const auto& t : tokens) {
        if (!t.first) {
            out += t.second;
            continue;
        }
        // An empty "@" slot prints a blank, an empty "&" slot nothing.
        if (!fill[k].empty()) out += fill[k];
        else if (t.first == '@') out += ' ';
        ++k;
    }
    return out;
}

std::string general(const Variant& v) {
    if (v.isNull()) return {};
    return v.toString();
}

std::string formatValue(const Variant& v, std::string_view format) {
    if (format.empty()) return general(v);

    if (automation::iequals(format, "General Number")) {
        if (v.isNull() || !IsNumeric(v)) return general(v);
        return automation::formatDouble(v.toDouble());
    }
    if (automation::iequals(format, "General Date")) {
        if (v.isNull()) return {};
        if (v.isString() && !automation::parseDate(v.str()) && !automation::parseNumber(v.str())) return v.str();
        return automation::formatGeneralDate(v.toDate());
    }
    if (automation::iequals(format, "Yes/No") || automation::iequals(format, "True/False") ||
        automation::iequals(format, "On/Off")) {
        if (v.isNull()) return {};
        if (v.isString() && !automation::parseNumber(v.str())) return v.str();
        bool b = v.toBool();
        char k = automation::asciiLower(format[0]);
        if (k == 'y') return b ? "Yes" : "No";
        if (k == 't') return b ? "True" : "False";
        return b ? "On" : "Off";
    }
    for (const auto& n : namedFormats)
        if (automation::iequals(format, n.name)) return Format(v, n.format);

    if (detail::isDateFormat(format)) {
        // Only the first section of a date format is used.
        auto first = detail::splitSections(format)[0];
        if (v.isNull()) return {};
        if (v.isDate()) return detail::formatDate(v.toDate(), first);
        if (v.isString()) {
            // Tried as a date before a number, so text that reads as both is a date; a plain
            // number is converted to one.
            if (auto d = automation::parseDate(v.str())) return detail::formatDate(*d, first);
            auto n = automation::parseNumber(v.str());
            if (!n) return v.str();
            return detail::formatDate(Variant(*n).toDate(), first);
        }
        return detail::formatDate(v.toDate(), first);
    }
    if (isTextFormat(format)) return v.isNull() ? std::string() : formatText(v.toString(), format);

    if (v.isString()) {
        auto n = automation::parseNumber(v.str());
        if (!n) return v.str();
        return formatNumber(Variant(*n), format);
    }
    // Types that are no number, date or Null ignore the format.
    if (!isNumberLike(v) && !v.isDate() && !v.isNull()) return general(v);
    return formatNumber(v, format);
}

}  // namespace

std::string Format(const Variant& input, std::string_view format) {
    // The value itself, not a copy: a report formats every cell of its rows.
    if (!input.isObject() && !input.isMissing()) return formatValue(input, format);
    Variant v = input.isObject() ? input.value() : input;
    // Checked after unwrapping, so that a missing value inside an object is formatted as Empty
    // too.
    if (v.isMissing()) v = Variant();
    return formatValue(v, format);
}

}  // namespace vb
