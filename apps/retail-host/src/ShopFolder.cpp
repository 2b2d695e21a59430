/*
 * Keeps a shop's settings in its folder and turns them into what a login or a file check needs.
 * write() and read() share one key and the same entry names; the role travels as the text
 * shopRoleName gives and shopRoleNamed reads back. The settings then go into open(),
 * accountSetFile() or writable(). The data folder that open() and accountSetFile() set belongs to
 * the process, not to the object, so with two shops the last call decides. The default shop and
 * the user's language come from the user's own settings instead.
 */
#include "ShopFolder.h"

#include <unistd.h>

#include <stdexcept>

#include "FailureText.h"
#include "HostText.h"
#include "ado/DataFolder.h"
#include "system/SettingsStore.h"

namespace retailhost {
namespace {

constexpr const char* HostKey = "HKCU\\Software\\Tessary\\Retail\\Host";
constexpr const char* UserKey = "HKCU\\Software\\Tessary\\Retail";

// Only a missing entry gives the fallback; an entry stored as empty text does not, unless text()
// itself reports it as missing.
std::string shopText(const sys::SettingsStore& store, const char* name, const std::string& fallback = {}) {
    return store.text(ShopFolder::SettingsKey, name).value_or(fallback);
}

// Takes an entry stored as a number or as text: 7 and "7" both give 7. A missing entry, text that
// is no number ("x") or one too large for an int gives the fallback, so such an entry does not
// keep the shop from opening.
int32_t number(const sys::SettingsStore& store, const char* name, int32_t fallback) {
    auto v = store.value(ShopFolder::SettingsKey, name);
    if (!v) return fallback;
    if (auto* n = std::get_if<int64_t>(&*v)) return static_cast<int32_t>(*n);
    try {
        return std::stoi(std::get<std::string>(*v));
    } catch (const std::invalid_argument&) {
        return fallback;
    } catch (const std::out_of_range&) {
        return fallback;
    }
}

}  // namespace

// The match is exact and case-sensitive. These words are stored in shop settings, so renaming one
// here makes read() refuse the shops that already hold it.
std::optional<ShopRole> shopRoleNamed(const std::string& name) {
    if (name == "standalone") return ShopRole::StandAlone;
    if (name == "head-office") return ShopRole::HeadOffice;
    if (name == "branch") return ShopRole::Branch;
    if (name == "branch-shared") return ShopRole::BranchShared;
    return std::nullopt;
}

std::string shopRoleName(ShopRole role) {
    switch (role) {
        case ShopRole::StandAlone: return "standalone";
        case ShopRole::HeadOffice: return "head-office";
        case ShopRole::Branch: return "branch";
        case ShopRole::BranchShared: return "branch-shared";
    }
    // Reached only by a value outside the enumeration, since the switch covers the four roles.
    return "standalone";
}

std::string shopRoleDescription(ShopRole role) {
    switch (role) {
        case ShopRole::StandAlone: return "单店";
        case ShopRole::HeadOffice: return "总部";
        case ShopRole::Branch: return "分店（储值卡限本店使用）";
        case ShopRole::BranchShared: return "分店（与总部共享储值卡）";
    }
    return "单店";
}

// Made absolute at once, so that a later change of the working directory does not move the shop.
// The folder need not exist yet.
ShopFolder::ShopFolder(std::filesystem::path dir) : dir_(std::filesystem::absolute(std::move(dir))) {}

// The settings file alone decides: a folder with databases but no shop.settings holds no shop.
bool ShopFolder::exists() const { return std::filesystem::is_regular_file(settingsFile()); }

ShopSettings ShopFolder::read() const {
    if (!exists()) throw HostFailure(tr("{} 中没有门店（用 retail-host init DIR 建立门店）。", {dir_.string()}));
    sys::SettingsStore store(settingsFile());
    ShopSettings s;
    // A missing role means a standalone shop, but an unknown one is refused rather than guessed,
    // because the role decides how the shop works with its head office.
    auto role = shopRoleNamed(shopText(store, "Role", "standalone"));
    if (!role) throw HostFailure(tr("门店的类型不明: {}", {shopText(store, "Role")}));
    s.role = *role;
    // Passing the member itself as the fallback keeps the default from ShopSettings when the entry
    // is missing: catalogue "RETAIL", server "(local)", user "sa".
    s.catalog = shopText(store, "AccountSet", s.catalog);
    s.name = shopText(store, "Name");
    s.appType = number(store, "AppType", s.appType);
    s.server = shopText(store, "Server", s.server);
    s.serverUser = shopText(store, "ServerUser", s.serverUser);
    s.branchNumber = shopText(store, "BranchNumber");
    s.branchId = number(store, "BranchID", 0);
    s.headOffice = shopText(store, "HeadOffice");
    s.language = shopText(store, "Language", s.language);
    s.serverConnection = shopText(store, "ServerConnection");
    s.headOfficeServerConnection = shopText(store, "HeadOfficeServerConnection");
    return s;
}

void ShopFolder::write(const ShopSettings& s) const {
    // Before the store is made, since its file lies in this folder; a folder that already exists
    // is no error.
    std::filesystem::create_directories(dir_);
    sys::SettingsStore store(settingsFile());
    store.setValue(SettingsKey, "Role", shopRoleName(s.role));
    store.setValue(SettingsKey, "AccountSet", s.catalog);
    store.setValue(SettingsKey, "Name", s.name);
    // Widened to int64_t, the number type that number() looks for when it reads the entry back.
    store.setValue(SettingsKey, "AppType", int64_t{s.appType});
    store.setValue(SettingsKey, "Server", s.server);
    store.setValue(SettingsKey, "ServerUser", s.serverUser);
    store.setValue(SettingsKey, "BranchNumber", s.branchNumber);
    store.setValue(SettingsKey, "BranchID", int64_t{s.branchId});
    store.setValue(SettingsKey, "HeadOffice", s.headOffice);
    store.setValue(SettingsKey, "Language", s.language);
    // Left out for a shop on files: read() gives empty text for a missing entry, and writable()
    // takes empty text as an account set in a file.
    if (!s.serverConnection.empty()) store.setValue(SettingsKey, "ServerConnection", s.serverConnection);
    if (!s.headOfficeServerConnection.empty())
        store.setValue(SettingsKey, "HeadOfficeServerConnection", s.headOfficeServerConnection);
}

// With the default settings this gives "Provider=SQLOLEDB.1;Persist Security Info=False;User
// ID=sa;Initial Catalog=RETAIL;Data Source=(local)". The parts go in unquoted, so a semicolon in a
// name would begin a new property.
std::string ShopFolder::connectString(const ShopSettings& s, bool readOnly) const {
    return "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=" + s.serverUser + ";Initial Catalog=" + s.catalog +
           ";Data Source=" + s.server + (readOnly ? ";Mode=Read" : "");
}

host::ShopConnection ShopFolder::open(const ShopSettings& s, bool readOnly) const {
    ado::setDataDirectory(dataFolder().string());
    host::ShopConnection c;
    c.connectString = connectString(s, readOnly);
    c.accountSetName = s.name.empty() ? s.catalog : s.name;
    c.dbServer = s.server;
    // A user's language that is empty or not text counts as unset, and the shop's own language is
    // used.
    auto userLanguage = sys::SettingsStore::current().value(UserKey, "Language");
    c.language = userLanguage && std::holds_alternative<std::string>(*userLanguage) &&
                         !std::get<std::string>(*userLanguage).empty()
                     ? std::get<std::string>(*userLanguage)
                     : s.language;
    c.bag.appType = s.appType;
    c.bag.serverUser = s.serverUser;
    return c;
}

std::filesystem::path ShopFolder::accountSetFile(const ShopSettings& s) const {
    // catalogFile is told only the server and the catalogue, so the folder has to be set first.
    ado::setDataDirectory(dataFolder().string());
    return ado::catalogFile(s.server, s.catalog);
}

bool ShopFolder::writable(const ShopSettings& s) const {
    if (!s.serverConnection.empty()) return true;
    auto file = accountSetFile(s);
    // A missing file also answers false, as access() fails for it.
    return ::access(file.parent_path().c_str(), W_OK) == 0 && ::access(file.c_str(), W_OK) == 0;
}

// A missing, empty or non-text entry means that no default shop has been chosen. The folder is not
// checked here, so it may no longer hold a shop.
std::optional<std::filesystem::path> ShopFolder::defaultFolder() {
    auto v = sys::SettingsStore::current().value(HostKey, "ShopFolder");
    if (!v || !std::holds_alternative<std::string>(*v) || std::get<std::string>(*v).empty()) return std::nullopt;
    return std::filesystem::path(std::get<std::string>(*v));
}

void ShopFolder::setDefaultFolder(const std::filesystem::path& dir) {
    // Stored as an absolute path, so that a later start from another directory finds the same
    // shop.
    sys::SettingsStore::current().setValue(HostKey, "ShopFolder", std::filesystem::absolute(dir).string());
}

}  // namespace retailhost
