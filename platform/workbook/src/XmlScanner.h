#pragma once
// The scanner under XmlEvents, over a handler of its own type so that a
// part read many thousand events long (a sheet) has its handler called
// inline rather than through a function object for every event. The
// handler has start(name, attributes), end(name), text(text) and
// wantsText() (false: character data is checked, not handed over). It
// reads and refuses exactly what XmlEvents.h says.
//
//     XmlBuffers buffers;                       // kept from part to part
//     parseXml(xml, "xl/worksheets/sheet1.xml", handler, buffers);  // throws WorkbookError
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "XmlEvents.h"
#include "workbook/Workbook.h"

namespace workbook {

namespace xmlscan {

// Bytes that may stand in a name (a name also begins with none of "-.0-9").
inline constexpr std::array<bool, 256> kXmlNameByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                             (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' || c == '.' ||
                                             c >= 0x80;
    return table;
}();

// Bytes that may begin a name.
inline constexpr std::array<bool, 256> kXmlNameStartByte = [] {
    std::array<bool, 256> table = kXmlNameByte;
    for (char c : {'-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        table[static_cast<unsigned char>(c)] = false;
    return table;
}();

// Bytes of character data or an attribute value that ask for a closer look:
// a control character, the first byte of a UTF-8 sequence, '&' and '<'.
inline constexpr std::array<bool, 256> kXmlSpecialByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = c < 0x20 || c >= 0x80 || c == '&' || c == '<';
    return table;
}();

// Bytes of the names the quick roads below take: ASCII letters and digits
// (no prefix, no '-', '.' or '_': those go the general way).
inline constexpr std::array<bool, 256> kXmlPlainNameByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return table;
}();

// Bytes of a value or text the quick roads take as they stand: printable
// ASCII but '"', '&' and '<' (no reference, nothing to check or replace).
inline constexpr std::array<bool, 256> kXmlPlainValueByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '&' && c != '<';
    return table;
}();

inline bool isXmlLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The line ends in [from, to): looked for with memchr, as the parts hold few.
inline std::ptrdiff_t countXmlLines(const char* from, const char* to) {
    std::ptrdiff_t lines = 0;
    while (from < to) {
        const void* at = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (!at) break;
        ++lines;
        from = static_cast<const char*>(at) + 1;
    }
    return lines;
}

inline std::string_view xmlLocalName(std::string_view name) {
    // Names are short: looked through inline from the end.
    for (std::size_t i = name.size(); i > 0; --i)
        if (name[i - 1] == ':') return name.substr(i);
    return name;
}

inline void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

inline bool isXmlChar(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The names of the open elements, innermost last: a stack whose room is
// kept, so that opening an element (a sheet's every cell and value) is a
// store, not a call to grow a vector.
class XmlOpenNames {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::string_view back() const { return names_[size_ - 1]; }
    std::string_view& operator[](std::size_t i) { return names_[i]; }
    void pop_back() { --size_; }
    [[gnu::always_inline]] void push_back(std::string_view name) {
        if (size_ == names_.size()) grow();
        names_[size_++] = name;
    }

private:
    [[gnu::noinline]] void grow() { names_.resize(2 * size_ + 8); }

    std::vector<std::string_view> names_;
    std::size_t size_ = 0;
};

// Thrown within the scanner when a token may go on in the next piece.
struct XmlTokenGoesOn {};

template <typename Handler>
class XmlScanner {
public:
    XmlScanner(const std::string& part, Handler& handler, XmlBuffers& buffers)
        : part_(part),
          handler_(handler),
          attributes_(buffers.attributes),
          pairs_(buffers.attributes.pairs_),
          attributeText_(buffers.attributeText),
          text_(buffers.text),
          window_(buffers.window) {}

    void parseWhole(std::string_view xml) {
        scan(xml.data(), xml.data() + xml.size(), true);
        ended();
    }

    // The document as readSome(into, room) hands it over, a piece at a time
    // (0 at its end): the pieces read so far are held only back to the
    // token that goes on in the next one.
    template <typename ReadSome>
    void parsePieces(ReadSome&& readSome) {
        std::size_t held = 0;  // the window's bytes that hold the document
        for (;;) {
            if (window_.size() - held < kXmlPiece / 2) window_.resize(held + kXmlPiece);
            const std::size_t got = readSome(window_.data() + held, window_.size() - held);
            if (got == 0) break;
            held += got;
            const char* stop = scan(window_.data(), window_.data() + held, false);
            const auto used = static_cast<std::size_t>(stop - window_.data());
            linesBefore_ += countXmlLines(window_.data(), stop);
            keepOpenNames();
            held -= used;
            std::memmove(window_.data(), stop, held);
        }
        scan(window_.data(), window_.data() + held, true);
        ended();
    }

private:
    static constexpr std::size_t kXmlPiece = std::size_t{1} << 18;

    // The tokens in [from, to). Unless `last`, stops before a token that may
    // go on past `to` and answers where it begins.
    const char* scan(const char* from, const char* to, bool last) {
        lineStart_ = p_ = from;
        end_ = to;
        last_ = last;
        const char* token = p_;
        try {
            if (!markSkipped_) {
                if (end_ - p_ < 3) goesOn();
                if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a byte-order mark
                markSkipped_ = true;
            }
            while (p_ < end_) {
                token = p_;
                if (*p_ != '<') {
                    characters();
                    continue;
                }
                if (end_ - p_ < 2) goesOnOrFail(p_, "unclosed token");
                switch (p_[1]) {
                    case '?': skipPast(p_ + 2, "?>", "unclosed processing instruction"); break;
                    case '!': declaration(); break;
                    case '/':
                        if (!plainEndTag()) endTag();
                        break;
                    default:
                        if (!plainStartTag()) startTag();
                        break;
                }
            }
        } catch (const XmlTokenGoesOn&) {
            return token;
        }
        return p_;
    }

    void ended() {
        if (!rootSeen_) fail(end_, "no element found");
        if (!open_.empty()) fail(end_, "unclosed element <" + std::string(open_.back()) + ">");
    }

    [[noreturn]] void fail(const char* at, const std::string& what) const {
        const auto line = 1 + linesBefore_ + countXmlLines(lineStart_, std::min(at, end_));
        throw WorkbookError(part_ + " is damaged: " + what + " at line " + std::to_string(line));
    }

    // At the end of a piece that is not the last, the token is read again
    // with the next piece.
    void goesOn() const {
        if (!last_) throw XmlTokenGoesOn{};
    }
    [[noreturn]] void goesOnOrFail(const char* at, const std::string& what) const {
        goesOn();
        fail(at, what);
    }

    // The names of the open elements point into the text read; before the
    // pieces read through are dropped, they are copied out (a few names
    // once a piece, rather than every name as it opens).
    void keepOpenNames() {
        std::vector<std::string> kept;
        kept.reserve(open_.size());
        for (std::size_t i = 0; i < open_.size(); ++i) kept.emplace_back(open_[i]);
        openNames_.swap(kept);
        for (std::size_t i = 0; i < open_.size(); ++i) open_[i] = openNames_[i];
    }

    void skipPast(const char* from, std::string_view close, const char* unclosed) {
        std::string_view rest(from, static_cast<std::size_t>(end_ - from));
        auto at = rest.find(close);
        if (at == std::string_view::npos) goesOnOrFail(p_, unclosed);
        p_ = from + at + close.size();
    }

    // Comments, CDATA sections; a document type declaration is refused.
    void declaration() {
        std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        if (rest.size() < 9) goesOn();
        if (rest.substr(0, 4) == "<!--") return skipPast(p_ + 4, "-->", "unclosed comment");
        if (rest.substr(0, 9) == "<![CDATA[") {
            if (open_.empty()) fail(p_, "a CDATA section outside the root element");
            const char* begin = p_ + 9;
            skipPast(begin, "]]>", "unclosed CDATA section");
            deliver(begin, p_ - 3, false);
            return;
        }
        if (rest.substr(0, 9) == "<!DOCTYPE") fail(p_, "a document type declaration is not allowed");
        fail(p_, "not well-formed");
    }

    std::string_view name(const char* at) {
        const char* q = at;
        while (q < end_ && kXmlNameByte[static_cast<unsigned char>(*q)]) ++q;
        if (q == end_) goesOn();
        if (q == at || !kXmlNameStartByte[static_cast<unsigned char>(*at)]) fail(at, "not well-formed");
        return {at, static_cast<std::size_t>(q - at)};
    }

    void skipBlanks() {
        // Every blank is at most ' ': one comparison for the byte that is none.
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' && isXmlBlank(*p_)) ++p_;
    }

    // The quick roads. Most tags of a long part (a sheet's rows and cells)
    // are written one way: a plain name, attributes `name="value"` one
    // blank apart, values of printable ASCII without references. Such a tag
    // is read here in one pass and handed over as startTag() would; on any
    // other byte, at the end of the bytes there, or where the general road
    // would refuse the tag, nothing is kept and false sends the tag the
    // general way, which reads it, or refuses it with its own message.
    bool plainStartTag() {
        if (open_.empty()) return false;  // the root, or junk after it
        const char* q = p_ + 1;
        const char* const nameBegin = q;
        while (q < end_ && kXmlPlainNameByte[static_cast<unsigned char>(*q)]) ++q;
        if (!isXmlLetter(*nameBegin)) return false;
        const std::string_view element(nameBegin, static_cast<std::size_t>(q - nameBegin));
        pairs_.clear();
        bool selfClosed = false;
        for (;;) {
            if (q >= end_) return false;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 >= end_ || q[1] != '>') return false;
                q += 2;
                selfClosed = true;
                break;
            }
            if (*q != ' ') return false;
            const char* const attributeBegin = ++q;
            while (q < end_ && kXmlPlainNameByte[static_cast<unsigned char>(*q)]) ++q;
            // A namespace declaration ("xmlns") goes the general way, which leaves it out.
            if (q + 1 >= end_ || !isXmlLetter(*attributeBegin) || *attributeBegin == 'x' || q[0] != '=' ||
                q[1] != '"')
                return false;
            const std::string_view attribute(attributeBegin, static_cast<std::size_t>(q - attributeBegin));
            q += 2;
            const char* const valueBegin = q;
            while (q < end_ && kXmlPlainValueByte[static_cast<unsigned char>(*q)]) ++q;
            if (q >= end_ || *q != '"') return false;
            // A second attribute of the name: refused by the general road.
            for (const auto& pair : pairs_)
                if (sameXmlName(pair.first, attribute)) return false;
            pairs_.emplace_back(attribute, std::string_view(valueBegin, static_cast<std::size_t>(q - valueBegin)));
            ++q;
        }
        p_ = q;
        handler_.start(element, attributes_);
        if (selfClosed) handler_.end(element);
        else open_.push_back(element);
        return true;
    }

    // "</name>" closing the element open, its name plain.
    bool plainEndTag() {
        if (open_.empty()) return false;
        const std::string_view open = open_.back();
        const char* const nameBegin = p_ + 2;
        if (end_ - nameBegin <= static_cast<std::ptrdiff_t>(open.size()) || nameBegin[open.size()] != '>')
            return false;
        for (std::size_t i = 0; i < open.size(); ++i)
            if (nameBegin[i] != open[i] || !kXmlPlainNameByte[static_cast<unsigned char>(open[i])]) return false;
        if (!isXmlLetter(open[0])) return false;
        const std::string_view element(nameBegin, open.size());
        p_ = nameBegin + open.size() + 1;
        open_.pop_back();
        handler_.end(element);
        return true;
    }

    void startTag() {
        if (rootSeen_ && open_.empty()) fail(p_, "junk after the document element");
        const std::string_view element = name(p_ + 1);
        p_ += 1 + element.size();
        // Values whose references are replaced go to one buffer, and are
        // pointed at once the tag is read (the buffer no longer moves then).
        pairs_.clear();
        qualified_.clear();
        replaced_.clear();
        attributeText_.clear();
        bool selfClosed = false;
        for (;;) {
            const char* before = p_;
            skipBlanks();
            if (p_ >= end_) goesOnOrFail(p_, "unclosed token");
            if (*p_ == '>') {
                ++p_;
                break;
            }
            if (*p_ == '/') {
                if (p_ + 1 >= end_) goesOnOrFail(p_, "not well-formed");
                if (p_[1] != '>') fail(p_, "not well-formed");
                p_ += 2;
                selfClosed = true;
                break;
            }
            if (p_ == before) fail(p_, "not well-formed");
            const std::string_view attribute = name(p_);
            p_ += attribute.size();
            skipBlanks();
            if (p_ >= end_) goesOnOrFail(p_, "not well-formed");
            if (*p_ != '=') fail(p_, "not well-formed");
            ++p_;
            skipBlanks();
            if (p_ >= end_) goesOnOrFail(p_, "not well-formed");
            if (*p_ != '"' && *p_ != '\'') fail(p_, "not well-formed");
            const char quote = *p_++;
            // Values of a sheet's tags are a few bytes: looked through inline.
            const char* close = p_;
            while (close < end_ && *close != quote) ++close;
            if (close == end_) goesOnOrFail(p_, "unclosed token");
            for (const auto& other : qualified_)
                if (sameXmlName(other, attribute)) fail(p_, "duplicate attribute " + std::string(attribute));
            qualified_.push_back(attribute);
            const bool replacing = needsReplacing(p_, close, true);
            // Namespace declarations are no attributes of the element.
            if (attribute[0] != 'x' || (attribute != "xmlns" && attribute.substr(0, 6) != "xmlns:")) {
                if (replacing) {
                    replaced_.push_back({pairs_.size(), attributeText_.size()});
                    replaceInto(attributeText_, p_, close, true);
                }
                pairs_.emplace_back(xmlLocalName(attribute),
                                    std::string_view(p_, static_cast<std::size_t>(close - p_)));
            }
            p_ = close + 1;
        }
        for (std::size_t i = 0; i < replaced_.size(); ++i) {
            const std::size_t from = replaced_[i].second;
            const std::size_t to = i + 1 < replaced_.size() ? replaced_[i + 1].second : attributeText_.size();
            pairs_[replaced_[i].first].second = std::string_view(attributeText_).substr(from, to - from);
        }
        rootSeen_ = true;
        const std::string_view local = xmlLocalName(element);
        handler_.start(local, attributes_);
        if (selfClosed) {
            handler_.end(local);
        } else {
            open_.push_back(element);
        }
    }

    void endTag() {
        const std::string_view element = name(p_ + 2);
        const char* at = p_;
        p_ += 2 + element.size();
        skipBlanks();
        if (p_ >= end_) goesOnOrFail(at, "not well-formed");
        if (*p_ != '>') fail(at, "not well-formed");
        ++p_;
        if (open_.empty() || !sameXmlName(open_.back(), element))
            fail(at, "mismatched tag </" + std::string(element) + ">");
        open_.pop_back();
        handler_.end(xmlLocalName(element));
    }

    void characters() {
        const char* begin = p_;
        if (!open_.empty()) {
            // Plain text up to the next tag (a cell's value): handed over as
            // it stands; anything else is looked at below from its start.
            const char* q = p_;
            while (q < end_ && kXmlPlainValueByte[static_cast<unsigned char>(*q)]) ++q;
            if (q < end_ && *q == '<') {
                p_ = q;
                if (handler_.wantsText()) handler_.text(std::string_view(begin, static_cast<std::size_t>(q - begin)));
                return;
            }
        }
        const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
        if (!lt) goesOn();
        p_ = lt ? lt : end_;
        if (open_.empty()) {
            for (const char* q = begin; q < p_; ++q)
                if (!isXmlBlank(*q))
                    fail(q, rootSeen_ ? "junk after the document element" : "text before the root element");
            return;
        }
        deliver(begin, p_, true);
    }

    // Character data: handed on as it stands when it holds no reference and
    // no carriage return, else with those replaced.
    void deliver(const char* begin, const char* end, bool references) {
        const bool replacing = needsReplacing(begin, end, false, references);
        if (!handler_.wantsText() || begin == end) return;
        if (!replacing) return handler_.text(std::string_view(begin, static_cast<std::size_t>(end - begin)));
        text_.clear();
        replaceInto(text_, begin, end, false, references);
        handler_.text(text_);
    }

    // Checks the bytes (UTF-8, no control characters) and tells whether
    // references, carriage returns (or, in an attribute, blanks) are to be
    // replaced.
    bool needsReplacing(const char* begin, const char* end, bool inAttribute, bool references = true) const {
        bool replacing = false;
        for (const char* q = begin; q < end; ++q) {
            const auto c = static_cast<unsigned char>(*q);
            if (!kXmlSpecialByte[c]) continue;
            if (c >= 0x80) {
                q = utf8(q, end) - 1;
            } else if (c < 0x20) {
                if (c == '\r' || (inAttribute && (c == '\n' || c == '\t'))) replacing = true;
                else if (c != '\n' && c != '\t') fail(q, "a control character");
            } else if (c == '&' && references) {
                replacing = true;
            } else if (c == '<' && inAttribute) {
                fail(q, "'<' in an attribute value");
            }
        }
        return replacing;
    }

    // The end of the UTF-8 sequence at q.
    const char* utf8(const char* q, const char* end) const {
        const auto c = static_cast<unsigned char>(*q);
        int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
        if (more < 0 || end - q <= more) fail(q, "not well-formed (invalid UTF-8)");
        unsigned long code = c & (0x3F >> more);
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(q[i]);
            if ((next & 0xC0) != 0x80) fail(q, "not well-formed (invalid UTF-8)");
            code = (code << 6) | (next & 0x3F);
        }
        if ((more == 2 && code < 0x800) || (more == 3 && code < 0x10000) || !isXmlChar(code))
            fail(q, "not well-formed (invalid UTF-8)");
        return q + 1 + more;
    }

    void replaceInto(std::string& out, const char* begin, const char* end, bool inAttribute,
                     bool references = true) const {
        const char* q = begin;
        while (q < end) {
            const char c = *q;
            if (c == '\r') {
                out += inAttribute ? ' ' : '\n';
                q += q + 1 < end && q[1] == '\n' ? 2 : 1;
            } else if (inAttribute && (c == '\n' || c == '\t')) {
                out += ' ';
                ++q;
            } else if (c == '&' && references) {
                q = reference(out, q, end);
            } else {
                const char* stop = q + 1;
                while (stop < end && *stop != '\r' && *stop != '&' && *stop != '\n' && *stop != '\t') ++stop;
                out.append(q, stop);
                q = stop;
            }
        }
    }

    // A character or entity reference at q ("&...;"), its character appended.
    const char* reference(std::string& out, const char* q, const char* end) const {
        const char* semicolon = static_cast<const char*>(std::memchr(q, ';', static_cast<std::size_t>(end - q)));
        if (!semicolon || semicolon - q > 12) fail(q, "an unclosed reference");
        const std::string_view ref(q + 1, static_cast<std::size_t>(semicolon - q - 1));
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            unsigned long code = 0;
            if (digits.empty()) fail(q, "a bad character reference");
            for (char d : digits) {
                int v = d >= '0' && d <= '9'          ? d - '0'
                        : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
                if (v < 0) fail(q, "a bad character reference");
                code = code * (hex ? 16 : 10) + static_cast<unsigned long>(v);
                if (code > 0x10FFFF) fail(q, "a bad character reference");
            }
            if (!isXmlChar(code)) fail(q, "a reference to an invalid character");
            appendUtf8(out, code);
        } else {
            fail(q, "an undefined entity &" + std::string(ref) + ";");
        }
        return semicolon + 1;
    }

    const std::string& part_;
    Handler& handler_;
    XmlAttributes& attributes_;
    std::vector<std::pair<std::string_view, std::string_view>>& pairs_;
    std::string& attributeText_;
    std::string& text_;
    std::string& window_;  // the pieces not yet read through
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    const char* lineStart_ = nullptr;  // where the text scanned counts its lines from
    std::ptrdiff_t linesBefore_ = 0;   // line ends in the pieces read through before
    bool last_ = true;
    bool markSkipped_ = false;
    XmlOpenNames open_;                   // the open elements, innermost last
    std::vector<std::string> openNames_;  // their names copied out of pieces dropped
    bool rootSeen_ = false;
    std::vector<std::string_view> qualified_;                    // the tag's attribute names as written
    std::vector<std::pair<std::size_t, std::size_t>> replaced_;  // pair index, offset in attributeText_
};

}  // namespace xmlscan

template <typename Handler>
void parseXml(std::string_view xml, const std::string& part, Handler& handler, XmlBuffers& buffers) {
    xmlscan::XmlScanner<Handler>(part, handler, buffers).parseWhole(xml);
}

// The same over a document read piece by piece: readSome(into, room)
// writes up to `room` more bytes and answers how many (0 at the end). The
// document is never held whole.
template <typename Handler, typename ReadSome>
void parseXmlPieces(ReadSome&& readSome, const std::string& part, Handler& handler, XmlBuffers& buffers) {
    xmlscan::XmlScanner<Handler>(part, handler, buffers).parsePieces(readSome);
}

}  // namespace workbook
