#pragma once
// The number rule of batch card making: face numbers from a prefix and an
// exact running number (up to 20 digits, never through a double), the
// excluded digits, the GS1 check digit of EAN-8 and EAN-13 codes, and the
// length the rule can reach.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QelMCBaseData {

// The check digit of 7 (EAN-8) or 12 (EAN-13) digits; nullopt for anything else.
std::optional<char> eanCheckDigit(const std::string& digits);

// A code of 7 or 8 characters (12 or 13) gets the check digit of its first 7
// (12) in place of or after them; other codes, and codes that are not all
// digits, come back unchanged.
std::string appendCheckDigit(const std::string& code);

// number + step, in decimal, exactly (number holds digits only).
std::string addToNumber(const std::string& number, uint64_t step);

// prefix + the running number with leading zeros to the width (a longer
// number keeps all of its digits).
std::string faceNumber(const std::string& prefix, const std::string& running, size_t width);

// The excluded digits of "1,4": each item one digit; nullopt when an item
// is empty or not a digit from 0 to 9.
std::optional<std::vector<std::string>> excludedDigits(const std::string& text);

// The length a rule can reach: the prefix, the longer of the start number
// and count x step (64 bits), the random digits, and 1 for a check digit
// when that makes 7 or 12 an EAN length.
int64_t ruleLength(const std::string& prefix, const std::string& start, int64_t count, int64_t step, int randomDigits,
                   bool checkDigit);

}  // namespace QelMCBaseData
