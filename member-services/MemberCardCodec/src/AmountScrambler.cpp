/*
 * Turns balance texts into their stored form and back. Encoding checks the text with readAmount,
 * scales the number, formats it, reverses the text and shifts each character by the amount shiftAt
 * gives. Decoding undoes the shift first and the reversal second, then passes the result through
 * readAmount again, so both directions accept the same number grammar. The shift depends on the
 * text's length as well as on the position, so both sides must count the same characters. No state
 * is kept between calls.
 */
#include "MemberCardCodec/AmountScrambler.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "MemberCardCodec/ScramblerKey.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace MemberCardCodec {

namespace {

using namespace ScramblerKey;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The run time's numeric test for amount texts: blanks around, an optional
// sign, digits with an optional decimal point and fraction, an optional
// exponent. Digit grouping and hexadecimal forms are not amounts.
std::optional<double> readAmount(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    std::string_view s = text.substr(begin, end - begin);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t mantissa = i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // from_chars would also take words such as inf and nan; requiring a digit here keeps them out.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    std::string_view number = s.substr(mantissa);
    // from_chars takes no leading plus, so the sign was read by hand and only the unsigned rest is
    // parsed. A number outside the range of double, such as 1e400, comes back with an error and is
    // refused.
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}

int shiftAt(int position, int length) { return Multiplier * (position + length - Offset); }

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

[[noreturn]] void storedTextDamaged() {
    automation::raise(automation::err::InvalidCall, "DecryptAmount", "The stored balance text is damaged");
}

}  // namespace

std::string EncryptAmount(std::string_view amountText) {
    if (isBlank(amountText)) return "0";
    auto amount = readAmount(amountText);
    if (!amount)
        automation::raise(automation::err::TypeMismatch, "EncryptAmount",
                          "The amount \"" + std::string(amountText) + "\" is no number");
    // Fifteen digits of cents are what the stored text holds exactly; beyond
    // them it would take an exponent and lose the cents.
    if (!(std::fabs(*amount * Scale) < 1e15))
        automation::raise(automation::err::Overflow, "EncryptAmount",
                          "The amount \"" + std::string(amountText) + "\" is too large for a balance");
    // For 150.5 the text is 15050, reversed 05051; shifts of 5 to 9 make it 5;7=:. Nothing is
    // rounded to cents here: 1234.5678 is coded from 123456.78.
    std::string scaled = automation::formatDouble(*amount * Scale);
    std::string reversed(scaled.rbegin(), scaled.rend());
    const int n = static_cast<int>(reversed.size());
    for (int i = 1; i <= n; ++i) {
        int code = static_cast<unsigned char>(reversed[i - 1]) + shiftAt(i, n);
        reversed[i - 1] = static_cast<char>(code);
    }
    return reversed;
}

std::string DecryptAmount(std::string_view storedText) {
    // These two are not shifted forms: undoing the shift on 0 would give a slash and raise, as a
    // coded zero is stored as 1.
    if (storedText.empty() || storedText == "0") return "0";
    // Characters by their code in the system's code page.
    std::u32string chars;
    for (size_t pos = 0; pos < storedText.size();) chars += vb::utf8::decode(storedText, pos);
    // Counted in characters, not in UTF-8 bytes, since the length enters into every shift.
    const int n = static_cast<int>(chars.size());
    std::string plain;
    plain.reserve(chars.size());
    for (int i = 1; i <= n; ++i) {
        char32_t c = chars[i - 1];
        int code = c < 0x80 ? static_cast<int>(c) : static_cast<int>(vb::gbk::codeOf(c).value_or('?'));
        code -= shiftAt(i, n);
        // Every character of an amount's text is a single-byte one.
        if (code < 0 || code >= 0x80) storedTextDamaged();
        plain += static_cast<char>(code);
    }
    std::string amount(plain.rbegin(), plain.rend());
    auto value = readAmount(amount);
    if (!value) storedTextDamaged();
    return automation::formatDouble(*value / Scale);
}

double DecryptAmountValue(std::string_view storedText) {
    std::string text = DecryptAmount(storedText);
    // DecryptAmount has already raised for a damaged text, so the fallback does not turn one into
    // zero.
    return readAmount(text).value_or(0);
}

}  // namespace MemberCardCodec
