/*
 * Reads and changes the settings file. Lookups work on a copy from snapshot(), which reloads its
 * cache when the file's stamp has changed. Edits pass through change(), which holds the store's
 * mutex and a lock file while it reads the file afresh, applies the edit, and puts a whole new
 * file in the old one's place. Keys are found by the lowercased id of their canonical path, while
 * the path itself keeps its case for writing and listing. current() holds one store for each file
 * location.
 */
#include "system/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "SettingsFile.h"
#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "system/FileLock.h"
#include "system/KeyPath.h"
#include "system/PrivateFiles.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ioError(const fs::path& file, const char* what, int e) {
    automation::raise(automation::err::PathFileAccessError, "SettingsStore",
                      std::string("Cannot ") + what + " " + file.string() + ": " + std::strerror(e));
}

// Identifies one version of the file: a rename gives a new inode.
std::string stampOf(const fs::path& file) {
    struct stat st {};
    // A file that is gone has a stamp of its own, so that its removal also makes the cache reload.
    if (::stat(file.c_str(), &st) != 0) return "missing";
    std::ostringstream s;
    // Size and times stand beside the inode so that an edit made in place is noticed too.
    s << st.st_dev << ':' << st.st_ino << ':' << st.st_size << ':' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec
      << ':' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return s.str();
}

SettingsStore::Content readFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file yet means no settings, which is not an error.
        if (errno == ENOENT) return {};
        ioError(file, "read", errno);
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ioError(file, "read", e);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return detail::parseSettings(text, file.string());
}

void writeAll(int fd, const std::string& text, const fs::path& file) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ioError(file, "write", errno);
        }
        // write() may take just part of the text; the next round goes on from there.
        done += static_cast<size_t>(n);
    }
}

// Writes the whole file beside it and renames it into place.
void replaceFile(const fs::path& file, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    // The temporary file lies in the same folder because rename() cannot cross file systems. The
    // process id and the counter keep writers in other processes and threads from choosing the
    // same name.
    fs::path temp = file;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ioError(temp, "create", errno);
    try {
        writeAll(fd, text, temp);
        // The bytes must be on the disk before the rename, or a crash could leave the settings
        // name on an incomplete file.
        if (::fsync(fd) != 0) ioError(temp, "write", errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        ioError(file, "replace", e);
    }
}

// The pointer leads into the Content passed in and is good just as long as that lives. A malformed
// key raises an error; an unknown one gives null.
SettingsStore::Key* findKey(SettingsStore::Content& c, std::string_view key) {
    auto it = c.find(keyPathId(canonicalKeyPath(key)));
    return it == c.end() ? nullptr : &it->second;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {}

fs::path SettingsStore::defaultLocation() {
    if (const char* f = std::getenv("RETAIL_SETTINGS_FILE"); f && *f) return fs::path(f);
    // A relative XDG_CONFIG_HOME is ignored, as it would tie the location to the folder the
    // program happens to run in.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute())
        return fs::path(x) / "retail" / "settings";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    return fs::path(home ? home : ".") / ".config" / "retail" / "settings";
}

SettingsStore& SettingsStore::current() {
    static std::mutex mutex;
    static std::map<fs::path, std::unique_ptr<SettingsStore>> stores;
    // Worked out on each call, so a change of RETAIL_SETTINGS_FILE leads to another store. Earlier
    // stores stay in the map, which keeps references to them valid.
    fs::path file = defaultLocation();
    std::lock_guard lock(mutex);
    auto& store = stores[file];
    if (!store) store = std::make_unique<SettingsStore>(file);
    return *store;
}

SettingsStore::Content SettingsStore::snapshot() const {
    std::lock_guard lock(mutex_);
    // The stamp is taken before the read. If the file is replaced in between, the older stamp is
    // kept and the next call reloads; the other order could pair old content with a new stamp.
    std::string stamp = stampOf(file_);
    if (stamp != cacheStamp_) {
        cache_ = readFile(file_);
        cacheStamp_ = stamp;
    }
    return cache_;
}

template <class F>
auto SettingsStore::change(F&& apply) {
    std::lock_guard lock(mutex_);
    if (file_.has_parent_path()) {
        // Folders made for the settings are this user's alone.
        std::error_code ec;
        if (!makePrivateFolders(file_.parent_path(), ec)) ioError(file_.parent_path(), "create the folder", ec.value());
    }
    // The lock needs a file of its own: replaceFile() gives the settings file a new inode, and a
    // lock on the old one would not hold back a process that opens the new.
    fs::path lockFile = file_;
    lockFile += ".lock";
    FileLock fileLock(lockFile);
    // Always start from what is on disk now: another process may have written.
    Content content = readFile(file_);
    // If the edit throws, nothing has been written and the cache is as before.
    auto result = apply(content);
    replaceFile(file_, detail::writeSettings(content));
    cache_ = std::move(content);
    // Taken while the lock file is still held, so the stamp belongs to the content just written
    // and not to a later writer's.
    cacheStamp_ = stampOf(file_);
    return result;
}

std::optional<SettingValue> SettingsStore::value(std::string_view key, std::string_view name) const {
    Content c = snapshot();
    const Key* k = findKey(c, key);
    if (!k) return std::nullopt;
    for (const auto& v : k->values)
        if (automation::iequals(v.first, name)) return v.second;
    return std::nullopt;
}

std::optional<std::string> SettingsStore::text(std::string_view key, std::string_view name) const {
    auto v = value(key, name);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return std::to_string(std::get<int64_t>(*v));
}

void SettingsStore::setValue(std::string_view key, std::string_view name, SettingValue value) {
    // Done ahead of change(), so that an invalid path raises before a folder or lock file is made.
    std::string path = canonicalKeyPath(key);
    change([&](Content& c) {
        // An existing key keeps its spelling; a missing one is created along with the value.
        auto [it, added] = c.try_emplace(keyPathId(path), Key{path, {}});
        for (auto& v : it->second.values)
            if (automation::iequals(v.first, name)) {
                v.second = std::move(value);
                return true;
            }
        it->second.values.emplace_back(std::string(name), std::move(value));
        return true;
    });
}

bool SettingsStore::deleteValue(std::string_view key, std::string_view name) {
    // The result is not used: the call raises for an invalid path before the file is read.
    canonicalKeyPath(key);
    // With nothing to delete, the file is neither locked nor rewritten. The edit looks again,
    // because another process may have removed the key since.
    if (!value(key, name)) return false;
    return change([&](Content& c) {
        Key* k = findKey(c, key);
        if (!k) return false;
        return std::erase_if(k->values, [&](const auto& v) { return automation::iequals(v.first, name); }) > 0;
    });
}

bool SettingsStore::keyExists(std::string_view key) const {
    Content c = snapshot();
    return findKey(c, key) != nullptr;
}

void SettingsStore::createKey(std::string_view key) {
    std::string path = canonicalKeyPath(key);
    // Keeps a key that is already there from causing a rewrite of the file.
    if (keyExists(path)) return;
    change([&](Content& c) {
        c.try_emplace(keyPathId(path), Key{path, {}});
        return true;
    });
}

bool SettingsStore::deleteKey(std::string_view key) {
    std::string id = keyPathId(canonicalKeyPath(key));
    auto below = [&](const std::string& other) {
        // The backslash test keeps neighbours apart: deleting "hkcu\app" takes "hkcu\app\a" with
        // it but leaves "hkcu\apple".
        return other == id ||
               (other.size() > id.size() && other.compare(0, id.size(), id) == 0 && other[id.size()] == '\\');
    };
    {
        Content c = snapshot();
        bool any = false;
        for (const auto& [k, v] : c) any = any || below(k);
        if (!any) return false;
    }
    return change([&](Content& c) { return std::erase_if(c, [&](const auto& e) { return below(e.first); }) > 0; });
}

std::vector<std::pair<std::string, SettingValue>> SettingsStore::values(std::string_view key) const {
    Content c = snapshot();
    const Key* k = findKey(c, key);
    return k ? k->values : std::vector<std::pair<std::string, SettingValue>>{};
}

std::vector<std::string> SettingsStore::subKeys(std::string_view key) const {
    std::string path = canonicalKeyPath(key);
    std::string prefix = keyPathId(path) + "\\";
    Content c = snapshot();
    std::vector<std::string> names;
    for (const auto& [id, k] : c) {
        if (id.compare(0, prefix.size(), prefix) != 0) continue;
        // Lowercasing keeps the length, so the id's prefix can be cut from the stored path. Below
        // "HKCU\A", the path "HKCU\A\B\C" leaves "B\C" and gives the child "B", even if "HKCU\A\B"
        // has no entry itself.
        std::string rest = k.path.substr(prefix.size());
        std::string child = rest.substr(0, rest.find('\\'));
        bool seen = false;
        // Several deeper keys can share a child; it is listed once, in the spelling met first.
        for (const auto& n : names) seen = seen || automation::iequals(n, child);
        if (!seen) names.push_back(child);
    }
    return names;
}

}  // namespace sys
