#include "vb/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "automation/Error.h"
#include "vb/Utf8.h"

namespace vb::gbk {

namespace {

// An iconv descriptor for one direction; "CP936" is GBK with the euro sign
// at 0x80, as the Windows code page has it.
class Converter {
public:
    Converter(const char* to, const char* from) {
        cd_ = iconv_open(to, from);
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            std::string alt = std::string(from) == "CP936" ? "GBK" : from;
            std::string altTo = std::string(to) == "CP936" ? "GBK" : to;
            cd_ = iconv_open(altTo.c_str(), alt.c_str());
        }
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-8 and GBK on this system");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns false at an invalid or
    // unconvertible input sequence (with `in` left there).
    bool run(const char*& in, size_t& inLeft, std::string& out) {
        char buffer[512];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

// Both directions of the double-byte table, read once from iconv.
struct Tables {
    std::vector<uint16_t> codeOfChar;  // BMP code point -> GBK code (0: none)
    std::vector<char32_t> charOfCode;  // GBK code -> code point (0: none)

    Tables() : codeOfChar(0x10000, 0), charOfCode(0x10000, 0) {
        for (char32_t c = 0; c < 0x80; ++c) codeOfChar[c] = static_cast<uint16_t>(c), charOfCode[c] = c;
        Converter conv("UTF-8", "CP936");
        auto learn = [&](const char* bytes, size_t n, uint16_t code) {
            const char* in = bytes;
            size_t left = n;
            std::string out;
            if (!conv.run(in, left, out) || out.empty()) return;
            size_t pos = 0;
            char32_t cp = utf8::decode(out, pos);
            if (pos != out.size() || cp == 0xFFFD || cp >= 0x10000) return;
            charOfCode[code] = cp;
            if (codeOfChar[cp] == 0) codeOfChar[cp] = code;
        };
        for (int b = 0x80; b <= 0xFF; ++b) {
            char one = static_cast<char>(b);
            learn(&one, 1, static_cast<uint16_t>(b));
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                learn(two, 2, static_cast<uint16_t>(lead << 8 | trail));
            }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

std::optional<uint16_t> codeOf(char32_t cp) {
    if (cp < 0x80) return static_cast<uint16_t>(cp);
    if (cp >= 0x10000) return std::nullopt;
    uint16_t code = tables().codeOfChar[cp];
    if (code == 0) return std::nullopt;
    return code;
}

std::optional<char32_t> charOf(uint16_t code) {
    if (code < 0x80) return code;
    char32_t cp = tables().charOfCode[code];
    if (cp == 0) return std::nullopt;
    return cp;
}

int charBytes(char32_t cp) {
    if (cp < 0x80) return 1;
    auto code = codeOf(cp);
    return code && *code > 0xFF ? 2 : 1;
}

int32_t byteLength(std::string_view s) {
    int32_t n = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        auto c = static_cast<unsigned char>(s[pos]);
        if (c < 0x80) {
            ++pos;
            ++n;
            continue;
        }
        n += charBytes(utf8::decode(s, pos));
    }
    return n;
}

std::string byteLeft(std::string_view s, int32_t bytes) {
    if (bytes < 0) automation::raise(automation::err::InvalidCall);
    int32_t used = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t next = pos;
        int w = charBytes(utf8::decode(s, next));
        if (used + w > bytes) break;
        used += w;
        pos = next;
    }
    return std::string(s.substr(0, pos));
}

std::string byteMid(std::string_view s, int32_t start, std::optional<int32_t> length) {
    if (start < 1 || (length && *length < 0)) automation::raise(automation::err::InvalidCall);
    const int64_t first = start;  // byte positions from 1
    const int64_t last = length ? first + *length - 1 : INT64_MAX;
    int64_t at = 1;  // byte position of the current character
    size_t pos = 0, from = std::string_view::npos, to = 0;
    while (pos < s.size()) {
        size_t next = pos;
        int w = charBytes(utf8::decode(s, next));
        if (at >= first && at + w - 1 <= last) {
            if (from == std::string_view::npos) from = pos;
            to = next;
        } else if (at + w - 1 > last) {
            break;
        }
        at += w;
        pos = next;
    }
    if (from == std::string_view::npos) return {};
    return std::string(s.substr(from, to - from));
}

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`, and the column units of its character.
size_t sequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }
size_t columnUnits(unsigned char lead, bool unicode) {
    if (unicode) return lead >= 0xF0 ? 2 : 1;
    return lead < 0x80 ? 1 : 2;
}

}  // namespace

size_t columnLength(std::string_view s, bool unicode) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        n += columnUnits(lead, unicode);
        i += sequenceLength(lead);
    }
    return n;
}

namespace {

static_assert(std::endian::native == std::endian::little, "the scan reads eight bytes as a little-endian word");

constexpr char32_t kFirstIdeograph = 0x4E00, kLastIdeograph = 0x9FA5;

// Whether any of eight bytes is beyond ASCII, below a blank (a C0 control
// character) or DEL: the bytes the scan below must look at one by one.
bool anyNotPlain(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const std::uint64_t del = w ^ (0x7F * kOnes);
    return ((w | ((w - 0x20 * kOnes) & ~w) | ((del - kOnes) & ~del)) & kHighs) != 0;
}

}  // namespace

ColumnText scanForColumn(std::string_view s, bool unicode, bool keepsLineBreaks) {
    ColumnText scan;
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        // Plain ASCII eight bytes at a time: what most texts are.
        std::uint64_t w;
        if (i + 8 <= s.size() && (std::memcpy(&w, s.data() + i, 8), !anyNotPlain(w))) {
            // The last byte that is no blank (little-endian: byte k is bits 8k to 8k+7).
            if (const std::uint64_t marks = w ^ 0x2020202020202020ULL; marks != 0)
                scan.length = n + static_cast<size_t>((63 - std::countl_zero(marks)) / 8) + 1;
            n += 8;
            i += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 || lead == 0x7F) && !(keepsLineBreaks && (lead == '\t' || lead == '\n' || lead == '\r'))) {
                scan.refused = lead;
                scan.control = true;
                return scan;
            }
            ++n;
            ++i;
            if (lead != ' ') scan.length = n;
            continue;
        }
        // An ideograph of the basic CJK block (U+4E00 to U+9FA5, the bytes
        // E4 B8 80 to E9 BE A5), what a clerk's text beyond ASCII nearly
        // always is: GBK holds every one, and none is a control character.
        if (lead >= 0xE4 && lead <= 0xE9 && i + 2 < s.size()) {
            const auto second = static_cast<unsigned char>(s[i + 1]), third = static_cast<unsigned char>(s[i + 2]);
            if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80) {
                const char32_t c = (char32_t{lead & 0x0Fu} << 12) | (char32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
                if (c >= kFirstIdeograph && c <= kLastIdeograph) {
                    n += unicode ? 1 : 2;
                    i += 3;
                    scan.length = n;
                    continue;
                }
            }
        }
        size_t at = i;
        const char32_t c = utf8::decode(s, at);
        if (isControl(c) || (!unicode && !codeOf(c))) {
            scan.refused = c;
            scan.control = isControl(c);
            return scan;
        }
        // Counted and stepped as columnLength does, so that both agree on any
        // bytes; the bytes a broken sequence steps over are still read for a
        // control character (an ASCII one, or C1 as C2 80 to C2 9F).
        const size_t end = std::min(i + sequenceLength(lead), s.size());
        for (size_t k = at; k < end; ++k) {
            const auto b = static_cast<unsigned char>(s[k]);
            const auto next = k + 1 < s.size() ? static_cast<unsigned char>(s[k + 1]) : 0;
            const char32_t hidden = b < 0x80 ? b : b == 0xC2 && next >= 0x80 && next < 0xA0 ? next : U' ';
            if (isControl(hidden) && !(keepsLineBreaks && (hidden == '\t' || hidden == '\n' || hidden == '\r'))) {
                scan.refused = hidden;
                scan.control = true;
                return scan;
            }
        }
        n += columnUnits(lead, unicode);
        i = end;
        scan.length = n;
    }
    return scan;
}

std::string_view columnLeft(std::string_view s, size_t units, bool unicode) {
    size_t used = 0, i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t u = columnUnits(lead, unicode);
        if (used + u > units) break;
        used += u;
        i += sequenceLength(lead);
    }
    return s.substr(0, std::min(i, s.size()));
}

std::optional<char32_t> firstOutsideGbk(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = utf8::decode(s, pos);
        if (!codeOf(c)) return c;
    }
    return std::nullopt;
}

std::string toGbk(std::string_view s) {
    static std::mutex mutex;
    static Converter conv("CP936", "UTF-8");
    std::lock_guard lock(mutex);
    std::string out;
    out.reserve(s.size());
    const char* in = s.data();
    size_t left = s.size();
    while (!conv.run(in, left, out)) {
        // Skip the character GBK lacks (or the invalid byte) and write "?".
        size_t pos = static_cast<size_t>(in - s.data());
        utf8::decode(s, pos);
        out += '?';
        left -= pos - static_cast<size_t>(in - s.data());
        in = s.data() + pos;
    }
    return out;
}

std::string fromGbk(std::string_view s) {
    static std::mutex mutex;
    static Converter conv("UTF-8", "CP936");
    std::lock_guard lock(mutex);
    std::string out;
    out.reserve(s.size() * 3 / 2);
    const char* in = s.data();
    size_t left = s.size();
    while (!conv.run(in, left, out)) {
        utf8::append(out, 0xFFFD);
        ++in;
        --left;
    }
    return out;
}

}  // namespace vb::gbk
