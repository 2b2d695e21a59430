/*
 * String functions over UTF-8 text in which positions and lengths are in characters and positions
 * start at 1, while slices are cut at byte offsets. Text compares work on lower-case code points;
 * where a slice must be copied, recorded byte offsets lead back to the original text, so it keeps
 * its case. Arguments out of range raise InvalidCall. Chr and Asc go through GBK codes, ChrW and
 * AscW through Unicode code points.
 */
#include "vb/Strings.h"

#include "CaseMap.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace vb {

using automation::raise;
namespace err = automation::err;

namespace {

// Run before counts and positions are cast to size_t, where a negative number would turn into a
// huge one.
void check(bool ok) {
    if (!ok) raise(err::InvalidCall);
}

// Text split into characters: code points (case-folded for text compares)
// and the byte offset where each starts (plus the end).
struct Chars {
    std::vector<char32_t> cps;
    // One longer than cps, so the index just past the last character is valid too; Replace and
    // Split rely on it for the tail.
    std::vector<size_t> offsets;
};

Chars charsOf(std::string_view s, bool fold) {
    Chars c;
    c.cps.reserve(s.size());
    c.offsets.reserve(s.size() + 1);
    size_t pos = 0;
    while (pos < s.size()) {
        c.offsets.push_back(pos);
        char32_t cp = utf8::decode(s, pos);
        // One code point folds to one, so an index into cps counts characters of the original,
        // even when the folded form has another byte length.
        c.cps.push_back(fold ? detail::toLower(cp) : cp);
    }
    c.offsets.push_back(s.size());
    return c;
}

// First match of `find` in `s` at character index >= from (0-based); npos when none.
size_t findChars(const Chars& s, const Chars& find, size_t from) {
    size_t n = s.cps.size(), m = find.cps.size();
    if (m > n) return std::string::npos;
    for (size_t i = from; i + m <= n; ++i) {
        size_t k = 0;
        while (k < m && s.cps[i + k] == find.cps[k]) ++k;
        if (k == m) return i;
    }
    return std::string::npos;
}

template <class F>
std::string mapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        size_t start = pos;
        char32_t cp = utf8::decode(s, pos);
        char32_t m = f(cp);
        if (m == cp) out.append(s.substr(start, pos - start));  // keeps invalid bytes as they are
        else utf8::append(out, m);
    }
    return out;
}

}  // namespace

std::string LTrim(std::string_view s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
    size_t i = s.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

int32_t Len(std::string_view s) { return static_cast<int32_t>(utf8::length(s)); }

std::string Left(std::string_view s, int32_t length) {
    check(length >= 0);
    return std::string(s.substr(0, utf8::offsetOf(s, static_cast<size_t>(length))));
}

std::string Right(std::string_view s, int32_t length) {
    check(length >= 0);
    size_t n = utf8::length(s);
    // Returns here before the subtraction below, which would wrap for a length above n.
    if (static_cast<size_t>(length) >= n) return std::string(s);
    return std::string(s.substr(utf8::offsetOf(s, n - static_cast<size_t>(length))));
}

std::string Mid(std::string_view s, int32_t start, std::optional<int32_t> length) {
    check(start >= 1 && (!length || *length >= 0));
    size_t from = utf8::offsetOf(s, static_cast<size_t>(start - 1));
    std::string_view rest = s.substr(from);
    if (!length) return std::string(rest);
    // Measured from the start of rest, so length counts characters from the start position.
    return std::string(rest.substr(0, utf8::offsetOf(rest, static_cast<size_t>(*length))));
}

int32_t InStr(std::string_view s, std::string_view find, CompareMethod compare) { return InStr(1, s, find, compare); }

int32_t InStr(int32_t start, std::string_view s, std::string_view find, CompareMethod compare) {
    check(start >= 1);
    // The order decides the empty cases: an empty s gives 0 even for an empty find, and so does a
    // start past the end; otherwise an empty find matches at start.
    if (s.empty()) return 0;
    size_t from = utf8::offsetOf(s, static_cast<size_t>(start - 1));
    if (from >= s.size()) return 0;
    if (find.empty()) return start;
    if (compare == CompareMethod::Binary) {
        // UTF-8 is self-synchronising: a byte match is a character match.
        size_t at = s.find(find, from);
        if (at == std::string_view::npos) return 0;
        // The byte index turns into a character position in the whole of s, not from start: "l" in
        // "héllo" is at byte 3 with 2 characters before it, so the result is 3.
        return static_cast<int32_t>(utf8::charsBefore(s, at)) + 1;
    }
    Chars hay = charsOf(s, true), needle = charsOf(find, true);
    size_t at = findChars(hay, needle, static_cast<size_t>(start - 1));
    return at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
}

int32_t InStrRev(std::string_view s, std::string_view find, int32_t start, CompareMethod compare) {
    check(start == -1 || start >= 1);
    Chars hay = charsOf(s, compare == CompareMethod::Text);
    Chars needle = charsOf(find, compare == CompareMethod::Text);
    size_t n = hay.cps.size(), m = needle.cps.size();
    // start names the last character a match may cover: "bc" in "abcabc" from 5 is found at 2, as
    // the later one ends at 6.
    size_t end = start == -1 ? n : static_cast<size_t>(start);
    if (end > n) return 0;
    if (m == 0) return static_cast<int32_t>(end);
    if (m > end) return 0;
    // The test runs before the decrement, so i goes from end - m down to 0 without wrapping below
    // it.
    for (size_t i = end - m + 1; i-- > 0;) {
        size_t k = 0;
        while (k < m && hay.cps[i + k] == needle.cps[k]) ++k;
        if (k == m) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

std::string UCase(std::string_view s) { return mapChars(s, detail::toUpper); }
std::string LCase(std::string_view s) { return mapChars(s, detail::toLower); }

int StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
    if (compare == CompareMethod::Binary) {
        int c = a.compare(b);  // byte order of UTF-8 is code point order
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Decodes both sides in step and stops at the first difference; when one text runs out first,
    // the shorter is the lesser.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = detail::toLower(utf8::decode(a, i));
        char32_t y = detail::toLower(utf8::decode(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, int32_t start, int32_t count,
                    CompareMethod compare) {
    check(start >= 1 && count >= -1);
    // The characters before start are dropped from the result, not copied: replacing "b" by "x" in
    // "abcabc" from 3 gives "caxc".
    std::string_view rest = s.substr(utf8::offsetOf(s, static_cast<size_t>(start - 1)));
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    out.reserve(rest.size());
    int32_t done = 0;
    if (compare == CompareMethod::Binary) {
        size_t pos = 0;
        while (count == -1 || done < count) {
            size_t at = rest.find(find, pos);
            if (at == std::string_view::npos) break;
            out.append(rest.substr(pos, at - pos));
            out.append(with);
            // The search goes on behind the match in the source text, so inserted text is never
            // searched again.
            pos = at + find.size();
            ++done;
        }
        out.append(rest.substr(pos));
        return out;
    }
    Chars hay = charsOf(rest, true), needle = charsOf(find, true);
    size_t i = 0;
    while (count == -1 || done < count) {
        size_t at = findChars(hay, needle, i);
        if (at == std::string::npos) break;
        out.append(rest.substr(hay.offsets[i], hay.offsets[at] - hay.offsets[i]));
        out.append(with);
        i = at + needle.cps.size();
        ++done;
    }
    out.append(rest.substr(hay.offsets[i]));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, int32_t limit, CompareMethod compare) {
    check(limit >= -1);
    std::vector<std::string> parts;
    // An empty text gives no parts, not one empty part.
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty() || limit == 1) {
        parts.emplace_back(s);
        return parts;
    }
    // Keeps one place free for the unsplit rest: "a,b,c" with limit 2 gives "a" and "b,c".
    auto room = [&] { return limit == -1 || static_cast<int32_t>(parts.size()) < limit - 1; };
    if (compare == CompareMethod::Binary) {
        size_t pos = 0;
        while (room()) {
            size_t at = s.find(delimiter, pos);
            if (at == std::string_view::npos) break;
            parts.emplace_back(s.substr(pos, at - pos));
            pos = at + delimiter.size();
        }
        // A delimiter at the end leaves an empty last part.
        parts.emplace_back(s.substr(pos));
        return parts;
    }
    Chars hay = charsOf(s, true), needle = charsOf(delimiter, true);
    size_t i = 0;
    while (room()) {
        size_t at = findChars(hay, needle, i);
        if (at == std::string::npos) break;
        parts.emplace_back(s.substr(hay.offsets[i], hay.offsets[at] - hay.offsets[i]));
        i = at + needle.cps.size();
    }
    parts.emplace_back(s.substr(hay.offsets[i]));
    return parts;
}

automation::Variant SplitArray(std::string_view s, std::string_view delimiter, int32_t limit, CompareMethod compare) {
    auto parts = Split(s, delimiter, limit, compare);
    auto array = automation::SafeArray::create(automation::VarType::String, {{0, static_cast<int32_t>(parts.size())}});
    for (size_t i = 0; i < parts.size(); ++i) array->data()[i] = automation::Variant(std::move(parts[i]));
    return automation::Variant(array);
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string JoinArray(const automation::Variant& array, std::string_view delimiter) {
    const auto& a = array.arr();
    // The null test comes first, since the dimensions are read through the pointer.
    if (!a || a->dimensions() != 1) raise(err::InvalidCall);
    std::string out;
    for (size_t i = 0; i < a->size(); ++i) {
        if (i) out.append(delimiter);
        out.append(a->data()[i].toString());
    }
    return out;
}

std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string> values) {
    // The list's array lives until the call ends, so the span over it stays valid.
    return fillPlaceholders(text, std::span<const std::string>(values.begin(), values.size()));
}

std::string fillPlaceholders(std::string_view text, std::span<const std::string> values) {
    std::string out(text);
    size_t at = 0;
    for (const std::string& value : values) {
        at = out.find("{}", at);
        // Values beyond the placeholders are ignored, and placeholders beyond the values stay as
        // "{}".
        if (at == std::string::npos) break;
        out.replace(at, 2, value);
        // Skips the inserted value, so a "{}" inside it is not filled by the next one.
        at += value.size();
    }
    return out;
}

std::string Space(int32_t count) {
    check(count >= 0);
    return std::string(static_cast<size_t>(count), ' ');
}

std::string String(int32_t count, std::string_view character) {
    check(count >= 0 && !character.empty());
    size_t pos = 0;
    utf8::decode(character, pos);
    // Just the first character is repeated, with all its bytes.
    std::string_view one = character.substr(0, pos);
    std::string out;
    out.reserve(one.size() * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) out.append(one);
    return out;
}

std::string String(int32_t count, int32_t charCode) { return String(count, Chr(charCode)); }

std::string Chr(int32_t code) {
    check(code >= -32768 && code <= 65535);
    // Codes above 32767 may come in as negative 16-bit numbers: -20319 is 45217.
    auto c = static_cast<uint16_t>(code < 0 ? code + 65536 : code);
    auto cp = gbk::charOf(c);
    if (!cp) {
        // A one-byte code without a character gives "?", a two-byte code raises the error.
        if (c > 0xFF) raise(err::InvalidCall);
        return "?";
    }
    return utf8::encode(*cp);
}

int32_t Asc(std::string_view s) {
    check(!s.empty());
    size_t pos = 0;
    auto code = gbk::codeOf(utf8::decode(s, pos));
    if (!code) return '?';
    // The reverse of the step in Chr: 45217 comes back as -20319.
    return *code > 0x7FFF ? static_cast<int32_t>(*code) - 65536 : *code;
}

std::string ChrW(int32_t codePoint) {
    check(codePoint >= -32768 && codePoint <= 0x10FFFF);
    if (codePoint < 0) codePoint += 65536;
    // Tested after the shift, because -10240 becomes 0xD800. Surrogates are halves of UTF-16 pairs
    // and not characters.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) raise(err::InvalidCall);
    return utf8::encode(static_cast<char32_t>(codePoint));
}

int32_t AscW(std::string_view s) {
    check(!s.empty());
    size_t pos = 0;
    // Not folded to 16 bits as in Asc, so a character beyond 0xFFFF gives its full code point.
    return static_cast<int32_t>(utf8::decode(s, pos));
}

}  // namespace vb
