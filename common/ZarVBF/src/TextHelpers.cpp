/*
 * Pads and cuts text to fixed widths, tests values and codes, and rounds amounts. The width
 * functions build on one another, fixedReal being made of a right-aligned and a left-aligned part;
 * apart from rangeError, which shows a message, the helpers only compute their result.
 */
#include "TextHelpers.h"

#include <cstdlib>

#include "MessageBoxes.h"
#include "ZarVBF/Language.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"

namespace ZarVBF {

using automation::Variant;

namespace {
void checkWidth(int32_t n) {
    if (n < 0) automation::raise(automation::err::InvalidCall);
}

bool isCodeCharacter(std::string_view ch, bool includeDoubleChar) {
    // Upper case first, so one letter range is enough. Asc gives a negative code for double-byte
    // characters, which is what the last test relies on.
    int32_t code = vb::Asc(vb::UCase(ch));
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '_') return true;
    return includeDoubleChar && code < 0;
}
}  // namespace

std::string fixedString(std::string_view s, int32_t n) {
    checkWidth(n);
    // Adding n spaces before cutting covers short and long text alike: "ab" in 4 becomes "ab" and
    // two spaces, "abcde" in 3 becomes "abc".
    return vb::Left(std::string(s) + vb::Space(n), n);
}

std::string fixedStringR(std::string_view s, int32_t n) {
    checkWidth(n);
    // Too long a text loses its beginning here: "12345" in 3 becomes "345".
    return vb::Right(vb::Space(n) + std::string(s), n);
}

// For "12.5" with 4 and 2, the point is at 3: "12" is right-aligned in 4, ".5" left-aligned in 3,
// 7 characters in all. Text without a point gets blanks in place of the decimals.
std::string fixedReal(std::string_view s, int32_t realLen, int32_t deciLen) {
    checkWidth(realLen);
    checkWidth(deciLen + 1);
    int32_t point = vb::InStr(s, ".");
    if (point == 0) return fixedStringR(s, realLen) + vb::Space(deciLen + 1);
    return fixedStringR(vb::Left(s, point - 1), realLen) + fixedString(vb::Mid(s, point), deciLen + 1);
}

bool isEmptyStr(const Variant& st) {
    if (st.isNull()) return true;
    return vb::Trim(st.toString()).empty();
}

// 0.5 comes back equal and gives false; 1/3 comes back as 0.333333333333333 and gives true.
bool isFraction(double n) {
    std::string text = automation::formatDouble(n);
    auto back = automation::parseNumber(text);
    return !back || *back != n;
}

// Empty text passes, as there is no character to refuse; callers that need an ID must test for
// blank as well.
bool isValidID(std::string_view id, int32_t maxLength, bool includeDoubleChar) {
    if (maxLength > 0 && vb::Len(id) > maxLength) return false;
    size_t pos = 0;
    while (pos < id.size()) {
        size_t start = pos;
        // decode moves pos past one whole character, so a multi-byte character is tested in one
        // piece.
        vb::utf8::decode(id, pos);
        if (!isCodeCharacter(id.substr(start, pos - start), includeDoubleChar)) return false;
    }
    return true;
}

bool isValidItemID(std::string_view id, int32_t maxLength) {
    if (maxLength >= 1 && vb::Len(id) > maxLength) return false;
    return id.find('\'') == std::string_view::npos;
}

bool rangeError(const Variant& v, double low, double high) {
    if (!v.isNull() && vb::IsNumeric(v)) {
        double x = v.toDouble();
        if (x >= low && x <= high) return false;
    }
    alert(translate("数值格式错误或超出了有效范围。数值的有效范围是") + automation::formatDouble(low) +
          translate("至") + automation::formatDouble(high));
    return true;
}

automation::Currency roundCurrency(automation::Currency amount) {
    // The amount goes through text: 1234.565 becomes "1,234.57", which is read back as 1234.57.
    return Variant(vb::Format(Variant(amount), "Standard")).toCurrency();
}

}  // namespace ZarVBF
