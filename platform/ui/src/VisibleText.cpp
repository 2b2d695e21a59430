/*
 * Makes control characters and undecodable bytes visible as escapes, walking the text one UTF-8
 * character at a time and copying the rest through unchanged. The line-break mode decides whether
 * newlines and tabs act as layout or are escaped like the others.
 */
#include "ui/VisibleText.h"

#include <cstdio>

#include "ui/Printing.h"
#include "vb/Utf8.h"

namespace ui {

namespace {

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    out += buf;
}

}  // namespace

std::string visibleText(std::string_view text, LineBreaks lineBreaks) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    size_t lineStart = 0;  // where the line being written begins in `out`
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp = vb::utf8::decode(text, pos);
        // A real U+FFFD takes three bytes, so an advance of one marks a byte that failed to
        // decode; a stray 0xFF comes out as \xff.
        bool invalidByte = cp == 0xFFFD && pos - start == 1;
        if (invalidByte) {
            appendHex(out, "\\x", static_cast<unsigned char>(text[start]), 2);
        } else if (cp == '\n') {
            out += lineBreaks == LineBreaks::Keep ? "\n" : "\\n";
            lineStart = out.size();
        } else if (cp == '\r') {
            // With Keep, the CR of a CRLF is dropped, since the newline after it already breaks
            // the line.
            bool endsLine = lineBreaks == LineBreaks::Keep && pos < text.size() && text[pos] == '\n';
            if (!endsLine) out += "\\r";
        } else if (cp == '\t' && lineBreaks == LineBreaks::Keep) {
            // Laid out over several lines, a tab moves on to the next stop of
            // eight columns, as a terminal shows it.
            out.append(static_cast<size_t>(8 - displayWidth(out.substr(lineStart)) % 8), ' ');
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == 0x7F) {
            appendHex(out, "\\x", static_cast<unsigned>(cp), 2);
        } else if (cp >= 0x80 && cp <= 0x9F) {
            appendHex(out, "\\u", static_cast<unsigned>(cp), 4);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace ui
