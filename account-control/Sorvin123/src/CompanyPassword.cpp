/*
 * Turns a company password into the text stored in FPassword and back. Encoding puts the
 * configured key before the password, writes both as UTF-16LE bytes and codes these as printable
 * characters of 6 bits each. Decoding reverses the steps and cuts off as many characters as the
 * key has. Encoding, and reading any non-empty coded text, needs the key and raises an error when
 * none is set.
 */
#include "CompanyPassword.h"

#include <optional>

#include "Language.h"
#include "Sorvin123/ServiceSettings.h"
#include "automation/Error.h"
#include "system/SettingsStore.h"
#include "vb/Utf8.h"

namespace Sorvin123 {

// The characters run from 32 to 95. "A" is the bytes 41 00, which split into 16, 16 and 0 and give
// "00 "; the last group is padded with zero bits.
std::string Encode6Bit(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += static_cast<char>(((buffer >> bits) & 0x3F) + 32);
        }
    }
    if (bits > 0) out += static_cast<char>(((buffer << (6 - bits)) & 0x3F) + 32);
    return out;
}

std::vector<uint8_t> Decode6Bit(std::string_view coded) {
    if (coded.empty()) return {};
    // Rounded up, so one spare zero byte can remain: two bytes coded as three characters come back
    // as three. fromUtf16le reads whole pairs and drops it.
    std::vector<uint8_t> out((6 * coded.size() - 1) / 8 + 1, 0);
    uint32_t buffer = 0;
    int bits = 0;
    size_t next = 0;
    for (char c : coded) {
        buffer = (buffer << 6) | ((static_cast<unsigned char>(c) - 32) & 0x3F);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[next++] = static_cast<uint8_t>(buffer >> bits);
        }
    }
    return out;
}

std::vector<uint8_t> utf16leBytes(std::string_view utf8) {
    std::vector<uint8_t> out;
    auto unit = [&](uint32_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = vb::utf8::decode(utf8, pos);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00.
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

std::string fromUtf16le(const std::vector<uint8_t>& bytes) {
    std::string out;
    size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        char32_t u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            char32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                vb::utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Half of a pair on its own is no character and becomes U+FFFD.
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
        vb::utf8::append(out, u);
    }
    return out;
}

std::string companyPasswordKey() {
    auto value = sys::SettingsStore::current().value(kServiceKey, kCompanyPasswordKeyValue);
    if (value) {
        if (auto* text = std::get_if<std::string>(&*value); text && !text->empty()) return *text;
    }
    automation::raise(automation::err::InvalidCall, "QelSvrmgr.modMisc",
                      Translate("未设置公司密码密钥，不能设置或校验公司密码!") + " (" + kServiceKey + ", \"" +
                          kCompanyPasswordKeyValue + "\")");
}

std::string EncodeCompanyPassword(std::string_view password) {
    std::string text = companyPasswordKey();
    text += password;
    return Encode6Bit(utf16leBytes(text));
}

namespace {

// The text after the key, or nothing when the coded text is shorter than the key.
std::optional<std::string> afterKey(std::string_view coded) {
    // Only the key's length is used for reading, so a new key of another length would cut stored
    // passwords in the wrong place.
    size_t keyLength = vb::utf8::length(companyPasswordKey());
    std::string text = fromUtf16le(Decode6Bit(coded));
    size_t length = vb::utf8::length(text);
    if (length < keyLength) return std::nullopt;
    return text.substr(vb::utf8::offsetOf(text, keyLength));
}

}  // namespace

std::string DecodeCompanyPassword(std::string_view coded) {
    if (coded.empty()) return {};
    return afterKey(coded).value_or(std::string());
}

bool CheckCompanyPassword(std::string_view coded, std::string_view given) {
    // A company stored without a password accepts only an empty one, and the key is not needed.
    if (coded.empty()) return given.empty();
    auto rest = afterKey(coded);
    if (!rest) return false;
    // Exactly the same characters: no locale's rules decide what matches.
    return *rest == given;
}

}  // namespace Sorvin123
