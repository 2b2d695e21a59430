/*
 * Keeps the switch's state in the entry file alone: nothing is cached, so each query reads the
 * file again and sees changes made by other programs. Enabling builds the text through execValue
 * and puts it in place by rename, so a reader meets the old entry or the new one, not a
 * half-written one. The query looks at the length of the Exec value, not at which program it
 * names.
 */
#include "AutorunEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "system/PrivateFiles.h"

namespace QelCloudClient {

namespace fs = std::filesystem;

namespace {

// The "[Desktop Entry]" group's Exec value as written in the file; false
// when there is none.
bool readExecValue(const fs::path& file, std::string& value) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Any other group header ends the main group, so an Exec in a later group is not
            // taken.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string_view key(line.data(), equals);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        if (key != "Exec") continue;
        size_t start = line.find_first_not_of(' ', equals + 1);
        // An Exec with nothing after the equals sign still counts as found, with an empty value.
        value = start == std::string::npos ? std::string() : line.substr(start);
        return true;
    }
    return false;
}

bool writeWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

AutorunEntry::AutorunEntry(fs::path entryFile, fs::path programFile)
    : entryFile_(std::move(entryFile)), programFile_(std::move(programFile)) {}

fs::path AutorunEntry::defaultEntryFile() {
    fs::path config;
    // A relative XDG_CONFIG_HOME is passed over for HOME; with neither usable, the path is
    // relative to the working folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = fs::path(home) / ".config";
    } else {
        config = ".config";
    }
    return config / "autostart" / (std::string(EntryName) + ".desktop");
}

std::string AutorunEntry::execValue(const fs::path& program) {
    // Quoting of the Exec value: inside double quotes, ", `, $ and \ take a
    // backslash; a literal % is written %%.
    std::string quoted = "\"";
    for (char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Then the string escapes of every value in the file.
    std::string value;
    // This pass must come second, as it also doubles the backslashes added above: a$b becomes
    // a\$b, then a\\$b in the file.
    for (char c : quoted) {
        switch (c) {
            case '\\': value += "\\\\"; break;
            case '\n': value += "\\n"; break;
            case '\t': value += "\\t"; break;
            case '\r': value += "\\r"; break;
            default: value += c;
        }
    }
    return value;
}

bool AutorunEntry::IsAutorunEnabled() const {
    std::string exec;
    // The limit counts quotes and escapes too, so a long path can be written by EnableAutorun and
    // still read back as off.
    return readExecValue(entryFile_, exec) && exec.size() <= MaxExecBytes;
}

void AutorunEntry::EnableAutorun() const {
    // Folders made for it are this user's alone.
    std::error_code ignored;
    sys::makePrivateFolders(entryFile_.parent_path(), ignored);
    std::string text = "[Desktop Entry]\nType=Application\nName=QelCloudClient\nExec=" + execValue(programFile_) +
                       "\nTerminal=false\n";
    // Made in the entry's own folder, since rename can't cross file systems.
    std::string temporary = entryFile_.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return;
    // mkstemp creates the file with mode 0600, hence the fchmod; fsync puts the contents on disk
    // before the rename exposes them.
    bool written = ::fchmod(fd, 0644) == 0 && writeWhole(fd, text) && ::fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed write.
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), entryFile_.c_str()) != 0) ::unlink(temporary.c_str());
}

void AutorunEntry::DisableAutorun() const {
    std::error_code ignored;
    fs::remove(entryFile_, ignored);
}

}  // namespace QelCloudClient
