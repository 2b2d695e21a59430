/*
 * Turns an ADO connection string into PostgreSQL connection parameters, or into nothing when the
 * string does not lead to a PostgreSQL server. A PostgreSQL provider takes host, port and SSL mode
 * from the string itself. A SQL Server provider takes them from the settings kept under its server
 * name, and only if those name PostgreSQL as the engine. Both ways share the reading of database,
 * user, password and timeout, and end by filling in a remembered password. Unusable values throw a
 * DbError instead of giving an empty result.
 */
#include "ado/ServerConnectionString.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <variant>

#include "ConnectionString.h"
#include "sqldb/Text.h"
#include "system/SettingsStore.h"

namespace ado {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sqldb::equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

[[noreturn]] void unreadable(const std::string& what) {
    throw sqldb::DbError(sqldb::ErrorCode::Other, "The connection string cannot be used: " + what + ".");
}

// Returns the trimmed port, or an empty text when none is given. The whole text must be a number
// from 1 to 65535: "5433" passes, while "5433x" stops short of the end and "65536" is out of
// range.
std::string checkedPort(std::string port) {
    port = std::string(sqldb::trimBlanks(port));
    if (port.empty()) return port;
    int number = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
        unreadable("the port \"" + port + "\" is no port number");
    return port;
}

// Case and outer blanks do not matter: " Verify-Full " returns "verify-full". An empty mode is
// accepted and stays empty.
std::string checkedSslMode(std::string mode) {
    mode = sqldb::toLowerAscii(sqldb::trimBlanks(mode));
    static constexpr std::string_view known[] = {"",        "disable",   "allow",      "prefer",
                                                 "require", "verify-ca", "verify-full"};
    for (auto k : known)
        if (mode == k) return mode;
    unreadable("the SSL mode \"" + mode + "\" is none of disable, allow, prefer, require, verify-ca, verify-full");
}

// "host,port" (as SQL Server strings write it) or "host:port" for a name or
// an IPv4 address; a socket directory or an IPv6 address stays whole.
void splitHostAndPort(std::string& host, std::string& port) {
    if (host.empty() || host.front() == '/') return;
    auto at = host.rfind(',');
    // A colon counts only when it is the sole one. "db:5433" is split, whereas "::1" has two and
    // stays whole. Without any colon both searches give npos, and the host is left as it is.
    if (at == std::string::npos && host.find(':') == host.rfind(':')) at = host.rfind(':');
    if (at == std::string::npos) return;
    // A port given on its own wins over the one in the host, but the host loses its suffix either
    // way.
    if (port.empty()) port = host.substr(at + 1);
    host.erase(at);
}

std::string settingText(const sys::SettingsStore& settings, const std::string& key, std::string_view name) {
    return settings.text(key, name).value_or(std::string());
}

sqldb::PgConnection::Parameters common(const ConnectionString& cs) {
    sqldb::PgConnection::Parameters p;
    p.database = std::string(sqldb::trimBlanks(cs.value({"Database", "Initial Catalog", "dbname"})));
    if (p.database.empty()) unreadable("it names no database (Database or Initial Catalog)");
    p.user = std::string(sqldb::trimBlanks(cs.value({"User ID", "UID", "User", "Username", "User Name"})));
    // Unlike the other values the password is not trimmed here, since blanks may belong to it.
    p.password = cs.value({"Password", "PWD"});
    if (auto timeout = cs.get({"Connect Timeout", "Connection Timeout", "Timeout"})) {
        int seconds = 0;
        auto t = sqldb::trimBlanks(*timeout);
        auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), seconds);
        if (error != std::errc() || end != t.data() + t.size() || seconds < 0)
            unreadable("the connect timeout \"" + std::string(t) + "\" is no number of seconds");
        // A timeout of 0 is accepted but leaves the parameter at its initial value.
        if (seconds > 0) p.connectTimeoutSeconds = seconds;
    }
    return p;
}

struct RememberedPasswords {
    std::mutex mutex;
    std::map<std::string, std::string> byServer;  // host, port and user joined by '\n'
};

RememberedPasswords& remembered() {
    static RememberedPasswords passwords;
    return passwords;
}

// The separators keep neighbouring parts from running together, so that host "a" with port "12"
// differs from host "a1" with port "2". The database is not in the key: one password serves all
// databases of the same host, port and user. The match is exact, so an empty port and a
// written-out one are different entries.
std::string serverKey(const sqldb::PgConnection::Parameters& p) { return p.host + '\n' + p.port + '\n' + p.user; }

}  // namespace

sqldb::PgConnection::Parameters withRememberedPassword(sqldb::PgConnection::Parameters p) {
    // A password from the connection string wins over a remembered one.
    if (!p.password.empty()) return p;
    auto& passwords = remembered();
    std::lock_guard lock(passwords.mutex);
    if (auto it = passwords.byServer.find(serverKey(p)); it != passwords.byServer.end()) p.password = it->second;
    return p;
}

void rememberServerPassword(const sqldb::PgConnection::Parameters& server, std::string password) {
    auto& passwords = remembered();
    std::lock_guard lock(passwords.mutex);
    // A new key starts with an empty string, for which the fill does nothing. Remembering an empty
    // password has the same effect on later look-ups as having none.
    auto& kept = passwords.byServer[serverKey(server)];
    std::fill(kept.begin(), kept.end(), '\0');
    kept = std::move(password);
}

std::optional<sqldb::PgConnection::Parameters> serverParametersOf(std::string_view connectionString) {
    ConnectionString cs(connectionString);
    std::string provider(sqldb::trimBlanks(cs.value({"Provider"})));
    if (startsWithIgnoringCase(provider, "PostgreSQL")) {
        auto p = common(cs);
        p.host = std::string(sqldb::trimBlanks(cs.value({"Host", "Server", "Data Source", "Address"})));
        p.port = cs.value({"Port"});
        splitHostAndPort(p.host, p.port);
        p.port = checkedPort(p.port);
        p.sslMode = checkedSslMode(cs.value({"SSL Mode", "SslMode", "sslmode"}));
        return withRememberedPassword(std::move(p));
    }
    if (startsWithIgnoringCase(provider, "SQLOLEDB") || startsWithIgnoringCase(provider, "SQLNCLI") ||
        startsWithIgnoringCase(provider, "MSOLEDBSQL")) {
        std::string server(
            sqldb::trimBlanks(cs.value({"Data Source", "Server", "Address", "Addr", "Network Address"})));
        // The name becomes the last part of a settings key whose parts are joined by backslashes,
        // so one that contains a backslash, such as "host\instance", is not looked up.
        if (server.empty() || server.find('\\') != std::string::npos || server.find(']') != std::string::npos)
            return std::nullopt;
        const auto& settings = sys::SettingsStore::current();
        const std::string key = std::string(kServerSettingsKey) + "\\" + server;
        // A server without an Engine setting gives an empty text here and is thus not treated as
        // PostgreSQL.
        if (!sqldb::equalsIgnoreCase(settingText(settings, key, "Engine"), "PostgreSQL")) return std::nullopt;
        auto p = common(cs);
        p.host = settingText(settings, key, "Host");
        // The Host setting is optional: without it the server name from the string is also the
        // host.
        if (p.host.empty()) p.host = server;
        p.port = checkedPort(settingText(settings, key, "Port"));
        p.sslMode = checkedSslMode(settingText(settings, key, "SslMode"));
        return withRememberedPassword(std::move(p));
    }
    return std::nullopt;
}

}  // namespace ado
