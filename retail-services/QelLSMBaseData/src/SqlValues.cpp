/*
 * Turns values from outside into the text of SQL keys, numbers and lists, and builds expressions
 * over user lists. The numeric functions go through the same two parsers, one for texts and one
 * for variants, which give nothing for a bad value; the public functions turn that into an error
 * naming the caller's source. Numbers are written again from what was parsed, so no other
 * character of the input reaches a statement.
 */
#include "SqlValues.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "Errors.h"
#include "QelMCardManage/SqlText.h"
#include "automation/Error.h"

namespace QelLSMBaseData {

namespace {

// The cast to unsigned char is needed because isspace is undefined for negative char values, which
// bytes of non-ASCII text can be.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "-12" -> "-12"; nothing for a text that is no whole number of at most 18 digits.
std::optional<std::string> wholeNumberOfText(std::string_view text) {
    text = trimmed(text);
    std::string out;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') out += '-';
        text.remove_prefix(1);
    }
    // The sign is already off and does not count towards the 18 digits. A lone sign ends here too.
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Leading zeros go: "-007" gives "-7". A text of zeros gives "0" even after a minus, since out
    // is dropped.
    size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) return std::string("0");
    out += text.substr(first);
    return out;
}

std::optional<std::string> wholeNumberOf(const automation::Variant& given) {
    const automation::Variant value = given.value();
    if (value.isString()) return wholeNumberOfText(value.str());
    if (!value.isNumber()) return std::nullopt;
    const double d = value.toDouble();
    // Up to 1e15 a double holds each whole number exactly, so the cast below loses nothing; 12.5
    // and NaN give nothing.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e15) return std::nullopt;
    return std::to_string(static_cast<long long>(d));
}

[[noreturn]] void refuse(std::string_view source, std::string_view what) {
    automation::raise(err::WrongType, source, "值的类型不正确：" + std::string(what));
}

// A value that cannot be turned into text is shown by its type name, so that the refusal can still
// be worded.
std::string displayed(const automation::Variant& value) {
    try {
        return value.value().toString();
    } catch (const automation::AutomationError&) {
        return value.typeName();
    }
}

}  // namespace

bool isWholeNumber(const automation::Variant& value) { return wholeNumberOf(value).has_value(); }

std::string wholeNumberText(const automation::Variant& value, std::string_view source) {
    auto number = wholeNumberOf(value);
    if (!number) refuse(source, displayed(value));
    return *number;
}

std::string keyLiteral(const automation::Variant& key, const std::string& keyQuote, std::string_view source) {
    if (keyQuote.empty()) return wholeNumberText(key, source);
    return QelMCardManage::SqlString(displayed(key));
}

std::string checkedIdList(std::string_view list, std::string_view source) {
    std::string_view inner = trimmed(list);
    if (inner.size() < 2 || inner.front() != '(' || inner.back() != ')') refuse(source, list);
    inner = inner.substr(1, inner.size() - 2);
    std::string out = "(";
    // "( 3,07 )" becomes "(3,7)". "(3,,7)" and "()" meet an empty element, which is no number, and
    // are refused.
    while (true) {
        size_t comma = inner.find(',');
        auto number = wholeNumberOfText(inner.substr(0, comma));
        if (!number) refuse(source, list);
        out += *number;
        if (comma == std::string_view::npos) break;
        out += ',';
        inner.remove_prefix(comma + 1);
    }
    return out + ")";
}

std::string listHoldsUser(int32_t userID, std::string_view column) {
    // Commas around both sides make the match whole: ',11,21,' holds ',21,' but not ',1,'.
    return "(','+isnull(" + std::string(column) + ",'')+',' like '%," + std::to_string(userID) + ",%')";
}

std::string listWithoutUser(int32_t userID, std::string_view column) {
    // Every comma doubled first, so that neighbouring elements each keep a
    // comma of their own when one between them goes; then the doubled commas
    // that are left become single again.
    const std::string rest = "replace(replace(replace(','+isnull(" + std::string(column) + ",'')+',', ',', ',,'), '," +
                             std::to_string(userID) + ",', ''), ',,', ',')";
    // Taking 7 from '1,7,7,2': doubled it is ',,1,,7,,7,,2,,', without the user ',,1,,2,,', then
    // ',1,2,', and the substring cuts the outer commas to '1,2'. A list of 7 alone shrinks to ',',
    // whose length 1 selects the empty text.
    return "case when len(" + rest + ") > 1 then substring(" + rest + ", 2, len(" + rest + ") - 2) else '' end";
}

}  // namespace QelLSMBaseData
