#pragma once
// The program's autostart switch: the desktop entry "TessaryCSClient.desktop"
// in the user's autostart folder ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart), which desktop sessions start at login. Its Exec
// value holds the program's full path, quoted as desktop entries want.
//
// The switch is on when the file exists and its Exec value is at most 256
// bytes as written. Enabling writes the entry whole (temporary file, then
// rename, creating the folder when it is missing); disabling deletes it.
// Failures are silent: callers read the state back afterwards.
//
//   AutorunEntry autorun(AutorunEntry::defaultEntryFile(), ownExecutable());
//   if (!autorun.IsAutorunEnabled()) autorun.EnableAutorun();
#include <filesystem>
#include <string>
#include <string_view>

namespace QelCloudClient {

class AutorunEntry {
public:
    static constexpr const char* EntryName = "TessaryCSClient";
    static constexpr size_t MaxExecBytes = 256;

    AutorunEntry(std::filesystem::path entryFile, std::filesystem::path programFile);

    static std::filesystem::path defaultEntryFile();
    // The path as one quoted argument of an Exec value, with the string
    // escapes of the entry file applied ("/opt/my app" -> "\"/opt/my app\"").
    static std::string execValue(const std::filesystem::path& program);

    const std::filesystem::path& entryFile() const { return entryFile_; }

    bool IsAutorunEnabled() const;
    void EnableAutorun() const;
    void DisableAutorun() const;

private:
    std::filesystem::path entryFile_;
    std::filesystem::path programFile_;
};

}  // namespace QelCloudClient
