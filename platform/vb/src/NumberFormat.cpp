/*
 * Writes a value of 0 or more as text under one section of a number format. A section made only of
 * zeros takes a short path straight from the number to its digits. Any other section is parsed
 * into tokens and totals; the value is scaled, turned into decimal digits and rounded, and the
 * tokens are then walked in order to place those digits among the literal text. Splitting a whole
 * format into sections is a separate step that skips quotes and escapes as the parser does. No
 * state outlives a call.
 */
#include "NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "DecimalDigits.h"

namespace vb::detail {

namespace {

enum class NumberPart { Zero, Hash, Point, Literal, Exponent };

struct NumberToken {
    NumberPart kind = NumberPart::Literal;
    std::string text;       // literal text; for Exponent: "E" or "e"
    bool fraction = false;  // placeholder after the decimal point
    bool plus = false;      // Exponent: "+" shows the sign of positive exponents
    int expDigits = 0;      // Exponent: minimum digits
};

struct Section {
    std::vector<NumberToken> tokens;
    // Set by commas that stand directly before a placeholder, as in "#,##0".
    bool grouping = false;
    int scale = 0;  // commas that divide by 1000
    bool percent = false;
    bool scientific = false;
    int intPlaces = 0;
    int fracPlaces = 0;
};

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

Section parse(std::string_view f) {
    Section s;
    bool afterPoint = false;
    auto literal = [&](std::string text) {
        if (!s.tokens.empty() && s.tokens.back().kind == NumberPart::Literal) s.tokens.back().text += text;
        else s.tokens.push_back(NumberToken{NumberPart::Literal, std::move(text)});
    };
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (isPlaceholder(c)) {
            s.tokens.push_back(NumberToken{c == '0' ? NumberPart::Zero : NumberPart::Hash, {}, afterPoint});
            (afterPoint ? s.fracPlaces : s.intPlaces)++;
        } else if (c == '.' && !afterPoint && !s.scientific) {
            afterPoint = true;
            s.tokens.push_back(NumberToken{NumberPart::Point, {}});
        } else if (c == ',') {
            // With no integer placeholder before it, or after the point, a comma is plain text.
            if (afterPoint || s.intPlaces == 0) {
                literal(",");
                continue;
            }
            // The whole run of commas is judged by what follows it. In "#,##0" a placeholder
            // follows, so digits are grouped; in "0,," nothing does, so scale becomes 2 and
            // 1234567 is shown as 1.
            size_t j = i;
            while (j < f.size() && f[j] == ',') ++j;
            if (j < f.size() && isPlaceholder(f[j])) s.grouping = true;
            else s.scale += static_cast<int>(j - i);
            i = j - 1;
        } else if (c == '%') {
            s.percent = true;
            literal("%");
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') &&
                   !s.scientific) {
            NumberToken t{NumberPart::Exponent, std::string(1, c)};
            t.plus = f[i + 1] == '+';
            size_t j = i + 2;
            while (j < f.size() && isPlaceholder(f[j])) {
                if (f[j] == '0') ++t.expDigits;
                ++j;
            }
            s.scientific = true;
            s.tokens.push_back(std::move(t));
            i = j - 1;
        } else if (c == '\\' && i + 1 < f.size()) {
            // Takes the next character as it stands, even a placeholder; a backslash at the very
            // end is written itself.
            literal(std::string(1, f[++i]));
        } else if (c == '"') {
            size_t j = f.find('"', i + 1);
            // An unclosed quote runs to the end of the section.
            if (j == std::string_view::npos) j = f.size();
            literal(std::string(f.substr(i + 1, j - i - 1)));
            i = j;
        } else {
            literal(std::string(1, c));
        }
    }
    return s;
}

std::string group(const std::string& digits) {
    std::string r;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // For "1234567" commas go in where 6 and then 3 digits remain, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) r += ',';
        r += digits[static_cast<size_t>(i)];
    }
    return r;
}

// A section of zeros with or without a point and more zeros ("0", "0.00",
// "0.0000"), the fixed formats of lists and reports, read without parsing
// the section: every integer digit, padded to the zeros before the point,
// then every decimal. Nothing for any other section.
std::optional<NumberText> zerosOnly(double v, std::string_view f) {
    const size_t point = f.find('.');
    const std::string_view whole = f.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : f.substr(point + 1);
    auto zeros = [](std::string_view part) { return part.find_first_not_of('0') == std::string_view::npos; };
    if (whole.empty() || !zeros(whole) || !zeros(decimals) || (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    const int places = static_cast<int>(decimals.size());
    NumberText out;
    auto put = [&](const std::string& integer, const std::string& fraction) {
        if (integer.size() < whole.size()) out.text.assign(whole.size() - integer.size(), '0');
        out.text += integer;
        if (places > 0) out.text += '.' + fraction;
    };
    // A value whole in its last decimal (a price in cents) of fewer than 15
    // digits in all: its 15 significant digits are those of the whole
    // number, so it is written from that number.
    constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (places < static_cast<int>(std::size(kScale))) {
        const double scaled = v * kScale[places];
        if (scaled < 1e14 && scaled == std::trunc(scaled)) {
            std::string digits = std::to_string(static_cast<unsigned long long>(scaled));
            // Zeros are added until one digit stands before the point: 0.05 under "0.00" is 5,
            // padded to "005" and split into "0" and "05".
            if (digits.size() <= static_cast<size_t>(places)) digits.insert(0, places + 1 - digits.size(), '0');
            out.zero = scaled == 0;
            put(digits.substr(0, digits.size() - static_cast<size_t>(places)),
                digits.substr(digits.size() - static_cast<size_t>(places)));
            return out;
        }
    }
    DecimalDigits d = DecimalDigits::of(v);
    // Rounding comes before the zero test, so that the flag describes the digits shown and not the
    // value passed in.
    d.roundTo(places);
    out.zero = d.digits.empty();
    put(d.integerDigits(), d.fractionDigits(places));
    return out;
}

}  // namespace

// The parts are views into f, so the format text must outlive them. There is at least one part: an
// empty format gives one empty section, and a trailing semicolon adds an empty one at the end.
std::vector<std::string_view> splitSections(std::string_view f) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        // Steps over the escaped character, so an escaped semicolon does not split.
        if (f[i] == '\\') ++i;
        else if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            i = j == std::string_view::npos ? f.size() : j;
        } else if (f[i] == ';') {
            parts.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(f.substr(std::min(start, f.size())));
    return parts;
}

NumberText formatNumberSection(double v, std::string_view format) {
    if (auto fixed = zerosOnly(v, format)) return *std::move(fixed);
    Section s = parse(format);
    // Scaling precedes the rounding, which then applies to the number shown: 0.256 under "0%"
    // becomes 25.6 and then "26%".
    if (s.percent) v *= 100;
    for (int i = 0; i < s.scale; ++i) v /= 1000;

    DecimalDigits d = DecimalDigits::of(v);
    int exponent = 0;
    if (s.scientific) {
        int places = std::max(1, s.intPlaces);
        // A value of 0 has no leading digit to align, so its exponent stays 0.
        if (!d.digits.empty()) {
            // Moves the point so that the mantissa has `places` integer digits: 1234 under
            // "0.00E+00" goes from point 4 to 1, the exponent is 3, and the text is "1.23E+03".
            exponent = d.point - places;
            d.point = places;
            d.roundTo(s.fracPlaces);
            if (d.point > places) {  // rounding carried into a new digit
                // 9.999 rounded to one decimal is 10.0, so 999.9 under "0.0E+0" becomes "1.0E+3".
                ++exponent;
                d.point = places;
            }
        }
    } else {
        d.roundTo(s.fracPlaces);
    }
    NumberText out;
    out.zero = d.digits.empty();

    std::string intDigits = d.integerDigits();
    std::string fracDigits = d.fractionDigits(s.fracPlaces);

    // Integer placeholders, left to right; from the leftmost "0" on every
    // position shows a digit.
    std::vector<const NumberToken*> intSlots;
    for (const auto& t : s.tokens)
        if ((t.kind == NumberPart::Zero || t.kind == NumberPart::Hash) && !t.fraction) intSlots.push_back(&t);
    int P = static_cast<int>(intSlots.size());
    int firstZero = P;
    for (int i = 0; i < P; ++i)
        if (intSlots[static_cast<size_t>(i)]->kind == NumberPart::Zero) {
            firstZero = i;
            break;
        }
    // Digits beyond the placeholders are kept, and missing ones are filled with zeros from the
    // first "0" on: 5 gives "005" under "0##" but "5" under "##0".
    int shown = std::max(static_cast<int>(intDigits.size()), P - firstZero);
    std::string padded =
        std::string(static_cast<size_t>(std::max(0, shown - static_cast<int>(intDigits.size()))), '0') + intDigits;
    // padded holds every integer digit shown; the first `extra` of them go to the first slot.
    int extra = std::max(0, static_cast<int>(padded.size()) - P);

    // Fraction placeholders: trailing "#" positions drop their zeros.
    std::vector<const NumberToken*> fracSlots;
    for (const auto& t : s.tokens)
        if ((t.kind == NumberPart::Zero || t.kind == NumberPart::Hash) && t.fraction) fracSlots.push_back(&t);
    int lastFrac = static_cast<int>(fracSlots.size());
    // 1.5 under "0.0##" has the digits "500"; the two "#" zeros go and the loop stops at the "0"
    // slot.
    while (lastFrac > 0 && fracSlots[static_cast<size_t>(lastFrac - 1)]->kind == NumberPart::Hash &&
           fracDigits[static_cast<size_t>(lastFrac - 1)] == '0')
        --lastFrac;

    int slot = 0, frac = 0;
    bool groupedDone = false;
    for (const auto& t : s.tokens) {
        switch (t.kind) {
            case NumberPart::Zero:
            case NumberPart::Hash:
                if (t.fraction) {
                    if (frac < lastFrac) out.text += fracDigits[static_cast<size_t>(frac)];
                    ++frac;
                    break;
                }
                if (s.grouping) {
                    // Grouped digits are written whole at the first integer placeholder; the
                    // others add nothing, and literal text between them follows the number.
                    if (!groupedDone) out.text += group(padded);
                    groupedDone = true;
                    break;
                }
                {
                    // Slot i shows padded digits aligned from the right.
                    int fromRight = P - 1 - slot;
                    int idx = static_cast<int>(padded.size()) - 1 - fromRight;
                    // 12345 under "0-00" has two digits more than slots: the first slot writes
                    // "12" and then its own "3", and the rest follow as "-45".
                    if (slot == 0 && extra > 0) out.text += padded.substr(0, static_cast<size_t>(extra));
                    if (idx >= 0 && idx >= (slot == 0 ? extra : 0)) out.text += padded[static_cast<size_t>(idx)];
                    ++slot;
                }
                break;
            // Written even when no decimal follows: 2 under "0.##" gives "2.".
            case NumberPart::Point: out.text += '.'; break;
            case NumberPart::Literal: out.text += t.text; break;
            case NumberPart::Exponent: {
                out.text += t.text;
                // A negative exponent shows its sign under "E-" as well as "E+"; only the "+"
                // depends on the format.
                if (exponent < 0) out.text += '-';
                else if (t.plus) out.text += '+';
                std::string e = std::to_string(std::abs(exponent));
                if (static_cast<int>(e.size()) < t.expDigits)
                    e.insert(0, static_cast<size_t>(t.expDigits) - e.size(), '0');
                out.text += e;
                break;
            }
        }
    }
    return out;
}

}  // namespace vb::detail
