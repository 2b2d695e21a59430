/*
 * Turns a PostgreSQL connection string into a ServerLocation, gives that server a name in the
 * user's settings, and opens connections to its databases. parse() checks the text and proposes a
 * name; registerName() then settles the name for a new shop, while ofShop() keeps the one an
 * existing shop already uses. connect() and connectIfExists() take the location with a database
 * name of their own and ask for a password only after a first attempt shows that one is needed.
 * Driver errors while connecting become a HostFailure in the clerk's words, except a missing
 * database, which connectIfExists() reports as null.
 */
#include "ShopServer.h"

#include <algorithm>
#include <cctype>
#include <variant>

#include "FailureText.h"
#include "HostText.h"
#include "Prompter.h"
#include "ado/ServerConnectionString.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"
#include "system/SettingsStore.h"

namespace retailhost {
namespace {

std::string settingText(const std::string& key, const char* name) {
    return sys::SettingsStore::current().text(key, name).value_or(std::string());
}

std::string serverKey(const std::string& name) { return std::string(ado::kServerSettingsKey) + "\\" + name; }

// Host, port and SSL mode make a server the same; user and database do not count, so two shops
// with different databases on one server share its name. A missing entry reads as empty text and
// so equals an empty port or mode.
bool namesThisServer(const std::string& name, const sqldb::PgConnection::Parameters& p) {
    const std::string key = serverKey(name);
    return sqldb::equalsIgnoreCase(settingText(key, "Engine"), "PostgreSQL") && settingText(key, "Host") == p.host &&
           settingText(key, "Port") == p.port && settingText(key, "SslMode") == p.sslMode;
}

// Writes the entries that namesThisServer compares; the two must change together, or a server just
// written would not be recognised again.
void writeName(const std::string& name, const sqldb::PgConnection::Parameters& p) {
    auto& settings = sys::SettingsStore::current();
    const std::string key = serverKey(name);
    settings.setValue(key, "Engine", std::string("PostgreSQL"));
    settings.setValue(key, "Host", p.host);
    settings.setValue(key, "Port", p.port);
    settings.setValue(key, "SslMode", p.sslMode);
}

// A name for the server: its host name, or "local" for a socket folder,
// with the port when it is not the usual one.
std::string nameFor(const sqldb::PgConnection::Parameters& p) {
    // An empty host or one beginning with a slash is libpq's way of naming a local socket.
    std::string host = p.host.empty() || p.host.front() == '/' ? std::string("local") : p.host;
    std::string name = "PG-";
    // The name becomes part of a settings key and of the shop's connection strings, so other
    // characters turn into underscores: host "::1" with port 5433 gives "PG-__1-5433". The
    // unsigned char keeps isalnum within its valid range.
    for (unsigned char c : host) name += std::isalnum(c) || c == '.' || c == '-' || c == '_' ? char(c) : '_';
    if (!p.port.empty() && p.port != "5432") name += "-" + p.port;
    return name;
}

// Why a connection failed, by what libpq and the server say.
struct Refusal {
    const char* says;  // in the message
    const char* text;  // arguments: the server's name, the user, the database
};

// Tried from the top, the first match wins. The arguments fill the placeholders in order, so a
// text that names the database must name the server and the user before it.
const Refusal refusals[] = {
    {"password authentication failed", "数据库服务器 {} 拒绝了用户 {} 的登录：密码不对。"},
    {"role \"", "数据库服务器 {} 拒绝了用户 {} 的登录：没有这个用户。"},
    {"no pg_hba.conf entry", "数据库服务器 {} 不让用户 {} 从这台电脑登录。"},
    {"permission denied for database", "数据库服务器 {} 不让用户 {} 打开数据库 {}。"},
};

// Must not return: connectIfExists() would otherwise go on with a null connection after a failed
// login.
[[noreturn]] void refuse(const ServerLocation& where, const std::string& database, const sqldb::DbError& e) {
    const std::string& user = where.parameters.user;
    for (const auto& r : refusals) {
        if (e.message().find(r.says) == std::string::npos) continue;
        throw HostFailure(tr(r.text, {where.name, user, database}));
    }
    // What libpq said is the detail (it never holds the password).
    throw HostFailure(tr("连不上数据库服务器 {}：服务器没有运行，或者地址、端口不对。", {where.name}) + "\n  " +
                      tr("详细信息: {}", {e.message()}));
}

// Looks for PostgreSQL's own wording with the name in quotes, such as: database "retail" does not
// exist.
bool isMissing(const sqldb::DbError& e, const std::string& database) {
    return e.message().find("database \"" + database + "\" does not exist") != std::string::npos;
}

bool wantsPassword(const sqldb::DbError& e) { return sqldb::asksForPassword(e.message()); }

}  // namespace

ServerLocation ShopServer::parse(const std::string& option, const std::string& text) {
    ServerLocation where;
    std::string full = text;
    // The provider is put in front when left out, and the completed string is what the shop keeps.
    // When ofShop() parses it again, the provider is found and the string stays as it is.
    if (sqldb::toLowerAscii(text).find("provider") == std::string::npos) full = "Provider=PostgreSQL;" + text;
    std::optional<sqldb::PgConnection::Parameters> p;
    try {
        p = ado::serverParametersOf(full);
    } catch (const sqldb::DbError& e) {
        throw HostFailure(tr("{} 的连接字符串不能用: {}", {option, e.message()}));
    }
    // Compared without spaces and in lower case, so that "Provider = PostgreSQL" is accepted too.
    std::string compact;
    for (char c : sqldb::toLowerAscii(full))
        if (c != ' ') compact += c;
    if (!p || compact.find("provider=postgresql") == std::string::npos)
        throw HostFailure(tr(
            "{} 要一个 PostgreSQL 服务器的连接字符串，例如“Host=db.shop.lan;Database=retail;User ID=clerk”", {option}));
    if (!p->password.empty())
        throw HostFailure(tr("{} 的连接字符串不能含有密码（命令行别人也看得到）：需要时会询问密码。", {option}));
    if (p->user.empty()) throw HostFailure(tr("{} 的连接字符串要有用户（User ID）。", {option}));
    // The database and the user become part of the shop's connection
    // strings and of head office's connection setting ("server/catalog/user/").
    for (const std::string* name : {&p->database, &p->user}) {
        // As unsigned char, the bytes of a UTF-8 name such as a Chinese one are 0x80 or more; as
        // signed char they would be negative and count as control characters.
        bool control = std::any_of(name->begin(), name->end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
        if (control || name->find_first_of(";={}'\"/\\") != std::string::npos)
            throw HostFailure(
                tr("{} 的数据库名和用户名不能含有分号、等号、花括号、引号、斜杠和控制字符: {}", {option, *name}));
    }
    where.parameters = *p;
    where.connectionString = full;
    where.name = nameFor(*p);
    return where;
}

ServerLocation ShopServer::registerName(ServerLocation where) {
    const std::string base = where.name;
    // Stops at a name that already means this server or at the first free one. Two socket folders
    // both propose "PG-local", so the second becomes "PG-local-2", and a third "PG-local-3".
    for (int n = 2; sys::SettingsStore::current().keyExists(serverKey(where.name)); ++n) {
        if (namesThisServer(where.name, where.parameters)) return where;
        where.name = base + "-" + std::to_string(n);
    }
    writeName(where.name, where.parameters);
    return where;
}

// The name is fixed here because the shop's connection strings carry it. If it is free it is
// written, for example under a user who has not opened this shop before; if it means another
// server, the shop is refused rather than renamed.
ServerLocation ShopServer::ofShop(const std::string& connectionString, const std::string& name) {
    ServerLocation where = parse("ServerConnection", connectionString);
    where.name = name;
    if (!sys::SettingsStore::current().keyExists(serverKey(name))) writeName(name, where.parameters);
    else if (!namesThisServer(name, where.parameters))
        throw HostFailure(tr("用户设置中的数据库服务器 {} 不是门店的服务器（{}）。", {name, connectionString}));
    return where;
}

std::unique_ptr<sqldb::PgConnection> ShopServer::connect(const ServerLocation& where, const std::string& database,
                                                         Prompter& prompter) {
    auto db = connectIfExists(where, database, prompter);
    if (!db)
        throw HostFailure(tr("数据库服务器 {}（用户 {}）上没有数据库 {}，请数据库管理员先建立它。",
                             {where.name, where.parameters.user, database}));
    return db;
}

std::unique_ptr<sqldb::PgConnection> ShopServer::connectIfExists(const ServerLocation& where,
                                                                 const std::string& database, Prompter& prompter) {
    // A password given earlier in this process is tried first, so that the user need not type it
    // again.
    auto p = ado::withRememberedPassword(where.parameters);
    // The location's own database is replaced, since the same server is also asked for others,
    // such as "AcctCtl".
    p.database = database;
    try {
        return std::make_unique<sqldb::PgConnection>(p);
    } catch (const sqldb::DbError& e) {
        // Checked before refuse(), which would turn a missing database into a failure.
        if (isMissing(e, database)) return nullptr;
        // Goes on to the prompt only when no password was sent and the server asked for one. A
        // remembered password that is turned down ends here, without a new question.
        if (!p.password.empty() || !wantsPassword(e)) refuse(where, database, e);
    }
    auto password = prompter.secret(tr("数据库服务器 {} 上用户 {} 的密码: ", {where.name, p.user}));
    if (!password || password->empty()) throw HostFailure(tr("没有输入数据库服务器的密码。"));
    p.password = *password;
    std::unique_ptr<sqldb::PgConnection> db;
    try {
        db = std::make_unique<sqldb::PgConnection>(p);
    } catch (const sqldb::DbError& e) {
        std::fill(password->begin(), password->end(), '\0');
        // Checked again because PostgreSQL checks the login before it looks up the database: where
        // a password is needed, a missing database shows only at this second attempt.
        if (isMissing(e, database)) return nullptr;
        refuse(where, database, e);
    }
    // Remembered only after the connection is made, so that a mistyped password is not used for
    // later ones. The local copy is moved away and must not be used afterwards.
    ado::rememberServerPassword(p, std::move(*password));
    return db;
}

// Counts ordinary and partitioned tables and also views, but only in the current schema, where
// unqualified new tables go; tables in other schemas do not matter.
bool ShopServer::isEmpty(sqldb::PgConnection& db) {
    return db.query(
                 "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
                 "c.relnamespace WHERE c.relkind IN ('r', 'p', 'v') AND n.nspname = pg_catalog.current_schema()")
               .at(0, 0)
               .toInteger() == 0;
}

// Looks through the whole search path, not just the current schema as isEmpty() does, so it finds
// a table that a query can name without its schema. Both sides are lowered, so "Cards" finds
// "cards".
bool ShopServer::hasTable(sqldb::PgConnection& db, const std::string& table) {
    return db.query(
                 "SELECT count(*) FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') AND "
                 "pg_catalog.pg_table_is_visible(c.oid) AND pg_catalog.lower(c.relname) = pg_catalog.lower($1::text)",
                 std::vector<sqldb::Value>{sqldb::Value(table)})
               .at(0, 0)
               .toInteger() > 0;
}

}  // namespace retailhost
