#pragma once
// The text and caret of an edit field, shared by the text box, the input
// box, the numeric boxes, the combo box and the grid's cell editor: typing,
// Backspace, Delete, Home/End/arrows (with Shift extending the selection),
// Ctrl+A, the selection (also as the mouse makes it), and the length limit
// in characters or in GBK bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class EditBuffer {
public:
    const std::string& text() const { return text_; }
    // Replaces the whole text; the caret goes to the start. Not limited by MaxLength.
    void setText(std::string t);

    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    std::string selText() const;
    void setSelStart(int v);   // clamps; clears the selection
    void setSelLength(int v);  // clamps
    // Replaces the selection (what SelText = ... does); limited by MaxLength.
    bool replaceSelection(std::string_view insert, bool limited = true);
    void selectAll();

    // The limit counts as the column the field feeds does (vb::gbk::columnLength):
    // GBK bytes (a character outside ASCII 2) or UTF-16 code units.
    int maxLength() const { return maxLength_; }  // 0: no limit
    void setMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }
    bool maxLengthInBytes() const { return inBytes_; }
    void setMaxLengthInBytes(bool v) { inBytes_ = v; }
    // Whether the field feeds a char or varchar column, which holds GBK text
    // only: so does one limited in bytes, whatever this says.
    bool holdsGbkOnly() const { return gbkOnly_ || inBytes_; }
    void setHoldsGbkOnly(bool v) { gbkOnly_ = v; }
    // What of `insert` fits when it replaces the selection.
    std::string fitting(std::string_view insert) const;
    // Whether all of `insert` fits in place of the selection.
    bool fits(std::string_view insert) const { return fitting(insert).size() == insert.size(); }
    // The first character of `insert` that the field cannot hold (one GBK
    // lacks, in a field that holds GBK only).
    std::optional<char32_t> unheldChar(std::string_view insert) const;

    // Keys; each returns true when the text changed.
    bool typeChar(int keyAscii);  // printable characters, 8 Backspace
    bool typeText(std::string_view text);
    bool keyDown(int keyCode, int shift);  // Delete, Home, End, Left, Right, Ctrl+A

    int length() const;  // characters
    // The caret: the moving end of the selection (characters); the anchor
    // its fixed end (the caret itself when nothing is selected).
    int caret() const;
    int anchor() const { return caret() == selStart_ ? selStart_ + selLength_ : selStart_; }
    // Selects from `anchor` to `caret` (characters, clamped); the caret ends at `caret`.
    void select(int anchor, int caret);
    // Selects the word at character `position`, as a double-click does: the
    // run of characters between blanks and line breaks that holds it (or the
    // run of blanks, or the line break).
    void selectWord(int position);

    // The edit-window messages, in GBK bytes (ui/MessageHook.h): EM_GETSEL's
    // result, EM_SETSEL (a negative end: the end of the text; a negative
    // start: no selection, the caret stays), the caret's x in pixels from the
    // left of the text in `font`.
    int64_t getSelMessage() const;
    void setSelMessage(int64_t start, int64_t end);
    int caretX(const class StdFont* font) const;

private:
    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int maxLength_ = 0;
    bool inBytes_ = false;
    bool gbkOnly_ = false;
    int anchor_ = 0;  // the fixed end of a selection made with Shift
};

}  // namespace ui
