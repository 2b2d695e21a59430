/*
 * Keeps the UTF-8 text of an edit field with its selection, and applies typing, keys and selection
 * messages to them. Positions are counted in characters: selStart_ is the lower end, selLength_
 * the extent and anchor_ the end that stays put while the caret moves. Typing and deleting go
 * through replaceSelection, which turns character positions into byte offsets, while the two
 * message methods translate to and from GBK offsets.
 */
#include "ui/EditBuffer.h"

#include <algorithm>

#include "ui/TextMetrics.h"
#include "ui/TextUnits.h"
#include "ui/Types.h"
#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace ui {

int EditBuffer::length() const { return static_cast<int>(charCount(text_)); }

// The caret is the end opposite the anchor: with start 2 and length 3, an anchor of 2 puts it at
// 5, an anchor of 5 at 2.
int EditBuffer::caret() const { return (selLength_ > 0 && anchor_ == selStart_) ? selStart_ + selLength_ : selStart_; }

// The ends may come in either order: select(5, 2) selects three characters from 2 and leaves the
// caret at 2.
void EditBuffer::select(int anchor, int caret) {
    anchor = std::clamp(anchor, 0, length());
    caret = std::clamp(caret, 0, length());
    selStart_ = std::min(anchor, caret);
    selLength_ = std::abs(caret - anchor);
    anchor_ = anchor;
}

void EditBuffer::selectWord(int position) {
    std::u32string chars;
    for (size_t at = 0; at < text_.size();) chars += vb::utf8::decode(text_, at);
    const int length = static_cast<int>(chars.size());
    if (length == 0) return select(0, 0);
    // A double-click right of the last character is on that character's word.
    position = std::clamp(position, 0, length - 1);
    // A word, a run of blanks or a line break (a several-line box's CR LF):
    // a word never reaches over a line break into the next line.
    enum Kind { Word, Blank, Break };
    auto kind = [&](int at) {
        const char32_t c = chars[static_cast<size_t>(at)];
        return c == U' ' || c == U'\t' ? Blank : c == U'\r' || c == U'\n' ? Break : Word;
    };
    const Kind on = kind(position);
    // Grows both ways while the kind stays the same: in "ab  cd", position 2 selects the two
    // blanks, 2 to 4.
    int start = position, end = position + 1;
    while (start > 0 && kind(start - 1) == on) --start;
    while (end < length && kind(end) == on) ++end;
    select(start, end);
}

int64_t EditBuffer::getSelMessage() const {
    auto a = static_cast<int64_t>(gbkOffsetOfChar(text_, static_cast<size_t>(selStart_)));
    auto b = static_cast<int64_t>(gbkOffsetOfChar(text_, static_cast<size_t>(selStart_ + selLength_)));
    // The start sits in the low 16 bits and the end above them: offsets 2 and 3 give 2 + 3 * 65536
    // = 196610.
    return a | (b << 16);
}

void EditBuffer::setSelMessage(int64_t start, int64_t end) {
    // A negative start drops the selection at the caret. A negative end means the end of the text,
    // so (0, -1) selects everything.
    if (start < 0) {
        select(caret(), caret());
        return;
    }
    int a = static_cast<int>(charIndexOfGbkOffset(text_, static_cast<size_t>(start)));
    int b = end < 0 ? length() : static_cast<int>(charIndexOfGbkOffset(text_, static_cast<size_t>(end)));
    select(a, b);
}

int EditBuffer::caretX(const StdFont* font) const {
    return textExtent(font, charSubstr(text_, 0, static_cast<size_t>(caret()))).width;
}

void EditBuffer::setText(std::string t) {
    // The old selection could reach past the new text, so it goes back to the start. maxLength_ is
    // not applied here.
    text_ = std::move(t);
    selStart_ = 0;
    selLength_ = 0;
    anchor_ = 0;
}

std::string EditBuffer::selText() const {
    return charSubstr(text_, static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void EditBuffer::setSelStart(int v) {
    // Setting the start drops the selection, so a caller sets the start first and the length after
    // it.
    selStart_ = std::clamp(v, 0, length());
    selLength_ = 0;
    anchor_ = selStart_;
}

void EditBuffer::setSelLength(int v) { selLength_ = std::clamp(v, 0, length() - selStart_); }

void EditBuffer::selectAll() {
    selStart_ = 0;
    selLength_ = length();
    anchor_ = 0;
}

std::string EditBuffer::fitting(std::string_view insert) const {
    if (maxLength_ <= 0) return std::string(insert);
    std::string rest = charSubstr(text_, 0, static_cast<size_t>(selStart_)) +
                       charSubstr(text_, static_cast<size_t>(selStart_ + selLength_));
    auto measure = [this](std::string_view s) { return static_cast<int>(vb::gbk::columnLength(s, !inBytes_)); };
    // The selected text is about to be replaced and takes no room: with a limit of 10 and a text
    // measuring 8, 3 of it selected, 5 are left.
    int room = maxLength_ - measure(rest);
    if (room <= 0) return {};
    std::string out;
    size_t i = 0;
    while (i < insert.size()) {
        // Steps by whole characters, so the cut never falls inside a multi-byte one.
        size_t next = byteOffsetOfChar(insert.substr(i), 1) + i;
        std::string candidate = out + std::string(insert.substr(i, next - i));
        if (measure(candidate) > room) break;
        out = std::move(candidate);
        i = next;
    }
    return out;
}

std::optional<char32_t> EditBuffer::unheldChar(std::string_view insert) const {
    if (!holdsGbkOnly()) return std::nullopt;
    return vb::gbk::firstOutsideGbk(insert);
}

bool EditBuffer::replaceSelection(std::string_view insert, bool limited) {
    std::string piece = limited ? fitting(insert) : std::string(insert);
    // False tells the caller that the text is unchanged. An empty piece with a selection goes on
    // and deletes it.
    if (piece.empty() && selLength_ == 0) return false;
    size_t a = byteOffsetOfChar(text_, static_cast<size_t>(selStart_));
    size_t b = byteOffsetOfChar(text_, static_cast<size_t>(selStart_ + selLength_));
    text_ = text_.substr(0, a) + piece + text_.substr(b);
    selStart_ += static_cast<int>(charCount(piece));
    selLength_ = 0;
    anchor_ = selStart_;
    return true;
}

bool EditBuffer::typeChar(int ascii) {
    if (ascii == key::Back) {
        if (selLength_ > 0) return replaceSelection("", false);
        if (selStart_ == 0) return false;
        // With nothing selected, Backspace selects the character before the caret and deletes it
        // as a selection.
        --selStart_;
        selLength_ = 1;
        return replaceSelection("", false);
    }
    // Only printable ASCII is taken here; other characters come in through typeText.
    if (ascii < 32 || ascii > 126) return false;
    char c = static_cast<char>(ascii);
    return replaceSelection(std::string_view(&c, 1));
}

bool EditBuffer::typeText(std::string_view t) { return replaceSelection(t); }

// Returns whether the text changed, not whether the key was used: moves and Ctrl+A return false.
bool EditBuffer::keyDown(int code, int shift) {
    bool extend = shift & vbShiftMask;
    int len = length();
    int caret = this->caret();
    auto moveTo = [&](int pos) {
        pos = std::clamp(pos, 0, len);
        if (extend) {
            // Shift keeps the fixed end: from caret 3, two Shift+Right select 3 to 5 and a
            // Shift+Left then shrinks that to 3 to 4.
            int from = (selLength_ > 0) ? anchor_ : caret;
            selStart_ = std::min(from, pos);
            selLength_ = std::abs(pos - from);
            anchor_ = from;
        } else {
            selStart_ = pos;
            selLength_ = 0;
            anchor_ = pos;
        }
    };
    if (code == 'A' && (shift & vbCtrlMask)) {
        selectAll();
        return false;
    }
    switch (code) {
        case key::Home: moveTo(0); return false;
        case key::End: moveTo(len); return false;
        case key::Left: moveTo(caret - 1); return false;
        case key::Right: moveTo(caret + 1); return false;
        case key::Delete:
            if (selLength_ == 0) {
                if (selStart_ >= len) return false;
                selLength_ = 1;
            }
            return replaceSelection("", false);
        default: return false;
    }
}

}  // namespace ui
