/*
 * Turns a Chinese source text into what the user reads. trayText swaps in the English wording when
 * the settings ask for it, then fills the "{}" holes from left to right. The Chinese text is
 * itself the key of the table, so a caller's literal must match its entry byte for byte,
 * punctuation included. The language setting is looked up at each call; only the table is kept
 * between calls.
 */
#include "TrayText.h"

#include <map>
#include <variant>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "system/SettingsStore.h"

namespace QelCloudClient {

namespace {

// Simplified Chinese to English.
const std::map<std::string_view, std::string_view>& english() {
    // Built once, at the first call. Keys and translations are views of string literals, which
    // live as long as the program, so no text is copied. Holes are filled by position: a
    // translation must take its values in the same order as the Chinese.
    static const std::map<std::string_view, std::string_view> texts = {
        {"用法: QelCloudClient [命令]", "usage: QelCloudClient [COMMAND]"},
        {"不带命令: 启动，或者显示正在运行的程序的窗口",
         "without a command: start, or show the window of the running instance"},
        {"交给正在运行的程序的命令:", "commands for the running instance:"},
        {"没有这个命令: {}", "unknown command {}"},
        {"用法: {}", "usage: {}"},
        {"窗口已显示", "window shown"},
        {"已退出", "ended"},
        {"已启动同步程序（进程 {}）", "started {}"},
        {"同步程序没有启动：{}", "the sync program was not started: {}"},
        {"已写入 {}", "written {}"},
        {"图片没有写成：{}", "the picture was not written: {}"},
        {"{} 所在的文件夹不存在", "the folder of {} does not exist"},
        {"没有写 {} 的权限", "no right to write {}"},
        {"{} 是一个文件夹", "{} is a folder"},
        {"磁盘已满，{} 写不进去", "the disk is full: {} cannot be written"},
        {"{} 所在的磁盘只能读", "the disk of {} is read-only"},
        {"文件名 {} 太长", "the file name {} is too long"},
        {"{} 写不进去（{}）", "{} cannot be written ({})"},
        {"窗口还没有画出来", "the window is not drawn yet"},
        {"同步程序没有启动：{} 下的 \"Command\" 写得不对，或者设置文件已经损坏",
         "the sync program was not started: \"Command\" under {} is written wrongly, or the settings file is damaged"},
        {"同步程序没有启动：没有配置它，请在 {} 下设置 \"Command\"",
         "the sync program was not started: none is configured; set \"Command\" under {}"},
        {"同步程序没有启动：配置的程序 {} 找不到，或者不能运行",
         "the sync program was not started: the configured program {} cannot be found or cannot run"},
        {"X 和 Y 必须是整数", "X and Y must be whole numbers"},
        {"不在窗口上", "not over the window"},
        {"鼠标停在关闭按钮上", "hover close"},
        {"鼠标停在最小化按钮上", "hover minimise"},
        {"鼠标没有停在按钮上", "hover none"},
        {"已点击", "clicked"},
        {"已开始拖动", "drag started"},
        {"窗口已隐藏", "window hidden"},
        {"没有正在运行的 QelCloudClient，“{}”没有交出去", "no running instance to hand \"{}\" to"},
        {"连接程序没有启动：{}", "the connector is not started: {}"},
        {"设置 {} 下的 ConnectorCommandLine 超过了 {} 个字节", "ConnectorCommandLine under {} is longer than {} bytes"},
        {"连接程序 {} 不在，或者不能运行：没有启动它", "the connector {} is missing or cannot run: it is not started"},
        {"{} 中没有命令的位置：以后的启动联系不到这一个",
         "no command socket in {}; a later start cannot reach this one"},
        {"拿不到只运行一个的锁：这一个就当作唯一的一个运行",
         "no single-instance lock can be had; running as the only instance"},
    };
    return texts;
}

// True only for a string that is exactly "en"; an absent setting, another type or "EN" leaves the
// texts Chinese.
bool speaksEnglish() {
    try {
        const auto language = sys::SettingsStore::current().value("HKCU\\Software\\Tessary\\Retail", "Language");
        // The type is checked before std::get, which would otherwise throw
        // std::bad_variant_access, an exception the catch below does not take.
        return language && std::holds_alternative<std::string>(*language) && std::get<std::string>(*language) == "en";
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Probe);  // a damaged settings file: the program's own language
        return false;
    }
}

}  // namespace

std::string trayText(std::string_view chinese, std::initializer_list<std::string> values) {
    std::string_view text = chinese;
    if (speaksEnglish())
        if (auto found = english().find(chinese); found != english().end()) text = found->second;
    std::string out;
    auto value = values.begin();
    for (size_t at = 0; at < text.size();) {
        const size_t hole = text.find("{}", at);
        // With the values used up, the rest is copied as it stands, holes included; values beyond
        // the last hole are dropped.
        if (hole == std::string_view::npos || value == values.end()) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, hole - at);
        out += *value++;
        // For "unknown command {}" with "sing", the hole is at 16 and the search goes on at 18,
        // the end. Only the template is searched, so a "{}" inside a value stays as it is.
        at = hole + 2;
    }
    return out;
}

}  // namespace QelCloudClient
