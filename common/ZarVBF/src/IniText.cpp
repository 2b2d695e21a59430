/*
 * Turns the raw bytes of a settings file into UTF-8 text and lines, and UTF-8 text back into
 * UTF-16 bytes. Decoding picks the encoding from the leading mark, and without a mark from whether
 * the bytes pass as UTF-8. The functions keep no state.
 */
#include "IniText.h"

#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace ZarVBF::initext {

namespace {

// The lead byte tells how many continuation bytes (10xxxxxx) must follow; a sequence cut off by
// the end of the text fails. Empty and plain ASCII text pass.
bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (i + extra >= s.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string fromUtf16(std::string_view bytes, bool littleEndian) {
    std::string out;
    auto unit = [&](size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 < bytes.size()) {
                char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // U+1F600.
                    vb::utf8::append(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            c = 0xFFFD;
        } else if (c >= 0xDC00 && c < 0xE000) {
            c = 0xFFFD;
        }
        vb::utf8::append(out, c);
    }
    // An odd last byte is half a unit and becomes one U+FFFD.
    if (bytes.size() % 2 == 1) vb::utf8::append(out, 0xFFFD);
    return out;
}

}  // namespace

std::string decode(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return fromUtf16(bytes.substr(2), true);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return fromUtf16(bytes.substr(2), false);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // A marked file skips the GBK fallback even when its UTF-8 is broken.
        bytes.remove_prefix(3);
    } else if (!validUtf8(bytes)) {
        return vb::gbk::fromGbk(bytes);
    }
    if (validUtf8(bytes)) return std::string(bytes);
    // A marked UTF-8 file with broken sequences: keep what reads.
    std::string out;
    for (size_t pos = 0; pos < bytes.size();) vb::utf8::append(out, vb::utf8::decode(bytes, pos));
    return out;
}

std::string encodeUtf16le(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    auto put = [&](char32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = vb::utf8::decode(utf8, pos);
        // Characters above U+FFFF need two units: U+1F600 less 0x10000 is 0xF600, which splits
        // into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// Blank lines are kept, but a final line end adds no extra one: "a\r\n\r\nb\r\n" gives "a", "" and
// "b".
std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

}  // namespace ZarVBF::initext
