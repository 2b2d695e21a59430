/*
 * Hands a noted message to a single optional listener, together with its road, the application's
 * language and the title. Setting a new listener replaces the last one.
 */
#include "ui/ToldMessages.h"

#include "automation/ErrorTrap.h"
#include "ui/Application.h"

namespace ui {

namespace {

std::function<void(const ToldMessage&)>& listener() {
    static std::function<void(const ToldMessage&)> l;
    return l;
}

}  // namespace

const char* roadName(MessageRoad road) {
    switch (road) {
        case MessageRoad::Dialog: return "dialog";
        case MessageRoad::MessageLine: return "message-line";
        case MessageRoad::Terminal: return "terminal";
        case MessageRoad::Service: return "service";
        case MessageRoad::CommandLine: return "command-line";
    }
    // Reached only by a value outside the cases above; it reads as a dialog.
    return "dialog";
}

void setToldMessageListener(std::function<void(const ToldMessage&)> l) { listener() = std::move(l); }

void noteToldMessage(MessageRoad road, std::string_view text, std::string_view title) {
    if (!listener()) return;
    // The catch keeps a failing listener from breaking the code that told the message.
    try {
        listener()(ToldMessage{road, app().language(), std::string(title), std::string(text)});
    } catch (...) {
        automation::DropError(automation::Dropped::Record);  // the message was told; only its note is lost
    }
}

}  // namespace ui
