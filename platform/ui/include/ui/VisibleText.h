#pragma once
// Text from the database or typed by someone, made safe to print on a
// terminal: control characters are shown as escapes instead of being sent,
// so that a stored name holding ESC sequences cannot retitle, recolour or
// clear the screen of the person reading it.
//
//   std::cout << ui::visibleText(itemName) << "\n";
//   std::cout << ui::visibleText(message, ui::LineBreaks::Keep);  // several lines
//
// Escaped: C0 controls ("\n", "\r", "\t", others as "\x1b"; see LineBreaks), DEL ("\x7f"),
// the C1 controls U+0080..U+009F ("\u009b") and bytes that are not valid
// UTF-8 ("\xff"). Printable text, Chinese included, passes unchanged;
// backslashes stay as they are (paths read as paths). Never throws.
#include <string>
#include <string_view>

namespace ui {

enum class LineBreaks {
    Escape,  // one line: a line break shows as "\n"
    Keep,    // several lines: "\n" and "\r\n" end a line, a lone "\r" is escaped, a tab
             // moves to the next stop of eight columns (a server's message indents with them)
};

std::string visibleText(std::string_view text, LineBreaks lineBreaks = LineBreaks::Escape);

}  // namespace ui
