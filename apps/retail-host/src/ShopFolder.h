#pragma once
// A shop's folder, as `retail-host init` makes it:
//
//   DIR/shop.settings       the shop's settings (settings-store format,
//                           key HKLM\SOFTWARE\Tessary\Retail\Shop)
//   DIR/data/               the data folder of the shop's databases:
//     <catalog>.db          the account set (for head office: its database)
//     acctctl.db            the account-control database "AcctCtl"
//     <server>/<catalog>.db the head-office database of a branch that
//                           shares stored-value cards
//
// The account set is reached as "Provider=SQLOLEDB.1;...;Initial Catalog=
// <catalog>;Data Source=(local)" with DIR/data as the data folder.
//
// A shop whose account set lives on a PostgreSQL server (init --server) keeps
// the server's connection string, without password, in its settings; its
// catalogue is the server's database and its server the name the user's
// settings give that server (see ShopServer.h), so that the same
// "SQLOLEDB.1" strings reach it. "AcctCtl" is then a database of that server.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/HostSession.h"

namespace retailhost {

enum class ShopRole { StandAlone, HeadOffice, Branch, BranchShared };

std::optional<ShopRole> shopRoleNamed(const std::string& name);
std::string shopRoleName(ShopRole role);         // "standalone", "head-office", ...
std::string shopRoleDescription(ShopRole role);  // in words, for the user

struct ShopSettings {
    ShopRole role = ShopRole::StandAlone;
    std::string catalog = "RETAIL";
    std::string name;
    int32_t appType = 1;
    std::string server = "(local)";
    std::string serverUser = "sa";
    std::string branchNumber;
    int32_t branchId = 0;
    std::string headOffice;                  // "SERVER/CATALOG" of a branch sharing cards
    std::string serverConnection;            // the account set's server (no password); empty: a file
    std::string headOfficeServerConnection;  // head office's server (no password); empty: a file
    std::string language = "chs";            // of the login: "chs", "cht" or "en"
};

class ShopFolder {
public:
    static constexpr const char* SettingsKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Shop";
    static constexpr const char* AccountControlCatalog = "AcctCtl";

    explicit ShopFolder(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path settingsFile() const { return dir_ / "shop.settings"; }
    std::filesystem::path dataFolder() const { return dir_ / "data"; }
    bool exists() const;

    // Error (std::runtime_error) when the folder holds no shop.
    ShopSettings read() const;
    void write(const ShopSettings& settings) const;

    // The ADO connection string of the account set ("Mode=Read" added for
    // reading only), and all the host's login needs. Also makes DIR/data the
    // data folder of the process. The login's language is the user's setting
    // "Language" under HKCU\Software\Tessary\Retail when there is one, else
    // the shop's.
    std::string connectString(const ShopSettings& settings, bool readOnly = false) const;
    host::ShopConnection open(const ShopSettings& settings, bool readOnly = false) const;
    // The account set's database file (of a shop whose account set is a file).
    std::filesystem::path accountSetFile(const ShopSettings& settings) const;
    // False when this process cannot write the account set or its folder
    // (a server decides for itself: true).
    bool writable(const ShopSettings& settings) const;

    // The shop that `retail-host` opens when no --shop is given (the host's
    // setting "ShopFolder" under HKCU\Software\Tessary\Retail\Host).
    static std::optional<std::filesystem::path> defaultFolder();
    static void setDefaultFolder(const std::filesystem::path& dir);

private:
    std::filesystem::path dir_;
};

}  // namespace retailhost
