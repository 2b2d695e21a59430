/*
 * Turns a told message into one line of text, appends it to the file the environment names, and
 * parses such lines back. The listener set by install() formats through line(), and read() is its
 * inverse. Raw tabs part the fields and line feeds part the records, so read() must split before
 * it unescapes. The file is opened and closed for each message, so no descriptor is held in
 * between.
 */
#include "ToldMessagesRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "automation/ErrorTrap.h"
#include "host/Language.h"
#include "system/PrivateFiles.h"

namespace retailhost {

namespace {

// The backslash is doubled as well, or text that already holds one would change on the way back:
// C:\new is written C:\\new, while a bare \n in it would be read as a line break.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// A backslash that ends the text stays as it is. After one, a character other than t, n and r
// stands for itself, which is also how a doubled backslash becomes one.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// read() finds a road only through this list, so a new road needs an entry here.
constexpr ui::MessageRoad kRoads[] = {ui::MessageRoad::Dialog, ui::MessageRoad::MessageLine, ui::MessageRoad::Terminal,
                                      ui::MessageRoad::Service, ui::MessageRoad::CommandLine};

}  // namespace

std::string ToldMessagesRecord::line(const ui::ToldMessage& m) {
    return std::string(ui::roadName(m.road)) + "\t" + m.language + "\t" + escaped(m.title) + "\t" + escaped(m.text) +
           "\n";
}

std::vector<ui::ToldMessage> ToldMessagesRecord::read(const std::string& text) {
    std::vector<ui::ToldMessage> messages;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        std::vector<std::string> fields;
        // Empty fields are kept, so a message without a title still gives four.
        for (size_t at = 0;;) {
            const size_t tab = l.find('\t', at);
            fields.push_back(l.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (fields.size() != 4) continue;
        ui::ToldMessage m;
        for (ui::MessageRoad road : kRoads)
            if (fields[0] == ui::roadName(road)) m.road = road;
        m.language = fields[1];
        m.title = unescaped(fields[2]);
        m.text = unescaped(fields[3]);
        messages.push_back(std::move(m));
    }
    return messages;
}

void ToldMessagesRecord::install() {
    ui::setToldMessageListener([](const ui::ToldMessage& m) {
        const char* file = std::getenv("RETAIL_TOLD_MESSAGES");
        if (!file || !*file) return;
        // This user's own file, never one a link placed there leads to.
        const int fd = sys::openPrivateDescriptor(file, O_APPEND);
        if (fd < 0) return;  // a record that cannot be written leaves the message told
        // The language the program speaks, which the screen's may not know yet (a command line's message).
        ui::ToldMessage told = m;
        try {
            told.language = host::currentLanguage();
        } catch (...) {
            automation::DropError(automation::Dropped::Record);  // the screen's language stands
        }
        const std::string written = line(told);
        // One write: the lines of processes sharing the file do not mix.
        [[maybe_unused]] const ssize_t n = ::write(fd, written.data(), written.size());
        ::close(fd);
    });
}

}  // namespace retailhost
