#pragma once
// The connector's command line, read from the settings store each time the
// connector is about to be started:
//
//   [HKLM\SOFTWARE\Tessary\QelCloudClient]
//   "ConnectorCommandLine"="--server example.org --port 8443"
//
// Absent means no arguments. A command line longer than 255 bytes, or one
// that cannot be split into words (a quote left open), or a settings file
// that cannot be read means none: nothing is started, and the reason is
// written to the log once (again only after a good command line was read
// in between). The words are split as configured commands are everywhere
// (system/CommandWords.h), with no shell.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QelCloudClient {

class ConnectorCommandLine {
public:
    static constexpr const char* Key = "HKLM\\SOFTWARE\\Tessary\\QelCloudClient";
    static constexpr const char* Value = "ConnectorCommandLine";
    static constexpr size_t MaxBytes = 255;

    explicit ConnectorCommandLine(std::ostream& log);

    std::optional<std::vector<std::string>> arguments();

private:
    std::optional<std::vector<std::string>> refuse(const std::string& reason);

    std::ostream& log_;
    bool told_ = false;
};

}  // namespace QelCloudClient
