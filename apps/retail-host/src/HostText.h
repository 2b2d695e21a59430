#pragma once
// The host program's own texts. Each is written in Simplified Chinese, which
// is also the key of its translation into the user's language: the host's
// resource loader reads the translations that the build gathers from the
// host services, the components and apps/retail-host/resources
// (retail-host.<language>.txt). "{}" marks where the next argument goes.
// Arguments (names, typed input, text from the database) are shown with
// their control characters made visible, so that no text can drive the
// terminal.
//
//   out << tr("没有这个物料: {}", {number}) << '\n';
#include <initializer_list>
#include <string>
#include <string_view>

namespace retailhost {

std::string tr(std::string_view key, std::initializer_list<std::string_view> args = {});

// Text from outside (the database, typed input, a file) as the terminal
// shows it: control characters made visible.
std::string shown(std::string_view text);

// Text from outside over several lines (a server's message), as a terminal
// lays it out and as the dialogs show it: line breaks kept, tabs moved to
// stops of eight columns, other control characters made visible, each line
// after the first indented under it. For a text after a translated label,
// which tr's arguments would show on one line with "\n" and "\t".
std::string shownLines(std::string_view text);

// A text cut or padded with blanks to a number of terminal columns (a
// Chinese character takes two).
std::string paddedTo(const std::string& text, int columns);

}  // namespace retailhost
