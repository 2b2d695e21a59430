/*
 * Turns command words into actions on the window and a text answer. One table holds the words with
 * their argument limits, usage text and handlers, and the static checks, the usage text and run()
 * all read it, so a row added there is known to them at once. run() checks the argument count
 * before it calls a handler, which may therefore index the words it requires. An answer that
 * begins "error: " makes the start that handed the words over end with status 2.
 */
#include "TrayCommands.h"

#include <charconv>
#include <functional>
#include <sstream>

#include "AboutBox.h"
#include "PngCodec.h"
#include "TrayText.h"
#include "automation/Error.h"
#include "system/ProgramLauncher.h"

namespace QelCloudClient {

namespace {

using Words = std::vector<std::string>;

// The name ProgramLauncher looks the command up by; the executable itself comes from the
// configuration.
constexpr const char* kSyncProgram = "head-office-sync";

// One row of the table. The argument limits leave out the command word itself, a non-empty
// arguments text begins with its own space, and an empty run stands for status, which needs the
// TrayCommands object.
struct Command {
    const char* word;
    size_t minArguments;
    size_t maxArguments;
    const char* arguments;
    bool takesFile;
    std::function<std::string(TrayClientDlg&, const Words&)> run;
};

// Takes the whole text or nothing: "-3" gives -3, while "12px", "+5", an empty word and a value
// beyond int give nullopt.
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

// Fixed words for status, not passed through trayText as in hoverTold.
std::string hoverOf(const SkinPanel& panel) {
    return panel.closeHovered() ? "close" : panel.minimiseHovered() ? "minimise" : "none";
}

// Where the mouse rests, in the user's words.
std::string hoverTold(const SkinPanel& panel) {
    return trayText(panel.closeHovered()      ? "鼠标停在关闭按钮上"
                    : panel.minimiseHovered() ? "鼠标停在最小化按钮上"
                                              : "鼠标没有停在按钮上");
}

std::string writePicture(const Surface& picture, const std::string& file) {
    // writePngFile reports success as an empty string.
    std::string failure = writePngFile(picture, file);
    return failure.empty() ? trayText("已写入 {}", {file}) : "error: " + trayText("图片没有写成：{}", {failure});
}

const std::vector<Command>& commands() {
    // Built at the first call and kept until the program ends, so the pointers find() returns stay
    // valid.
    static const std::vector<Command> table = {
        {"show", 0, 0, "", false,
         [](TrayClientDlg& w, const Words&) {
             w.OnTrayShow();
             w.paintIfNeeded();
             return trayText("窗口已显示");
         }},
        {"exit", 0, 0, "", false,
         [](TrayClientDlg& w, const Words&) {
             w.OnTrayExit();
             return trayText("已退出");
         }},
        {"status", 0, 0, "", false, nullptr},
        // The program that sends a branch's changes that wait for head office
        // ("retail-host sync --shop DIR"), configured as outside programs are:
        // started, not waited for.
        {"sync", 0, 0, "", false,
         [](TrayClientDlg&, const Words&) {
             const std::string key = sys::ProgramLauncher::commandKey(kSyncProgram);
             std::optional<sys::ProgramCommand> command;
             // The configuration is looked at before the start so that a broken entry, a missing
             // one and a program that cannot run get different answers.
             try {
                 command = sys::ProgramLauncher::configuredCommand(kSyncProgram);
             } catch (const automation::AutomationError&) {
                 return "error: " +
                        trayText("同步程序没有启动：{} 下的 \"Command\" 写得不对，或者设置文件已经损坏", {key});
             }
             if (!command)
                 return "error: " + trayText("同步程序没有启动：没有配置它，请在 {} 下设置 \"Command\"", {key});
             try {
                 return trayText("已启动同步程序（进程 {}）",
                                 {std::to_string(sys::ProgramLauncher::start(kSyncProgram))});
             } catch (const automation::AutomationError&) {
                 return "error: " +
                        trayText("同步程序没有启动：配置的程序 {} 找不到，或者不能运行", {command->executable});
             }
         }},
        {"render", 1, 1, " FILE", true,
         [](TrayClientDlg& w, const Words& words) {
             // A hidden window is not painted, so the file then gets the pixels of the last paint.
             w.paintIfNeeded();
             return writePicture(w.pixels(), words[1]);
         }},
        {"move", 2, 2, " X Y", false,
         [](TrayClientDlg& w, const Words& words) {
             auto at = point(words);
             if (!at) return "error: " + trayText("X 和 Y 必须是整数");
             // Missing the window is an ordinary answer without "error: ", so the caller still
             // ends with status 0.
             if (!w.OnMouseMove(*at)) return trayText("不在窗口上");
             return hoverTold(w.panel());
         }},
        {"click", 2, 2, " X Y", false,
         [](TrayClientDlg& w, const Words& words) {
             auto at = point(words);
             if (!at) return "error: " + trayText("X 和 Y 必须是整数");
             // OnLButtonDown tells only whether the window got the click, so a drag is recognised
             // by this count having grown.
             int drags = w.drags();
             if (!w.OnLButtonDown(*at)) return trayText("不在窗口上");
             w.paintIfNeeded();
             if (w.drags() != drags) return trayText("已开始拖动");
             if (!w.visible()) return trayText("窗口已隐藏");
             return trayText("已点击");
         }},
        {"about", 0, 1, " [FILE]", true,
         [](TrayClientDlg& w, const Words& words) {
             std::string texts =
                 std::string(AboutBox::Caption) + "\n" + AboutBox::NameLine + "\n" + AboutBox::CopyrightLine + "\n";
             if (words.size() < 2) return texts;
             std::string written = writePicture(w.OnAboutBox(), words[1]);
             // On failure the texts are left out, because "error: " must stand at the very start
             // to be recognised.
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
    std::string text = trayText("用法: QelCloudClient [命令]") + "\n  " +
                       trayText("不带命令: 启动，或者显示正在运行的程序的窗口") + "\n  " +
                       trayText("交给正在运行的程序的命令:");
    for (const auto& command : commands()) text += std::string("\n    ") + command.word + command.arguments;
    return text + "\n";
}

std::string TrayCommands::run(const Words& words) {
    // With no words command stays null, so the size minus one below is never taken of an empty
    // list. "move 5" has one argument where two are needed and gets the usage line for move.
    const Command* command = words.empty() ? nullptr : find(words[0]);
    std::string answer;
    if (!command) {
        answer = "error: " + trayText("没有这个命令: {}", {words.empty() ? std::string() : words[0]}) + "\n" + usage();
    } else if (size_t arguments = words.size() - 1;
               arguments < command->minArguments || arguments > command->maxArguments) {
        answer = "error: " + trayText("用法: {}", {std::string(command->word) + command->arguments});
    } else {
        answer = command->run ? command->run(window_, words) : status();
    }
    // Some answers, such as status, already end with a newline; the rest get one here.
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
    // A pid of 0 means that no connector was found.
    pid_t connector = window_.runningConnector();
    out << "connector " << (connector ? std::to_string(connector) : "none") << "\n";
    const SkinElement* box = window_.panel().autorunBox();
    // Read from the picture the box shows, compared by address, so this reports what the panel
    // displays rather than looking up the autostart entry.
    bool on = box && box->image == &window_.panel().image(SkinImage::AutorunOn);
    out << "autorun " << (on ? "on" : "off") << "\n";
    out << "hover " << hoverOf(window_.panel()) << "\n";
    out << "drags " << window_.drags() << "\n";
    return out.str();
}

}  // namespace QelCloudClient
