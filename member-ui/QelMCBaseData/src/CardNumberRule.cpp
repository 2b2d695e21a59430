/*
 * Does the arithmetic of card numbers on digit strings, so numbers too long for 64 bits stay
 * exact. The functions are independent of each other and keep no state; a caller can advance a
 * running number, put it behind a prefix and finish it with a check digit.
 */
#include "CardNumberRule.h"

#include <algorithm>

namespace QelMCBaseData {

namespace {

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::optional<char> eanCheckDigit(const std::string& digits) {
    if ((digits.size() != 7 && digits.size() != 12) || !allDigits(digits)) return std::nullopt;
    int sum = 0;
    // Weights 3, 1, 3 ... from the rightmost data digit.
    for (size_t i = 0; i < digits.size(); ++i) {
        int d = digits[digits.size() - 1 - i] - '0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    // The outer remainder turns 10 into 0: "1234567" sums to 60, so its check digit is 0.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string appendCheckDigit(const std::string& code) {
    // A code that already has its full length loses its last character, whatever it was:
    // "12345679" becomes "12345670".
    size_t data = code.size() == 7 || code.size() == 8 ? 7 : code.size() == 12 || code.size() == 13 ? 12 : 0;
    if (data == 0) return code;
    auto check = eanCheckDigit(code.substr(0, data));
    if (!check) return code;
    return code.substr(0, data) + *check;
}

std::string addToNumber(const std::string& number, uint64_t step) {
    std::string digits = number.empty() ? "0" : number;
    std::string out;
    // The carry starts as the whole step and gives up one digit per place: 995 + 7 leaves 2 carry
    // 1, then 0 and 0, and the last 1 is put in front, giving 1002. Leading zeros survive, so
    // "0099" + 1 is "0100".
    uint64_t carry = step;
    for (size_t i = digits.size(); i-- > 0;) {
        uint64_t v = static_cast<uint64_t>(digits[i] - '0') + carry % 10;
        carry /= 10;
        if (v >= 10) {
            v -= 10;
            ++carry;
        }
        out.insert(out.begin(), static_cast<char>('0' + v));
    }
    while (carry > 0) {
        out.insert(out.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return out;
}

std::string faceNumber(const std::string& prefix, const std::string& running, size_t width) {
    std::string digits = running;
    // The running number is a value: leading zeros of the start come from the width.
    size_t first = digits.find_first_not_of('0');
    // All zeros shrink to a single "0". With prefix "A" and width 3, "0012" becomes "A012".
    digits = first == std::string::npos ? "0" : digits.substr(first);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return prefix + digits;
}

std::optional<std::vector<std::string>> excludedDigits(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // This also refuses an empty text, a trailing comma and blanks around a digit. Repeated
        // digits are kept.
        if (item.size() != 1 || item[0] < '0' || item[0] > '9') return std::nullopt;
        items.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

int64_t ruleLength(const std::string& prefix, const std::string& start, int64_t count, int64_t step, int randomDigits,
                   bool checkDigit) {
    // Start "001" with 500 cards in steps of 10 spans 5000, so 4 digits win over 3. The product
    // has to fit a signed 64-bit number.
    const int64_t span = static_cast<int64_t>(std::to_string(count * step).size());
    int64_t length = static_cast<int64_t>(rightTrimmed(prefix).size()) +
                     std::max<int64_t>(static_cast<int64_t>(rightTrimmed(start).size()), span) + randomDigits;
    // These are the two data lengths that eanCheckDigit accepts.
    if (checkDigit && (length == 7 || length == 12)) ++length;
    return length;
}

}  // namespace QelMCBaseData
