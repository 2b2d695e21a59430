#pragma once
// Every message that reaches the clerk, noted as it reaches them, for one
// listener that keeps them: a program's record of what its clerks were told
// (retail-host writes it to the file RETAIL_TOLD_MESSAGES names, which the
// tests' walk of messages reads). The runtime notes the message boxes and
// dialogs of the dialog host and the terminal's refusals ("!!" lines); a
// program notes the roads of its own: a window's message line, the words a
// service sends back, what its command line says.
//
//   ui::setToldMessageListener([&](const ui::ToldMessage& m) { record(m); });
//   ui::noteToldMessage(ui::MessageRoad::MessageLine, lblMessage.caption());
//
// Nothing here throws: a listener that fails loses the note, not the message.
#include <functional>
#include <string>
#include <string_view>

namespace ui {

enum class MessageRoad { Dialog, MessageLine, Terminal, Service, CommandLine };

struct ToldMessage {
    MessageRoad road = MessageRoad::Dialog;
    std::string language;  // the screen's: "chs", "cht" or "en"
    std::string title;     // a dialog's title
    std::string text;
};

// The name of a road as a record writes it: "dialog", "message-line", ...
const char* roadName(MessageRoad road);

// One listener at a time; an empty one stops the notes.
void setToldMessageListener(std::function<void(const ToldMessage&)> listener);
void noteToldMessage(MessageRoad road, std::string_view text, std::string_view title = {});

}  // namespace ui
