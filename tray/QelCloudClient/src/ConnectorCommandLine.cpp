#include "ConnectorCommandLine.h"

#include "automation/Error.h"
#include "system/CommandWords.h"
#include "system/SettingsStore.h"

namespace QelCloudClient {

ConnectorCommandLine::ConnectorCommandLine(std::ostream& log) : log_(log) {}

std::optional<std::vector<std::string>> ConnectorCommandLine::refuse(const std::string& reason) {
    if (!told_) log_ << "QelCloudClient: the connector is not started: " << reason << std::endl;
    told_ = true;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ConnectorCommandLine::arguments() {
    std::string line;
    try {
        auto value = sys::SettingsStore::current().value(Key, Value);
        if (value) {
            if (const auto* text = std::get_if<std::string>(&*value)) line = *text;
            else line = std::to_string(std::get<int64_t>(*value));
        }
        if (line.size() > MaxBytes)
            return refuse(std::string(Value) + " under " + Key + " is longer than " + std::to_string(MaxBytes) +
                          " bytes");
        auto words = sys::splitCommandWords(line);
        told_ = false;
        return words;
    } catch (const automation::AutomationError& error) {
        return refuse(error.description());
    }
}

}  // namespace QelCloudClient
