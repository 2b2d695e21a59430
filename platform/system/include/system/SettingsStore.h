#pragma once
// The settings store that stands in for the Windows registry: keys with
// registry-like paths (see KeyPath.h), each holding named values that are
// texts or whole numbers. The unnamed value of a key has the name "".
//
// The store is one text file, read whole and written whole:
//
//   # comment lines start with "#"
//   [HKLM\SOFTWARE\Tessary\Retail\Std]
//   "Path"="/opt/retail"
//   "LogLevel"=6
//   @="the key's unnamed value"
//
// A line "[path]" opens a key (a key may have no values); the value lines
// below it are "name"=value, with @ for the unnamed value, a text in double
// quotes (escapes \\ \" \n \r \t) or a whole number in decimal. Keys are
// written in path order, values in the order they were first set. A number
// written that is no whole one (2.5, or one too large) is read as the text
// it was written as, for its reader to refuse: it spoils no other value.
//
// Writes are atomic and safe between processes: a writer takes an exclusive
// lock on "<file>.lock", reads the current file, applies its change, writes
// a temporary file beside it and renames it over the file. Readers need no
// lock: they always see a whole file. A file that cannot be read back raises
// error 75 with the file and line, and is never overwritten.
//
// Where the file lives: the environment variable RETAIL_SETTINGS_FILE, else
// $XDG_CONFIG_HOME/retail/settings, else ~/.config/retail/settings.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sys {

using SettingValue = std::variant<std::string, int64_t>;

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file named by the environment (see above).
    static std::filesystem::path defaultLocation();
    // The process's store at defaultLocation(), looked up on every call so
    // that a changed RETAIL_SETTINGS_FILE takes effect.
    static SettingsStore& current();

    const std::filesystem::path& file() const { return file_; }

    std::optional<SettingValue> value(std::string_view key, std::string_view name) const;
    // The value as text (a number in decimal digits); nullopt when there is none.
    std::optional<std::string> text(std::string_view key, std::string_view name) const;
    // Sets a value, creating the key (and nothing else) when it is missing.
    void setValue(std::string_view key, std::string_view name, SettingValue value);
    // False when there was no such value.
    bool deleteValue(std::string_view key, std::string_view name);

    bool keyExists(std::string_view key) const;
    void createKey(std::string_view key);
    // Removes the key with everything below it; false when it did not exist.
    bool deleteKey(std::string_view key);

    // The values of a key in the order they were set (empty for a missing key).
    std::vector<std::pair<std::string, SettingValue>> values(std::string_view key) const;
    // The names of the keys directly below a key.
    std::vector<std::string> subKeys(std::string_view key) const;

    // The file's content as parsed (public for the file tests).
    struct Key {
        std::string path;  // canonical, as first written
        std::vector<std::pair<std::string, SettingValue>> values;
    };
    using Content = std::map<std::string, Key>;  // by keyPathId

private:
    Content snapshot() const;
    template <class F>
    auto change(F&& apply);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    // The last content read or written, with the file identity it came from.
    mutable Content cache_;
    mutable std::string cacheStamp_;
};

}  // namespace sys
