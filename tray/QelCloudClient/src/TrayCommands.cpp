#include "TrayCommands.h"

#include <charconv>
#include <functional>
#include <sstream>

#include "AboutBox.h"
#include "PngCodec.h"
#include "automation/Error.h"
#include "system/ProgramLauncher.h"

namespace QelCloudClient {

namespace {

using Words = std::vector<std::string>;

constexpr const char* kSyncProgram = "head-office-sync";

struct Command {
    const char* word;
    size_t minArguments;
    size_t maxArguments;
    const char* arguments;
    bool takesFile;
    std::function<std::string(TrayClientDlg&, const Words&)> run;
};

std::optional<int> number(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// (X, Y) from the two words after the command word.
std::optional<Point> point(const Words& words) {
    auto x = number(words[1]), y = number(words[2]);
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

std::string hoverOf(const SkinPanel& panel) {
    return panel.closeHovered() ? "close" : panel.minimiseHovered() ? "minimise" : "none";
}

std::string writePicture(const Surface& picture, const std::string& file) {
    std::string failure = writePngFile(picture, file);
    return failure.empty() ? "written " + file : "error: " + failure;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"show", 0, 0, "", false,
         [](TrayClientDlg& w, const Words&) {
             w.OnTrayShow();
             w.paintIfNeeded();
             return std::string("window shown");
         }},
        {"exit", 0, 0, "", false,
         [](TrayClientDlg& w, const Words&) {
             w.OnTrayExit();
             return std::string("ended");
         }},
        {"status", 0, 0, "", false, nullptr},
        // The program that sends a branch's changes that wait for head office
        // ("retail-host sync --shop DIR"), configured as outside programs are:
        // started, not waited for.
        {"sync", 0, 0, "", false,
         [](TrayClientDlg&, const Words&) {
             try {
                 return "started " + std::to_string(sys::ProgramLauncher::start(kSyncProgram));
             } catch (const automation::AutomationError& e) {
                 return "error: " + e.description();
             }
         }},
        {"render", 1, 1, " FILE", true,
         [](TrayClientDlg& w, const Words& words) {
             w.paintIfNeeded();
             return writePicture(w.pixels(), words[1]);
         }},
        {"move", 2, 2, " X Y", false,
         [](TrayClientDlg& w, const Words& words) {
             auto at = point(words);
             if (!at) return std::string("error: X and Y must be whole numbers");
             if (!w.OnMouseMove(*at)) return std::string("not over the window");
             return "hover " + hoverOf(w.panel());
         }},
        {"click", 2, 2, " X Y", false,
         [](TrayClientDlg& w, const Words& words) {
             auto at = point(words);
             if (!at) return std::string("error: X and Y must be whole numbers");
             int drags = w.drags();
             if (!w.OnLButtonDown(*at)) return std::string("not over the window");
             w.paintIfNeeded();
             if (w.drags() != drags) return std::string("drag started");
             if (!w.visible()) return std::string("window hidden");
             return std::string("clicked");
         }},
        {"about", 0, 1, " [FILE]", true,
         [](TrayClientDlg& w, const Words& words) {
             std::string texts =
                 std::string(AboutBox::Caption) + "\n" + AboutBox::NameLine + "\n" + AboutBox::CopyrightLine + "\n";
             if (words.size() < 2) return texts;
             std::string written = writePicture(w.OnAboutBox(), words[1]);
             return written.starts_with("error: ") ? written : texts + written;
         }},
    };
    return table;
}

const Command* find(std::string_view word) {
    for (const auto& command : commands())
        if (word == command.word) return &command;
    return nullptr;
}

}  // namespace

TrayCommands::TrayCommands(TrayClientDlg& window) : window_(window) {}

bool TrayCommands::isCommandWord(std::string_view word) { return find(word) != nullptr; }

bool TrayCommands::takesFile(std::string_view word) {
    const Command* command = find(word);
    return command && command->takesFile;
}

std::string TrayCommands::usage() {
    std::string text =
        "usage: QelCloudClient [COMMAND]\n"
        "  without a command: start, or show the window of the running instance\n"
        "  commands for the running instance:";
    for (const auto& command : commands()) text += std::string("\n    ") + command.word + command.arguments;
    return text + "\n";
}

std::string TrayCommands::run(const Words& words) {
    const Command* command = words.empty() ? nullptr : find(words[0]);
    std::string answer;
    if (!command) {
        answer = "error: unknown command" + (words.empty() ? std::string() : " " + words[0]) + "\n" + usage();
    } else if (size_t arguments = words.size() - 1;
               arguments < command->minArguments || arguments > command->maxArguments) {
        answer = std::string("error: usage: ") + command->word + command->arguments;
    } else {
        answer = command->run ? command->run(window_, words) : status();
    }
    return answer.ends_with('\n') ? answer : answer + "\n";
}

std::string TrayCommands::status() const {
    std::ostringstream out;
    const TrayIcon& icon = window_.trayIcon();
    out << "icon " << (icon.exists() ? std::to_string(icon.icon()) : "none") << "\n";
    out << "tip " << icon.tip() << "\n";
    out << "window " << (window_.visible() ? "shown" : "hidden") << "\n";
    out << "title " << window_.windowText() << "\n";
    out << "size " << window_.clientSize().width << " " << window_.clientSize().height << "\n";
    pid_t connector = window_.runningConnector();
    out << "connector " << (connector ? std::to_string(connector) : "none") << "\n";
    const SkinElement* box = window_.panel().autorunBox();
    bool on = box && box->image == &window_.panel().image(SkinImage::AutorunOn);
    out << "autorun " << (on ? "on" : "off") << "\n";
    out << "hover " << hoverOf(window_.panel()) << "\n";
    out << "drags " << window_.drags() << "\n";
    return out.str();
}

}  // namespace QelCloudClient
