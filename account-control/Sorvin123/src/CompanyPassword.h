#pragma once
// Company passwords as t_ad_Company.FPassWord stores them: the company
// password key put in front of the password, the UTF-16LE bytes of that text
// written six bits to a character (codes 32 to 95). The key is a setting
// ("CompanyPasswordKey" under kServiceKey) that `retail-host init` writes;
// without it company passwords are neither coded nor checked (error 5).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sorvin123 {

// Bits of the bytes, most significant first, six to a character (value + 32);
// a last group of 2 or 4 bits is filled with zero bits.
std::string Encode6Bit(const std::vector<uint8_t>& bytes);
// The bytes of a coded text: (6n - 1) \ 8 + 1 of them, bits left over dropped.
std::vector<uint8_t> Decode6Bit(std::string_view coded);

std::string EncodeCompanyPassword(std::string_view password);
// The password of a coded text (the characters after the key's).
std::string DecodeCompanyPassword(std::string_view coded);
// Whether `given` is the password of the coded text, compared exactly.
bool CheckCompanyPassword(std::string_view coded, std::string_view given);

// The key from the settings; error 5 naming the setting when it is not set.
std::string companyPasswordKey();

// UTF-16LE bytes of UTF-8 text and back (unpaired surrogates become U+FFFD;
// a last single byte is ignored).
std::vector<uint8_t> utf16leBytes(std::string_view utf8);
std::string fromUtf16le(const std::vector<uint8_t>& bytes);

}  // namespace Sorvin123
