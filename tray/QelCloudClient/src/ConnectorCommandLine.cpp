/*
 * Reads one setting and splits it into words, where an empty list means start without arguments
 * and nullopt means do not start.
 */
#include "ConnectorCommandLine.h"

#include "TrayText.h"
#include "automation/Error.h"
#include "system/CommandWords.h"
#include "system/SettingsStore.h"

namespace QelCloudClient {

ConnectorCommandLine::ConnectorCommandLine(std::ostream& log) : log_(log) {}

std::optional<std::vector<std::string>> ConnectorCommandLine::refuse(const std::string& reason) {
    if (!told_) log_ << "QelCloudClient: " << trayText("连接程序没有启动：{}", {reason}) << std::endl;
    told_ = true;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ConnectorCommandLine::arguments() {
    std::string line;
    try {
        auto value = sys::SettingsStore::current().value(Key, Value);
        if (value) {
            // A numeric setting is used as its decimal text: 8443 becomes "8443".
            if (const auto* text = std::get_if<std::string>(&*value)) line = *text;
            else line = std::to_string(std::get<int64_t>(*value));
        }
        // Bytes are counted, not characters: 255 pass, 256 are refused.
        if (line.size() > MaxBytes)
            return refuse(
                trayText("设置 {} 下的 ConnectorCommandLine 超过了 {} 个字节", {Key, std::to_string(MaxBytes)}));
        auto words = sys::splitCommandWords(line);
        // Reset only after the split, which may throw; reset earlier, a lasting quoting error
        // would be logged at every call.
        told_ = false;
        return words;
    } catch (const automation::AutomationError& error) {
        return refuse(error.description());
    }
}

}  // namespace QelCloudClient
