/*
 * Works out where the database file of a server and catalog lives. The root folder is the override
 * if one is set, else it comes from the environment; a local server without an instance uses the
 * root itself, while named instances and other hosts get a subfolder. Paths are only composed
 * here: nothing is created or looked up on disk. The override is the only state kept, and a change
 * to it affects paths asked for afterwards, not those already handed out.
 */
#include "ado/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "sqldb/Text.h"

namespace ado {

namespace {

std::mutex folderMutex;
std::string& overrideSlot() {
    static std::string path;
    return path;
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// One byte less than the buffer is offered, so the zeroed last byte ends the name even if it was
// cut short.
std::string hostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Host and instance of a server name: "tcp:HQ\SHOP,1433" -> ("HQ", "SHOP").
std::pair<std::string, std::string> splitServer(std::string_view server) {
    std::string_view s = sqldb::trimBlanks(server);
    if (s.size() >= 4 && sqldb::equalsIgnoreCase(s.substr(0, 4), "tcp:")) s.remove_prefix(4);
    if (auto comma = s.find(','); comma != std::string_view::npos) s = s.substr(0, comma);
    std::string_view host = s, instance;
    if (auto slash = s.find('\\'); slash != std::string_view::npos) {
        host = s.substr(0, slash);
        instance = s.substr(slash + 1);
    }
    return {std::string(sqldb::trimBlanks(host)), std::string(sqldb::trimBlanks(instance))};
}

bool isLocalHost(std::string_view host) {
    for (const char* alias : {"", ".", "(local)", "localhost", "127.0.0.1", "::1"})
        if (sqldb::equalsIgnoreCase(host, alias)) return true;
    auto me = hostName();
    return !me.empty() && sqldb::equalsIgnoreCase(host, me);
}

}  // namespace

std::string dataDirectory() {
    {
        // The lock covers just this block: the override is copied out before release, and the
        // environment is read without it.
        std::lock_guard<std::mutex> lock(folderMutex);
        if (!overrideSlot().empty()) return overrideSlot();
    }
    if (auto env = envOr("RETAIL_DATA_DIR"); !env.empty()) return env;
    if (auto xdg = envOr("XDG_DATA_HOME"); !xdg.empty()) return join(xdg, "retail-member/data");
    auto home = envOr("HOME");
    return join(home.empty() ? std::string(".") : home, ".local/share/retail-member/data");
}

void setDataDirectory(std::string path) {
    std::lock_guard<std::mutex> lock(folderMutex);
    overrideSlot() = std::move(path);
}

// "Main Shop/2" becomes "main_shop_2" and ".." becomes "_..". Bytes from 0x80 up are kept so that
// UTF-8 letters stay whole.
std::string safeFileName(std::string_view name) {
    std::string out;
    for (char c : sqldb::trimBlanks(name)) {
        auto u = static_cast<unsigned char>(c);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || u >= 0x80;
        out += keep ? c : '_';
    }
    out = sqldb::toLowerAscii(out);
    if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
    return out;
}

bool isLocalServer(std::string_view server) {
    auto [host, instance] = splitServer(server);
    return instance.empty() && isLocalHost(host);
}

// Every alias of this machine becomes "local", so ".\SHOP" and "localhost\SHOP" share the folder
// "local_shop".
std::string serverDirectory(std::string_view server) {
    auto [host, instance] = splitServer(server);
    bool local = isLocalHost(host);
    if (local && instance.empty()) return dataDirectory();
    std::string name = local ? std::string("local") : host;
    if (!instance.empty()) name += "_" + instance;
    return join(dataDirectory(), safeFileName(name));
}

std::string catalogFile(std::string_view server, std::string_view catalog) {
    return join(serverDirectory(server), safeFileName(catalog) + ".db");
}

}  // namespace ado
